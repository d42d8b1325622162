#include "game/launch/PucksControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "game/content/GamePalette.h"
#include "game/hubs/FailEvents.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/LevelEvents.h"
#include "game/launch/PullScale.h"
#include "game/level/LevelManager.h"
#include "game/pucks/ComboParticles.h"
#include "game/pucks/Puck.h"
#include "platform/haptics/Haptics.h"

using Engine::Vector2;
using Engine::Vector3;

// The aim visuals belong to the control: a puck placed by a layout carries them too, with its
// control off, and must not show them.
void PucksControl::Awake() { ShowAim(false); }

void PucksControl::ShowAim(bool on) {
    for (Engine::GameObject* o : {aimRing.get(), arrow.get(), lineRenderer ? lineRenderer->gameObject() : nullptr})
        if (o) o->SetActive(on);
}

void PucksControl::OnEnable() {
    ShowAim(true);
    _connections += context().Get<FailEvents>().OnGameOver.Connect([this] { ControlOff(); });
    _connections += context().Get<FailEvents>().OnShowModalScreen.Connect([this] { ControlOff(); });
    _connections += context().Get<FailEvents>().OnHideModalScreen.Connect([this] { ClearGameStopValue(); });
    _connections += context().Get<LevelEvents>().OnStopSpawner.Connect([this] { ControlOff(); });
    _connections += context().Get<LevelEvents>().OnPuckMaxValueClear.Connect([this] { ClearGameStopValue(); });
    _connections += context().Get<LevelEvents>().OnLockControl.Connect([this](bool isLock) { CheckLock(isLock); });
    CheckLock(context().Get<LevelEvents>().controlLocked);  // the lock is raised on change only
}

void PucksControl::OnDisable() {
    ShowAim(false);
    _connections.Clear();
}

void PucksControl::Start() {
    LaunchEvents& events = context().Get<LaunchEvents>();
    events.OnNewControlPuck.Raise(GetComponent<ComboParticles>());
    events.OnPuckOnField.Raise();
    _mainCamera = Engine::Camera::main();
    if (_mainCamera) _cameraPos = _mainCamera->transform()->position();
    _startPos = aimRing ? aimRing->transform()->position().XY() : transform()->position().XY();
    _ringPos = _startPos;
    ShowStrength({0, 1}, {});
    // The puck's own Start, which colours its number, waits for the launch: the waiting puck's
    // number must read on its colour already.
    if (const auto* puck = GetComponent<Puck>(); puck && puck->textValue)
        puck->textValue->color = GamePalette::PuckTextColor(puck->puckValue);
    Invoke([this] { CheckEndGame(); }, END_GAME_CHECK_DELAY);
}

bool PucksControl::IsGameStop() const { return context().Get<PucksControlShared>()._isGameStop; }
void PucksControl::ControlOff() { context().Get<PucksControlShared>()._isGameStop = true; }
void PucksControl::ClearGameStopValue() { context().Get<PucksControlShared>()._isGameStop = false; }

// The input layer already projects the pointer onto the field plane (z = 0).
Vector2 PucksControl::PointerInWorld() const { return Engine::Input::PointerPosition(); }

// `to`, or, when that lies outside the view (a long pull, a finger in the window's bars), the
// point on the way from `from` where a circle of `radius` world units around it still shows
// whole. In a plane of constant depth the view maps points affinely, so the cut is found on screen.
Vector3 PucksControl::InView(Vector3 from, Vector3 to, float radius) const {
    if (!_mainCamera) return to;
    const Vector3 a = _mainCamera->WorldToScreenPoint(from), b = _mainCamera->WorldToScreenPoint(to);
    if (a.z <= _mainCamera->nearClip || b.z <= _mainCamera->nearClip) return to;
    const float margin = radius * _mainCamera->PixelsPerUnit(b.z);
    float t = 1;
    auto keepWithin = [&t](float p, float q, float lo, float hi) {
        if (q < lo && q < p) t = std::min(t, (lo - p) / (q - p));
        if (q > hi && q > p) t = std::min(t, (hi - p) / (q - p));
    };
    keepWithin(a.x, b.x, margin, static_cast<float>(Engine::Camera::viewWidth()) - margin);
    keepWithin(a.y, b.y, margin, static_cast<float>(Engine::Camera::viewHeight()) - margin);
    return from + (to - from) * std::max(t, 0.0f);
}

Vector3 PucksControl::RingInView(Vector2 field) const {
    const Vector3 want{field.x, field.y, RING_DRAG_Z};
    if (!aimRing) return want;
    float radius = 0;
    if (auto* shape = aimRing->GetComponent<Engine::ShapeRenderer>())
        radius = 0.5f * shape->size.x * std::fabs(aimRing->transform()->lossyScale().x);
    return InView({_startPos.x, _startPos.y, RING_DRAG_Z}, want, radius);
}

float PucksControl::PuckRadius() const {
    const auto* disc = GetComponent<Engine::ShapeRenderer>();
    return disc ? 0.5f * disc->size.x * std::fabs(transform()->lossyScale().x) : 0.5f;
}

float PucksControl::Mass() const { return rb && rb->mass > 0 ? rb->mass : 1.0f; }

float PucksControl::FreeTravel(Vector2 pull) const {
    // An impulse gives v0 = 2.4 p / m; the drag then takes v0 / drag to stop it (exactly, for
    // the solver's implicit damping).
    const float mass = Mass();
    const float drag = rb ? rb->linearDrag : 0.0f;
    const float v0 = pull.Magnitude() * ShootingForce / mass;
    return drag > 1e-3f ? v0 / drag : 1e6f;
}

// The arrow starts at the puck's rim, clear of its number, and its tip is where the puck would
// come to rest on an empty field: the strength of the shot, for this puck's weight. A shot that
// goes farther than the view shows stops the tip at the view's edge and turns it to the accent.
void PucksControl::ShowStrength(Vector2 flight, Vector2 pull) {
    if (!arrow) return;
    auto* shape = arrow->GetComponent<Engine::ShapeRenderer>();
    const Vector2 dir = flight.SqrMagnitude() > 0 ? flight.Normalized() : Vector2{0, 1};
    const Vector2 centre = transform()->position().XY();
    const float gap = PuckRadius() + ARROW_GAP;
    const float travel = pull.SqrMagnitude() > 0 ? FreeTravel(pull) : 0;
    const float width = shape ? 0.5f * shape->size.x * std::fabs(transform()->lossyScale().x) : 0.1f;
    const Vector3 base{centre + dir * gap, ARROW_Z};
    const Vector3 want{centre + dir * std::max(travel, gap + ARROW_MIN_LENGTH), ARROW_Z};
    const Vector3 tip = InView(base, want, width);
    const bool full = (tip - want).Magnitude() > 1e-3f;
    arrow->transform()->SetPosition(base);
    arrow->transform()->SetRotation(Engine::Quaternion::Euler(0, 0, std::atan2(-dir.x, dir.y) * Engine::RAD2DEG));
    if (!shape) return;
    // Through the turned, scaled model the arrow's local y has its own world length per unit.
    Engine::Vector3& s = arrow->transform()->localScale;
    const float perUnit = (arrow->transform()->TransformPoint({0, 1, 0}) - base).Magnitude() / std::max(std::fabs(s.y), 1e-6f);
    const float length = std::max((tip - base).Magnitude(), ARROW_MIN_LENGTH);
    if (perUnit > 1e-6f && shape->size.y > 1e-6f) {
        s.y = length / (perUnit * shape->size.y);
        arrow->transform()->localScale = s;
    }
    if (_arrowColor.a == 0) _arrowColor = shape->material.color;
    Engine::Color accent = _arrowColor;
    Engine::Palette::Find("accent", accent);
    shape->material.color = full ? accent : _arrowColor;
}

void PucksControl::PlaceRing(Vector2 field) {
    _ringPos = field;
    if (aimRing) aimRing->transform()->SetPosition(RingInView(field));
    // The arrow shows the direction of flight, opposite to the pull, and its strength.
    const Vector2 travel = _startPos - field;
    ShowStrength(travel, PullScale::ToPull(field - _startPos, Mass()));
}

void PucksControl::Update() {
    if (_isLock || IsGameStop()) return;
    const bool down = Engine::Input::GetPointerDown();
    if (down) {
        Platform::Haptics::LightTap();
        ShowLine();
        _mousePos = PointerInWorld();
        _position = _ringPos;
        _offset = _mousePos - _position;
        _isDrag = true;
    }
    if (down || _isDrag) {
        ShowLine();
        _mousePos = PointerInWorld();
        PlaceRing(_mousePos - _offset);
    }
    if (Engine::Input::GetPointerUp()) {
        Platform::Haptics::HeavyTap();
        // Measured in the field plane, not read back through the ring's rotated, scaled
        // parent, so that a pull of exactly the minimum does not launch.
        const std::optional<Vector2> planned = std::exchange(_plannedPull, std::nullopt);
        const float d = planned ? planned->Magnitude() : Vector2::Distance(_ringPos, _startPos);
        if (d > minDistance) {
            if (rb) rb->SetBodyType(Engine::RigidbodyType2D::Dynamic);
            ClearLine();
            if (auto* puck = GetComponent<Puck>()) puck->SetEnabled(true);
            _position = _ringPos;
            _targetVector = planned ? *planned : PullScale::ToPull(_position - _startPos, Mass());
            Shoot();
            SetEnabled(false);
        } else {
            Reset();
            ClearLine();
            _isDrag = false;
        }
    }
}

void PucksControl::Shoot() {
    if (_isLock) return;
    LevelManager::RegisterMove(context());
    LaunchEvents& events = context().Get<LaunchEvents>();
    events.OnCheckToChangeSpawner.Raise();
    if (cursor) cursor->SetActive(false);
    events.OnPuckLaunch.Raise();
    if (aimRing) Engine::Destroy(aimRing.get());
    if (arrow) Engine::Destroy(arrow.get());
    aimRing = arrow = nullptr;
    if (auto* puck = GetComponent<Puck>()) {
        puck->SetEnabled(true);
        puck->SetIsShooting(true);
    }
    if (rb) rb->AddForce(_targetVector * -ShootingForce, Engine::ForceMode2D::Impulse);
}

void PucksControl::ShowLine() {
    if (!lineRenderer) return;
    const Vector3 puck = transform()->position();
    const Vector3 ring = aimRing ? aimRing->transform()->position() : puck;
    lineRenderer->SetPositions({{puck.x, puck.y, 0.1f}, ring});
}

void PucksControl::ClearLine() {
    if (!lineRenderer) return;
    const Vector3 puck = transform()->position();
    lineRenderer->SetPositions({puck, puck});
}

void PucksControl::Reset() {
    _isDrag = false;
    _ringPos = _startPos;
    if (aimRing) aimRing->transform()->SetPosition({_startPos.x, _startPos.y, 0});
    _targetVector = {};
    _mousePos = {};
    ShowStrength({0, 1}, {});
}

void PucksControl::CheckEndGame() {
    if (IsGameStop()) Engine::Tweens::Scale(transform(), 0.0f, END_GAME_SHRINK_TIME);
}

REGISTER_COMPONENT(PucksControl) {
    type.Field("rb", &PucksControl::rb)
        .Field("lineRenderer", &PucksControl::lineRenderer)
        .Field("aimRing", &PucksControl::aimRing)
        .Field("arrow", &PucksControl::arrow)
        .Field("minDistance", &PucksControl::minDistance)
        .Field("cursor", &PucksControl::cursor);
}

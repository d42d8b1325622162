#include "game/launch/PucksControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/launch/LaunchEvents.h"
#include "game/level/FailEvents.h"
#include "game/level/LevelEvents.h"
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
    Invoke([this] { CheckEndGame(); }, END_GAME_CHECK_DELAY);
}

bool PucksControl::IsGameStop() const { return context().Get<PucksControlShared>()._isGameStop; }
void PucksControl::ControlOff() { context().Get<PucksControlShared>()._isGameStop = true; }
void PucksControl::ClearGameStopValue() { context().Get<PucksControlShared>()._isGameStop = false; }

// The input layer already projects the pointer onto the field plane (z = 0).
Vector2 PucksControl::PointerInWorld() const { return Engine::Input::PointerPosition(); }

// The ring is drawn at its field point, or, when that lies outside the view (a long pull, a
// finger in the window's bars), pulled in towards the rest position until the whole ring shows.
// In the ring's plane the view maps points affinely, so the cut is found on screen.
Vector3 PucksControl::RingInView(Vector2 field) const {
    const Vector3 want{field.x, field.y, RING_DRAG_Z};
    if (!_mainCamera || !aimRing) return want;
    const Vector3 rest{_startPos.x, _startPos.y, RING_DRAG_Z};
    const Vector3 a = _mainCamera->WorldToScreenPoint(rest), b = _mainCamera->WorldToScreenPoint(want);
    if (a.z <= _mainCamera->nearClip || b.z <= _mainCamera->nearClip) return want;
    float margin = 0;
    if (auto* shape = aimRing->GetComponent<Engine::ShapeRenderer>())
        margin = 0.5f * shape->size.x * std::fabs(aimRing->transform()->lossyScale().x) * _mainCamera->PixelsPerUnit(b.z);
    float t = 1;
    auto keepWithin = [&t](float from, float to, float lo, float hi) {
        if (to < lo && to < from) t = std::min(t, (lo - from) / (to - from));
        if (to > hi && to > from) t = std::min(t, (hi - from) / (to - from));
    };
    keepWithin(a.x, b.x, margin, static_cast<float>(Engine::Camera::viewWidth()) - margin);
    keepWithin(a.y, b.y, margin, static_cast<float>(Engine::Camera::viewHeight()) - margin);
    return rest + (want - rest) * std::max(t, 0.0f);
}

void PucksControl::PlaceRing(Vector2 field) {
    _ringPos = field;
    if (aimRing) aimRing->transform()->SetPosition(RingInView(field));
    // The arrow shows the direction of flight, opposite to the pull; it turns in the field plane.
    const Vector2 flight = _startPos - field;
    if (arrow && flight.SqrMagnitude() > 0) {
        const float angle = std::atan2(-flight.x, flight.y) * Engine::RAD2DEG;
        arrow->transform()->SetRotation(Engine::Quaternion::Euler(0, 0, angle));
    }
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
        const float d = Vector2::Distance(_ringPos, _startPos);
        if (d > minDistance) {
            if (rb) rb->SetBodyType(Engine::RigidbodyType2D::Dynamic);
            ClearLine();
            if (auto* puck = GetComponent<Puck>()) puck->SetEnabled(true);
            _position = _ringPos;
            _targetVector = _position - _startPos;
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
    LevelManager::RegisterMove();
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

#include "game/launch/PucksControl.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/level/FailController.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/pucks/ComboParticles.h"
#include "game/pucks/Puck.h"
#include "platform/haptics/Haptics.h"

using Engine::Vector2;
using Engine::Vector3;

void PucksControl::OnEnable() {
    FailController::OnGameOver.Subscribe(this, [this] { ControlOff(); });
    FailController::OnShowModalScreen.Subscribe(this, [this] { ControlOff(); });
    FailController::OnHideModalScreen.Subscribe(this, [] { ClearGameStopValue(); });
    GameManager::OnStopSpawner.Subscribe(this, [this] { ControlOff(); });
    GameManager::OnPuckMaxValueClear.Subscribe(this, [] { ClearGameStopValue(); });
    GameManager::OnLockControl.Subscribe(this, [this](bool isLock) { CheckLock(isLock); });
}

void PucksControl::OnDisable() {
    FailController::OnGameOver.Unsubscribe(this);
    FailController::OnShowModalScreen.Unsubscribe(this);
    FailController::OnHideModalScreen.Unsubscribe(this);
    GameManager::OnStopSpawner.Unsubscribe(this);
    GameManager::OnPuckMaxValueClear.Unsubscribe(this);
    GameManager::OnLockControl.Unsubscribe(this);
}

void PucksControl::Start() {
    OnNewControlPuck.Raise(GetComponent<ComboParticles>());
    OnPuckOnField.Raise();
    _mainCamera = Engine::Camera::main();
    if (_mainCamera) _cameraPos = _mainCamera->transform()->position();
    _startPos = RingPosition();
    Invoke("CheckEndGame", END_GAME_CHECK_DELAY, [this] { CheckEndGame(); });
}

// The input layer already projects the pointer onto the field plane (z = 0).
Vector2 PucksControl::PointerInWorld() const { return Engine::Input::PointerPosition(); }

Vector2 PucksControl::RingPosition() const { return aimRing ? aimRing->transform()->position().XY() : _startPos; }

void PucksControl::Update() {
    if (_isLock || _isGameStop) return;
    const bool down = Engine::Input::GetPointerDown();
    if (down) {
        Platform::Haptics::LightTap();
        ShowLine();
        _mousePos = PointerInWorld();
        _position = RingPosition();
        _offset = _mousePos - _position;
        _isDrag = true;
    }
    if (down || _isDrag) {
        ShowLine();
        _mousePos = PointerInWorld();
        if (aimRing) aimRing->transform()->SetPosition({_mousePos.x - _offset.x, _mousePos.y - _offset.y, RING_DRAG_Z});
        if (arrow) {
            // The arrow is drawn along its local +y: turn it about z towards the ring.
            const Vector2 dir = RingPosition() - arrow->transform()->position().XY();
            if (dir.SqrMagnitude() > 0) {
                const float angle = std::atan2(-dir.x, dir.y) * Engine::RAD2DEG;
                arrow->transform()->SetRotation(Engine::Quaternion::Euler(0, 0, angle));
            }
        }
    }
    if (Engine::Input::GetPointerUp()) {
        Platform::Haptics::HeavyTap();
        const float d = Vector2::Distance(RingPosition(), _startPos);
        if (d > minDistance) {
            if (rb) rb->SetBodyType(Engine::RigidbodyType2D::Dynamic);
            ClearLine();
            if (auto* puck = GetComponent<Puck>()) puck->SetEnabled(true);
            _position = RingPosition();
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
    OnCheckToChangeSpawner.Raise();
    if (cursor) cursor->SetActive(false);
    OnPuckLaunch.Raise();
    if (aimRing) Engine::Destroy(aimRing);
    if (arrow) Engine::Destroy(arrow);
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
    if (aimRing) aimRing->transform()->SetPosition({_startPos.x, _startPos.y, 0});
    _targetVector = {};
    _mousePos = {};
}

void PucksControl::CheckEndGame() {
    if (_isGameStop) Engine::Tweens::Scale(transform(), 0.0f, END_GAME_SHRINK_TIME);
}

REGISTER_COMPONENT(PucksControl) {
    type.Field("rb", &PucksControl::rb)
        .Field("lineRenderer", &PucksControl::lineRenderer)
        .Field("aimRing", &PucksControl::aimRing)
        .Field("arrow", &PucksControl::arrow)
        .Field("minDistance", &PucksControl::minDistance)
        .Field("cursor", &PucksControl::cursor);
}

#include "game/pucks/PuckWinMove.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/hubs/PuckEvents.h"
#include "game/pucks/Puck.h"
#include "game/pucks/PuckCircles.h"
#include "game/pucks/PuckMagnetism.h"
#include "game/pucks/PuckMaterial.h"

void PuckWinMove::Awake() { _addedFrame = Engine::Time::frameCount(); }

void PuckWinMove::Start() {
    // The win check adds the flight from a contact handler, and the engine starts a component
    // added during the physics steps in that same frame. The flight's clock starts with the
    // frame after (a delay of zero runs at the next frame).
    if (Engine::Time::frameCount() == _addedFrame) Invoke([this] { Begin(); }, 0);
    else Begin();
}

void PuckWinMove::Begin() {
    Invoke([this] { Shaking(); }, SHAKE_DELAY);
    Invoke([this] { MoveToCam(); }, MOVE_DELAY);
}

void PuckWinMove::Shaking() {
    Engine::Tweens::ShakePosition(transform(), SHAKE_TIME, 0.1f, 15, 100, false, false);
}

void PuckWinMove::MoveToCam() {
    Engine::GameObject* self = gameObject();
    if (auto* puck = self->GetComponent<Puck>()) Engine::Destroy(puck);
    transform()->SetParent(nullptr, true);
    if (auto* material = self->GetComponentInChildren<PuckMaterial>()) Engine::Destroy(material);
    PuckCircles::ForEach(*self, [](Engine::CircleCollider2D& c) { Engine::Destroy(&c); });
    if (auto* magnetism = self->GetComponent<PuckMagnetism>()) Engine::Destroy(magnetism);
    if (auto* body = self->GetComponent<Engine::Rigidbody2D>()) Engine::Destroy(body);
    Engine::Tweens::Move(transform(), cameraFrontPosition, FLIGHT_TIME);
    _flightStart = Engine::Time::time();
    context().Get<PuckEvents>().OnPuckToCam.Raise();
    Rotating();
}

float PuckWinMove::FlightLeft() const {
    if (_flightStart < 0) return -1;
    return std::max(0.0f, _flightStart + FLIGHT_TIME - Engine::Time::time());
}

void PuckWinMove::Rotating() {
    Engine::Tweens::Rotate(transform(), cameraFrontRotation, FLIGHT_TIME, Engine::RotateMode::EulerDirect);
}

REGISTER_COMPONENT(PuckWinMove) {
    type.Field("cameraFrontPosition", &PuckWinMove::cameraFrontPosition)
        .Field("cameraFrontRotation", &PuckWinMove::cameraFrontRotation);
}

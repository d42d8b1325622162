#include "game/pucks/PuckWinMove.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/pucks/Puck.h"
#include "game/pucks/PuckMagnetism.h"
#include "game/pucks/PuckMaterial.h"

void PuckWinMove::Start() {
    Invoke("Shaking", SHAKE_DELAY, [this] { Shaking(); });
    Invoke("MoveToCam", MOVE_DELAY, [this] { MoveToCam(); });
}

void PuckWinMove::Shaking() {
    Engine::Tweens::ShakePosition(transform(), SHAKE_TIME, 0.1f, 15, 100, false, false);
}

void PuckWinMove::MoveToCam() {
    Engine::GameObject* self = gameObject();
    if (auto* puck = self->GetComponent<Puck>()) Engine::Destroy(puck);
    transform()->SetParent(nullptr, true);
    if (auto* material = self->GetComponentInChildren<PuckMaterial>()) Engine::Destroy(material);
    if (auto* circle = self->GetComponentInChildren<Engine::CircleCollider2D>()) Engine::Destroy(circle);
    if (auto* magnetism = self->GetComponent<PuckMagnetism>()) Engine::Destroy(magnetism);
    if (auto* body = self->GetComponent<Engine::Rigidbody2D>()) Engine::Destroy(body);
    Engine::Tweens::Move(transform(), cameraFrontPosition, FLIGHT_TIME);
    OnPuckToCam.Raise();
    Rotating();
}

void PuckWinMove::Rotating() {
    Engine::Tweens::Rotate(transform(), cameraFrontRotation, FLIGHT_TIME, Engine::RotateMode::EulerDirect);
}

REGISTER_COMPONENT(PuckWinMove) {
    type.Field("cameraFrontPosition", &PuckWinMove::cameraFrontPosition)
        .Field("cameraFrontRotation", &PuckWinMove::cameraFrontRotation);
}

/*
 * Adds pull to a puck's body: a steady force at each physics step, upwards above a height or
 * towards a point, and impulses towards pucks of equal value in its trigger area. For a field
 * clear, Puck swaps in another height and force for a limited time and may end that early.
 */
#include "game/pucks/PuckMagnetism.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hubs/Keys.h"
#include "game/pucks/Puck.h"

using Engine::Vector2;

Vector2 PuckMagnetism::Position2D() const { return transform()->position().XY(); }

void PuckMagnetism::OnEnable() {
    _puck = GetComponent<Puck>();
    circleCollider = gameObject()->GetComponentInChildren<Engine::CircleCollider2D>();
    const int layout = Engine::Prefs::GetInt(Keys::Level);
    // Layouts 10 to 12 override the values set in the data. The lock makes ClearFieldUpMagnetism
    // do nothing there, so a field clear cannot replace this force.
    if (layout >= 10 && layout <= 12) {
        isMagnetToObject = true;
        lockTopForce = true;
        positionOfMagnetForce = {0, 20};
        topForce = 0.9f;
    }
}

void PuckMagnetism::FixedUpdate() {
    if (!rigidbody) return;
    const Vector2 p = Position2D();
    if (isMagnetToObject) {
        // The offset is not normalized, so the pull grows with distance: at topForce 0.9, a point
        // 4 units away gives a force of 3.6 and one 2 units away 1.8, if within POINT_PULL_RANGE.
        if (Vector2::Distance(p, positionOfMagnetForce) < POINT_PULL_RANGE)
            rigidbody->AddForce((positionOfMagnetForce - p) * topForce, Engine::ForceMode2D::Force);
    } else if (p.y > magnetArea) {
        rigidbody->AddForce({0, topForce}, Engine::ForceMode2D::Force);
    }
}

// otherPosition is written only when the result is true.
bool PuckMagnetism::EqualPuck(Engine::Collider2D& other, Vector2& otherPosition) const {
    const Puck* own = _puck.get();
    const Puck* otherPuck = own ? Puck::Of(other) : nullptr;
    if (!own || !otherPuck || otherPuck == own || otherPuck->puckValue != own->puckValue) return false;
    otherPosition = otherPuck->transform()->position().XY();
    return true;
}

void PuckMagnetism::OnTriggerEnter2D(Engine::Collider2D& other) {
    Vector2 otherPosition;
    if (rigidbody && EqualPuck(other, otherPosition))
        rigidbody->AddForce((otherPosition - Position2D()) / MEET_PULL_DIVISOR, Engine::ForceMode2D::Impulse);
    // Ends this collider's contacts; those still overlapping begin again at the next step.
    // Once per step is enough: a second restart in the same step changes nothing.
    const uint64_t step = Engine::Time::fixedStepCount();
    // Contacts that begin again also give Puck::OnTriggerEnter2D another try at an equal pair the
    // merge lock has refused.
    if (circleCollider && step != _restartedAtStep) {
        _restartedAtStep = step;
        // Off and on: a collider that was off ends up on.
        if (circleCollider->enabled()) circleCollider->RestartContacts();
        else circleCollider->SetEnabled(true);
    }
}

void PuckMagnetism::OnTriggerStay2D(Engine::Collider2D& other) {
    // Runs for every overlap at every step: the cheap distance test goes first.
    if (!rigidbody) return;
    const Vector2 p = Position2D();
    if (Vector2::Distance(other.transform()->position().XY(), p) >= CLOSE_PULL_DISTANCE) return;
    Vector2 otherPosition;
    if (!EqualPuck(other, otherPosition)) return;
    // The first test measured to the collider's object, which can be a child of the puck, so the
    // distance is tested again from the puck itself.
    const Vector2 offset = otherPosition - p;
    if (offset.Magnitude() < CLOSE_PULL_DISTANCE)
        rigidbody->AddForce(offset / CLOSE_PULL_DIVISOR, Engine::ForceMode2D::Impulse);
}

// A repeated call starts the full CLEAR_TIME anew.
void PuckMagnetism::ClearFieldUpMagnetism() {
    if (lockTopForce) return;
    magnetArea = CLEAR_AREA;
    topForce = CLEAR_FORCE;
    CancelInvoke(_returnCall);
    _returnCall = Invoke([this] { ReturnMagnetism(); }, CLEAR_TIME);
}

void PuckMagnetism::EndClearFieldUpMagnetism() {
    // Acts only while a clear is running; otherwise the after-clear values would overwrite
    // settings that no clear has touched.
    if (!IsInvoking(_returnCall)) return;
    CancelInvoke(_returnCall);
    ReturnMagnetism();
}

// Sets fixed after-clear values, not those from before the clear, so a height and force set in the
// data do not come back.
void PuckMagnetism::ReturnMagnetism() {
    _returnCall = {};
    magnetArea = AFTER_CLEAR_AREA;
    topForce = AFTER_CLEAR_FORCE;
}

REGISTER_COMPONENT(PuckMagnetism) {
    type.Field("rigidbody", &PuckMagnetism::rigidbody)
        .Field("magnetArea", &PuckMagnetism::magnetArea)
        .Field("topForce", &PuckMagnetism::topForce)
        .Field("isMagnetToObject", &PuckMagnetism::isMagnetToObject)
        .Field("positionOfMagnetForce", &PuckMagnetism::positionOfMagnetForce)
        .Field("lockTopForce", &PuckMagnetism::lockTopForce);
}

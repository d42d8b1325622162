/*
 * Applies one of two forces to the assigned body at each physics step, chosen by isMagnetToObject
 * and measured from this object's own position.
 */
#include "game/field/SphereUpMagnetism.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

REGISTER_COMPONENT(SphereUpMagnetism) {
    type.Field("rigidbody", &SphereUpMagnetism::rigidbody)
        .Field("magnetArea", &SphereUpMagnetism::magnetArea)
        .Field("topForce", &SphereUpMagnetism::topForce)
        .Field("isMagnetToObject", &SphereUpMagnetism::isMagnetToObject)
        .Field("positionOfMagnetForce", &SphereUpMagnetism::positionOfMagnetForce);
}

void SphereUpMagnetism::FixedUpdate() {
    if (!rigidbody) return;
    const Engine::Vector2 p = transform()->position().XY();
    if (isMagnetToObject) {
        // The pull grows with distance: at 10 units a topForce of 0.8 gives 8. At exactly 20 units
        // there is none.
        if (Engine::Vector2::Distance(p, positionOfMagnetForce) < POINT_PULL_RANGE)
            rigidbody->AddForce((positionOfMagnetForce - p) * topForce);
    } else if (p.y > magnetArea) {
        rigidbody->AddForce({0, topForce});
    }
}

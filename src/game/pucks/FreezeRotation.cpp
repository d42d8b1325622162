/*
 * Overwrites the object's rotation each frame, so a turning parent does not turn it, and detaches
 * it once it drops below the height limit.
 */
#include "game/pucks/FreezeRotation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

void FreezeRotation::Update() {
    Engine::Transform* t = transform();
    t->SetRotation(Engine::Quaternion::Euler(lockRotaionvector));
    if (t->parent() && t->position().y < unParetUpValue) t->SetParent(nullptr);
}

REGISTER_COMPONENT(FreezeRotation) {
    type.Field("lockRotaionvector", &FreezeRotation::lockRotaionvector)
        .Field("unParetUpValue", &FreezeRotation::unParetUpValue);
}

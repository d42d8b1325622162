/*
 * Does each frame just what FreezeRotation does, but as a separate registered type, so a change to
 * one does not reach the other.
 */
#include "game/pucks/FrezeeRotation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

void FrezeeRotation::Update() {
    Engine::Transform* t = transform();
    t->SetRotation(Engine::Quaternion::Euler(lockRotaionvector));
    if (t->parent() && t->position().y < unParetUpValue) t->SetParent(nullptr);
}

REGISTER_COMPONENT(FrezeeRotation) {
    type.Field("lockRotaionvector", &FrezeeRotation::lockRotaionvector)
        .Field("unParetUpValue", &FrezeeRotation::unParetUpValue);
}

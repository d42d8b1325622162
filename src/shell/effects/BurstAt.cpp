/*
 * Creates the object, copies the look into a new emitter, starts it by hand and schedules the
 * object's removal.
 */
#include "shell/effects/BurstAt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/pucks/TimedRemoval.h"

Engine::ParticleEmitter* BurstAt(const char* name, Engine::Vector3 at, const BurstLook& look, float removeAfter) {
    Engine::GameObject* o = Engine::Runtime::Current().CreateObject(name);
    o->transform()->SetPosition(at);
    auto* e = o->AddComponent<Engine::ParticleEmitter>();
    e->playOnAwake = false;
    e->style = look.style;
    e->color = look.color;
    e->secondaryColor = look.secondaryColor;
    e->count = look.count;
    e->speed = look.speed;
    e->size = look.size;
    e->lifetime = look.lifetime;
    e->duration = look.lifetime;
    e->Play();
    // The emitter belongs to this object, so the caller must not use the returned pointer once
    // removeAfter has passed.
    TimedRemoval::Schedule(o, removeAfter);
    return e;
}

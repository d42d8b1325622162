/*
 * Destroys an object after a delay, using one delayed call that Start queues from lifetime.
 * Schedule arranges this for another object: a new component on an active object waits for its
 * Start, while an existing one has its pending call replaced, so the newest time wins.
 */
#include "game/pucks/TimedRemoval.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void TimedRemoval::Start() {
    Invoke([this] { Engine::Destroy(gameObject()); }, lifetime);
}

void TimedRemoval::Schedule(Engine::GameObject* object, float seconds) {
    if (!object || object->IsRemoved()) return;
    TimedRemoval* removal = object->GetComponent<TimedRemoval>();
    if (removal) {
        removal->lifetime = seconds;
        removal->CancelInvoke();  // its only delayed call is the removal
        removal->Invoke([removal] { Engine::Destroy(removal->gameObject()); }, seconds);
        return;
    }
    removal = object->AddComponent<TimedRemoval>();
    // Set before Start runs, because Start takes its delay from here.
    removal->lifetime = seconds;
    // An inactive object never starts its components; schedule directly.
    if (!object->activeInHierarchy())
        removal->Invoke([removal] { Engine::Destroy(removal->gameObject()); }, seconds);
}

REGISTER_COMPONENT(TimedRemoval) { type.Field("lifetime", &TimedRemoval::lifetime); }

#include "game/pucks/TimedRemoval.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

void TimedRemoval::Start() {
    Invoke("Remove", lifetime, [this] { Engine::Destroy(gameObject()); });
}

void TimedRemoval::Schedule(Engine::GameObject* object, float seconds) {
    if (!object || object->IsRemoved()) return;
    TimedRemoval* removal = object->GetComponent<TimedRemoval>();
    if (removal) {
        removal->lifetime = seconds;
        removal->CancelInvoke("Remove");
        removal->Invoke("Remove", seconds, [removal] { Engine::Destroy(removal->gameObject()); });
        return;
    }
    removal = object->AddComponent<TimedRemoval>();
    removal->lifetime = seconds;
    // An inactive object never starts its components; schedule directly.
    if (!object->activeInHierarchy())
        removal->Invoke("Remove", seconds, [removal] { Engine::Destroy(removal->gameObject()); });
}

REGISTER_COMPONENT(TimedRemoval) { type.Field("lifetime", &TimedRemoval::lifetime); }

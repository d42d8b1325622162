#include "game/pucks/PuckMoveMerger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/pucks/PuckCircles.h"

void PuckMoveMerger::SetMergeMove(Engine::GameObject* targetObject) {
    _isMoveToMerge = true;
    _target = targetObject;
    Engine::Transform* t = transform();
    Engine::Tweens::ScaleY(t, t->localScale.y / 3.0f, FLATTEN_TIME);
    // Out of contacts from the merge on, not only from the first flight frame: physics steps
    // that come before it in this frame would otherwise still push the pair apart.
    PuckCircles::SwitchOff(*gameObject());
}

void PuckMoveMerger::Update() {
    Engine::GameObject* target = _target.get();
    if (!_isMoveToMerge || !target) return;
    PuckCircles::SwitchOff(*gameObject());

    Engine::Transform* t = transform();
    const Engine::Vector3 from = t->position();
    const Engine::Vector3 to = target->transform()->position();
    const Engine::Vector3 delta = to - from;
    const float step = Engine::Time::deltaTime() * mergeMovingSpeed;
    const float distance = delta.Magnitude();
    t->SetPosition(distance <= step ? to : from + delta * (step / distance));

    // One call per frame; the first to come due removes the object and with it the rest.
    Invoke([this] { DelayDestroy(); }, _delayDestroyPuckTime);
}

void PuckMoveMerger::DelayDestroy() { Engine::Destroy(gameObject()); }

REGISTER_COMPONENT(PuckMoveMerger) { type.Field("mergeMovingSpeed", &PuckMoveMerger::mergeMovingSpeed); }

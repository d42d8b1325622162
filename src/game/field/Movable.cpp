/*
 * Starts one endless yoyo tween from the object's own position to the target's, read once at
 * start, so a target that moves later does not change the path.
 */
#include "game/field/Movable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

REGISTER_COMPONENT(Movable) {
    type.Field("target", &Movable::target).Field("speed", &Movable::speed).Field("ease", &Movable::ease);
}

void Movable::Start() {
    if (!target || speed <= 0) return;  // a set-up error the layout check reports
    const Engine::Vector3 end = target->transform()->position();
    // Distance over speed gives the time of one leg: 6 units at speed 2 take 3 seconds.
    const float duration = Engine::Vector3::Distance(transform()->position(), end) / speed;
    Engine::Tweens::Move(transform(), end, duration).SetEase(ease).SetLoops(-1, Engine::LoopType::Yoyo);
}

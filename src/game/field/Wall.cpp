#include "game/field/Wall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/field/HardHit.h"

REGISTER_COMPONENT(Wall) { type.Field("timeDestroy", &Wall::timeDestroy); }

void Wall::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    if (!HardHit::IsHard(collision)) return;
    // Every hard hit starts its own shrink and its own timer; the first timer to end removes it.
    Engine::Tweens::Scale(transform(), Engine::Vector3{0, 0, 0}, timeDestroy);
    Invoke([this] { Engine::Destroy(gameObject()); }, timeDestroy);
}

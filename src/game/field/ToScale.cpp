/*
 * Starts a scale tween and a removal timer together when enabled.
 */
#include "game/field/ToScale.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

REGISTER_COMPONENT(ToScale) {
    type.Field("targetScale", &ToScale::targetScale).Field("timeDestroy", &ToScale::timeDestroy);
}

void ToScale::OnEnable() {
    Engine::Tweens::Scale(transform(), targetScale, timeDestroy);
    // Uses the tween's duration, so the object goes as the scaling ends.
    Invoke([this] { Engine::Destroy(gameObject()); }, timeDestroy);
}

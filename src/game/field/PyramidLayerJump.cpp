/*
 * Plays a delayed hop along local z: SetDelayForJump schedules LocalJump, whose completed rise
 * starts Back.
 */
#include "game/field/PyramidLayerJump.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

REGISTER_COMPONENT(PyramidLayerJump) { type.Field("localZeroPos", &PyramidLayerJump::localZeroPos); }

void PyramidLayerJump::Start() { localZeroPos = transform()->localPosition.z; }

void PyramidLayerJump::SetDelayForJump(float time) { Invoke([this] { LocalJump(); }, time); }

void PyramidLayerJump::LocalJump() {
    // Both targets come from the stored rest height, not the current z, so repeated hops do not
    // drift. From a rest of 0 the peak is -0.9.
    Engine::Tweens::LocalMoveZ(transform(), localZeroPos - JUMP_HEIGHT, JUMP_HALF_TIME)
        .SetEase(Engine::Ease::OutCubic)
        .SetLink(this).OnComplete([this] { Back(); });
}

void PyramidLayerJump::Back() {
    Engine::Tweens::LocalMoveZ(transform(), localZeroPos, JUMP_HALF_TIME).SetEase(Engine::Ease::InCubic);
}

void PyramidLayerJump::LeaveStack() { Engine::Tweens::LocalMoveZ(transform(), LEAVE_Z, LEAVE_TIME); }

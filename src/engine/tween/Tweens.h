#pragma once
// Factories of the tweening facility. Each tween takes its start value from its target when it
// starts (after its delay), uses DEFAULT_EASE unless told otherwise, and ends without
// completing when its target's object is removed. Positions and rotations are world values,
// the Local* variants parent-relative; scale is always the local scale.
// Without a TweenSystem the factories log a warning once and return an inactive handle.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace Engine {

class GameObject;
class Transform;

namespace Tweens {

TweenHandle Move(Transform* target, Vector3 position, float duration);
TweenHandle MoveX(Transform* target, float x, float duration);
TweenHandle MoveY(Transform* target, float y, float duration);
TweenHandle MoveZ(Transform* target, float z, float duration);
TweenHandle LocalMove(Transform* target, Vector3 localPosition, float duration);
TweenHandle LocalMoveX(Transform* target, float x, float duration);
TweenHandle LocalMoveY(Transform* target, float y, float duration);
TweenHandle LocalMoveZ(Transform* target, float z, float duration);

TweenHandle Scale(Transform* target, Vector3 scale, float duration);
TweenHandle Scale(Transform* target, float uniformScale, float duration);
TweenHandle ScaleX(Transform* target, float x, float duration);
TweenHandle ScaleY(Transform* target, float y, float duration);
TweenHandle ScaleZ(Transform* target, float z, float duration);

TweenHandle Rotate(Transform* target, Quaternion rotation, float duration);
TweenHandle Rotate(Transform* target, Vector3 eulerDegrees, float duration,
                   RotateMode mode = RotateMode::Shortest);
TweenHandle LocalRotate(Transform* target, Vector3 eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Shortest);

// Calls `onValue` with the eased value every frame, `to` at the end.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue);

// Shakes around the value the target has when the shake starts, and returns to it at the end.
// `vibrato`: direction changes per second; `randomness`: 0..180 degrees of deviation from
// reversing the previous direction; `snapping`: whole-number offsets; `fadeOut`: the offsets
// shrink to nothing towards the end. A float strength shakes position in x-y (depth is only
// visual), rotation about z, and scale on all axes. The pattern is drawn from Engine::Random.
// Shakes are linear in time unless an ease is set.
TweenHandle ShakePosition(Transform* target, float duration, Vector3 strength, float vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle ShakePosition(Transform* target, float duration, float strength, float vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle ShakeRotation(Transform* target, float duration, Vector3 strengthDegrees, float vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle ShakeRotation(Transform* target, float duration, float strengthDegrees, float vibrato = 10,
                          float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle ShakeScale(Transform* target, float duration, Vector3 strength, float vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);
TweenHandle ShakeScale(Transform* target, float duration, float strength, float vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);

TweenSequence Sequence();

// Stops every running tween on `target` (sequences included when a part of them is on it).
// Returns how many were stopped.
int StopAll(Transform* target, bool complete = false);
// The same for every tween on the object's transform or linked to the object.
int StopAll(GameObject* object, bool complete = false);

}  // namespace Tweens
}  // namespace Engine

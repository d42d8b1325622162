/*
 * Creates tweens and stops them by target or object. A factory gets its record from Make, which
 * checks the system, the target and the duration, and then the end value and options are written
 * into that record. Writing them after creation works because a new tween is not advanced before a
 * later frame. When Make refuses, the handle stays as default-constructed and is returned like
 * that.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace Engine {
namespace Tweens {

namespace {

// The running system; without one, nullptr after saying so once (again once a system has run).
TweenSystem* RunningSystem() {
    // Without a game context there is no place to remember the warning, so this case is silent.
    if (!Context::HasCurrent()) return nullptr;
    CurrentTweens& current = Shared<CurrentTweens>();
    current.warnedNone = current.warnedNone && !current.system;
    if (!current.system && !current.warnedNone) {
        Log::Warning("Tween ignored: no TweenSystem is running");
        current.warnedNone = true;
    }
    return current.system;
}

// The one place a tween record is made; refuses what it cannot animate.
Tween* Make(TweenKind kind, Transform* target, float duration, bool needsTarget, TweenHandle& out) {
    TweenSystem* system = RunningSystem();
    if (!system) return nullptr;
    // Float passes false for needsTarget and a null target; the other factories here need a live
    // object behind the transform.
    if (needsTarget && (!target || !target->gameObject() || target->gameObject()->IsRemoved())) {
        Log::Warning("Tween ignored: its target transform is missing or removed");
        return nullptr;
    }
    // A bad duration does not refuse the tween: with 0 it still runs and reaches its end value as
    // soon as its delay is over. A NaN let through would make the system's arrival test false on
    // each frame, and the tween would not end.
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning("Tween duration must be a number of seconds >= 0; using 0");
        duration = 0;
    }
    out = system->Create(kind, target, duration);
    // The pointer is meant for filling in the record right away. The slot is reused after the
    // tween has ended, so what goes back to game code is the handle, which can tell the
    // difference.
    return system->Resolve(out);
}

TweenHandle Vector(TweenKind kind, Transform* target, Vector3 to, uint8_t axes, float duration) {
    TweenHandle h;
    if (Tween* t = Make(kind, target, duration, true, h)) {
        t->to = to;
        t->axes = axes;
    }
    return h;
}

// The value is put in all three components and the mask picks the one that counts: axis 1 gives 1
// << 1 = 2, which selects y.
TweenHandle Axis(TweenKind kind, Transform* target, int axis, float value, float duration) {
    Vector3 to{value, value, value};
    return Vector(kind, target, to, static_cast<uint8_t>(1 << axis), duration);
}

// The angles are kept beside the quaternion because a quaternion cannot hold whole turns: 370 and
// 10 degrees about one axis give the same orientation.
TweenHandle Turn(TweenKind kind, Transform* target, Vector3 euler, float duration, RotateMode mode) {
    TweenHandle h;
    if (Tween* t = Make(kind, target, duration, true, h)) {
        t->to = euler;
        t->qTo = Quaternion::Euler(euler);
        t->rotateMode = mode;
    }
    return h;
}

TweenHandle Shake(TweenKind kind, Transform* target, float duration, Vector3 strength, float vibrato,
                  float randomness, bool snapping, bool fadeOut) {
    TweenHandle h;
    if (Tween* t = Make(kind, target, duration, true, h)) {
        t->ease = Ease::Linear;
        t->shake.strength = strength;
        // NaN, infinite and negative rates become 0, so the record holds a finite rate of at least
        // 0.
        t->shake.vibrato = std::isfinite(vibrato) && vibrato > 0 ? vibrato : 0;
        t->shake.randomness = std::isfinite(randomness) ? randomness : 0;
        t->shake.snapping = snapping;
        t->shake.fadeOut = fadeOut;
    }
    return h;
}

}  // namespace

TweenHandle Move(Transform* target, Vector3 position, float duration) {
    return Vector(TweenKind::Position, target, position, AXIS_ALL, duration);
}
TweenHandle MoveX(Transform* target, float x, float duration) { return Axis(TweenKind::Position, target, 0, x, duration); }
TweenHandle MoveY(Transform* target, float y, float duration) { return Axis(TweenKind::Position, target, 1, y, duration); }
TweenHandle MoveZ(Transform* target, float z, float duration) { return Axis(TweenKind::Position, target, 2, z, duration); }

TweenHandle LocalMove(Transform* target, Vector3 localPosition, float duration) {
    return Vector(TweenKind::LocalPosition, target, localPosition, AXIS_ALL, duration);
}
TweenHandle LocalMoveX(Transform* target, float x, float duration) {
    return Axis(TweenKind::LocalPosition, target, 0, x, duration);
}
TweenHandle LocalMoveY(Transform* target, float y, float duration) {
    return Axis(TweenKind::LocalPosition, target, 1, y, duration);
}
TweenHandle LocalMoveZ(Transform* target, float z, float duration) {
    return Axis(TweenKind::LocalPosition, target, 2, z, duration);
}

TweenHandle Scale(Transform* target, Vector3 scale, float duration) {
    return Vector(TweenKind::Scale, target, scale, AXIS_ALL, duration);
}
TweenHandle Scale(Transform* target, float uniformScale, float duration) {
    return Scale(target, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}
TweenHandle ScaleX(Transform* target, float x, float duration) { return Axis(TweenKind::Scale, target, 0, x, duration); }
TweenHandle ScaleY(Transform* target, float y, float duration) { return Axis(TweenKind::Scale, target, 1, y, duration); }
TweenHandle ScaleZ(Transform* target, float z, float duration) { return Axis(TweenKind::Scale, target, 2, z, duration); }

// The goal is an orientation without a count of turns, so there is no mode to choose and the
// record keeps its default one.
TweenHandle Rotate(Transform* target, Quaternion rotation, float duration) {
    TweenHandle h;
    if (Tween* t = Make(TweenKind::Rotation, target, duration, true, h)) {
        // Normalized before the Euler angles are read from it, so that both fields describe the
        // same unit rotation.
        t->qTo = rotation.Normalized();
        t->to = t->qTo.EulerAngles();
    }
    return h;
}
TweenHandle Rotate(Transform* target, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return Turn(TweenKind::Rotation, target, eulerDegrees, duration, mode);
}
TweenHandle LocalRotate(Transform* target, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return Turn(TweenKind::LocalRotation, target, eulerDegrees, duration, mode);
}

// With no target, it ends with an object only if it is linked to that object. The Transform form
// of StopAll does not match it on its own, only as part of a sequence that has another part on the
// target.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenHandle h;
    if (Tween* t = Make(TweenKind::Float, nullptr, duration, false, h)) {
        // Both ends are known now, unlike a transform tween's start value, which is read from the
        // target later.
        t->fFrom = from;
        t->fTo = to;
        t->onValue = std::move(onValue);
    }
    return h;
}

TweenHandle ShakePosition(Transform* target, float duration, Vector3 strength, float vibrato, float randomness,
                          bool snapping, bool fadeOut) {
    return Shake(TweenKind::ShakePosition, target, duration, strength, vibrato, randomness, snapping, fadeOut);
}
TweenHandle ShakePosition(Transform* target, float duration, float strength, float vibrato, float randomness,
                          bool snapping, bool fadeOut) {
    // A strength of 2 becomes (2, 2, 0).
    return ShakePosition(target, duration, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}
TweenHandle ShakeRotation(Transform* target, float duration, Vector3 strengthDegrees, float vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    return Shake(TweenKind::ShakeRotation, target, duration, strengthDegrees, vibrato, randomness, snapping, fadeOut);
}
TweenHandle ShakeRotation(Transform* target, float duration, float strengthDegrees, float vibrato,
                          float randomness, bool snapping, bool fadeOut) {
    return ShakeRotation(target, duration, Vector3{0, 0, strengthDegrees}, vibrato, randomness, snapping, fadeOut);
}
TweenHandle ShakeScale(Transform* target, float duration, Vector3 strength, float vibrato, float randomness,
                       bool snapping, bool fadeOut) {
    return Shake(TweenKind::ShakeScale, target, duration, strength, vibrato, randomness, snapping, fadeOut);
}
TweenHandle ShakeScale(Transform* target, float duration, float strength, float vibrato, float randomness,
                       bool snapping, bool fadeOut) {
    return ShakeScale(target, duration, Vector3{strength, strength, strength}, vibrato, randomness, snapping, fadeOut);
}

// Building on the result without a system is harmless: Append and the other steps look up the
// system themselves and do nothing when there is none.
TweenSequence Sequence() {
    TweenSystem* system = RunningSystem();
    if (!system) return {};
    return system->CreateSequence();
}

// Asks Current instead of RunningSystem, so a call without a system gives no warning: there is
// nothing to stop then. A sequence counts as one in the result, however many of its parts match.
int StopAll(Transform* target, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    // A null target must not get through: it would match tweens that have none, such as Float
    // tweens and sequences.
    if (!system || !target) return 0;
    return system->StopWhere([target](const Tween& t) { return t.target == target; }, complete);
}

int StopAll(GameObject* object, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    if (!object || !system) return 0;
    return system->StopWhere(
        [object](const Tween& t) {
            // The target is tested before it is followed to its object, as Float tweens and
            // sequences have none. StopWhere first ends tweens whose objects were removed, so this
            // does not start out on their stale pointers.
            return (t.target && t.target->gameObject() == object) || (t.hasLink && t.link.get() == static_cast<Referable*>(object));
        },
        complete);
}

}  // namespace Tweens
}  // namespace Engine

#pragma once
// The tween record the TweenSystem pools. Internal to the facility: callers hold TweenHandles.
// One record type for every kind keeps the pool a flat array of reusable slots.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ShakePattern.h"
#include "engine/tween/TweenOptions.h"

namespace Engine {

class GameObject;
class Transform;

enum class TweenKind : uint8_t {
    Position,
    LocalPosition,
    Scale,
    Rotation,
    LocalRotation,
    Float,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    Sequence,
};

// Float frame times summed over a tween fall a hair short of its duration; this much counts as
// having arrived.
constexpr double ARRIVAL_EPSILON = 1e-5;

enum Axis : uint8_t { AXIS_X = 1, AXIS_Y = 2, AXIS_Z = 4, AXIS_ALL = 7 };

struct SequenceEntry {
    double at = 0;
    uint32_t slot = 0;              // the child tween, unless this is a callback
    std::function<void()> call;     // set for callbacks
};

struct Tween {
    // --- pool bookkeeping
    uint32_t generation = 1;
    bool inUse = false;
    bool ended = false;
    bool paused = false;
    bool started = false;   // start values taken
    bool isChild = false;   // played by a sequence
    bool hasTarget = false; // on a transform: its object's removal ends the tween
    bool hasLink = false;   // linked: the link's removal ends the tween
    uint64_t createdFrame = 0;

    // --- what it animates
    TweenKind kind = TweenKind::Float;
    Transform* target = nullptr;
    Ref<GameObject> owner;  // the target's object
    Ref<Referable> link;    // an object or a component
    uint8_t axes = AXIS_ALL;
    RotateMode rotateMode = RotateMode::Shortest;
    Vector3 from{}, to{};          // positions, scales, Euler angles; shake origin in `from`
    Quaternion qFrom{}, qTo{};     // rotations; shake origin rotation in `qFrom`
    float fFrom = 0, fTo = 0;
    std::function<void(float)> onValue;

    ShakeParams shake;

    // --- timing
    float delay = 0;
    float duration = 0;     // one cycle
    int loops = 1;          // -1 endless
    LoopType loopType = LoopType::Restart;
    Ease ease = DEFAULT_EASE;
    bool unscaled = false;
    double elapsed = 0;     // time since start, delay included; -1 before the first evaluation

    std::function<void()> onComplete, onUpdate;

    // --- sequences
    std::vector<SequenceEntry> entries;
    double sequenceLength = 0;  // end of the timeline so far
    double lastAppendAt = 0;    // where a Join goes
    double sequencePrev = -1;   // timeline position of the last evaluation

    // Delay plus all cycles; infinite for endless loops.
    double Span() const;
};

}  // namespace Engine

#pragma once
// Small option enums shared by the tween factories and handles.

namespace Engine {

// How a looping tween starts its next cycle: from its start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// Rotation tweens: the shortest way between the two orientations, or each Euler angle directly
// from its current value to the target value (which may turn by more than half a turn).
enum class RotateMode { Shortest, EulerDirect };

}  // namespace Engine

#pragma once
// The class-wide state of the game back at process start, so that a test (or a fuzz input)
// meets the game as a fresh process would.
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "platform/haptics/Haptics.h"  // for the tests that count taps

inline void ResetGameState() {
    Engine::Prefs::DeleteAll();
    Engine::Time::SetTimeScale(1);
}

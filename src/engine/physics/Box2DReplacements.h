#pragma once
// This program replaces two Box2D functions for speed: the step profile timer
// (Box2DStepTimer.cpp) and the overlap test of two circles (Box2DOverlap.cpp). Both
// can hand every call back to the library's own code, so that a benchmark can show stock Box2D
// beside the Box2D this program runs. Off (the replacements act) unless a benchmark says so;
// one switch for the whole process.
#include <atomic>

namespace Engine::Box2DReplacements {

inline std::atomic<bool> stock{false};

inline void UseStock(bool on) { stock.store(on, std::memory_order_relaxed); }
inline bool Stock() { return stock.load(std::memory_order_relaxed); }

}  // namespace Engine::Box2DReplacements

// Box2D 2.4 times every phase of every step, and of every island in it, with gettimeofday for
// its b2Profile; the game never reads that profile. These definitions take the place of the
// library's b2Timer in this program (the library calls it through its symbol table), which
// makes a step of a crowded field about a third cheaper. Its readings are then always zero.
#include <box2d/b2_timer.h>

#include "engine/physics/Box2DInternals.h"  // the version these replacements are written for

b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

// Box2D 2.4 times every phase of every step, and of every island in it, with gettimeofday for
// its b2Profile; the game never reads that profile. These definitions take the place of the
// library's b2Timer in this program (the library calls it through its symbol table), which
// makes a step of a crowded field about a third cheaper. Its readings are then always zero,
// unless a benchmark asks for the library's own timer (Box2DReplacements).
#include <dlfcn.h>

#include <box2d/b2_timer.h>

#include "engine/physics/Box2DInternals.h"  // the version these replacements are written for
#include "engine/physics/Box2DReplacements.h"

namespace {

using Member = void (*)(b2Timer*);
using Reading = float (*)(const b2Timer*);

template <class F>
F Library(const char* symbol) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

b2Timer::b2Timer() {
    if (!Engine::Box2DReplacements::Stock()) return;
    static const Member construct = Library<Member>("_ZN7b2TimerC1Ev");
    if (construct) construct(this);
}

void b2Timer::Reset() {
    if (!Engine::Box2DReplacements::Stock()) return;
    static const Member reset = Library<Member>("_ZN7b2Timer5ResetEv");
    if (reset) reset(this);
}

float b2Timer::GetMilliseconds() const {
    if (!Engine::Box2DReplacements::Stock()) return 0.0f;
    static const Reading read = Library<Reading>("_ZNK7b2Timer15GetMillisecondsEv");
    return read ? read(this) : 0.0f;
}

// Input scripts (`sim --script`): any JSON is either a list of steps in the documented kinds or
// refused with messages; accepted steps have finite, non-negative times.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    auto json = Fuzz::Json(data, size);
    if (!json) return 0;
    std::vector<Engine::ScriptStep> steps;
    std::vector<std::string> errors;
    const bool ok = Engine::ScriptedInput::Parse(*json, "fuzz.json", steps, errors);
    Fuzz::Check(ok == errors.empty(), "the script's verdict and its messages disagree");
    if (!ok) return 0;
    for (const auto& s : steps) {
        Fuzz::Check(std::isfinite(s.t) && s.t >= 0, "a step with an impossible time was accepted");
        Fuzz::Check(std::isfinite(s.position.x) && std::isfinite(s.position.y), "a pointer step off every screen was accepted");
    }
    return 0;
}

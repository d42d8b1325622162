#pragma once
// Plays a script of timed input steps into Input, for headless runs and tests.
//
//   [ {"t": 1.0, "pointer": "down", "x": 0, "y": -6},
//     {"t": 1.2, "pointer": "move", "x": 0.5, "y": -8},
//     {"t": 1.3, "pointer": "up",   "x": 0.5, "y": -8},
//     {"t": 6.0, "button": "continue"}, {"t": 7.0, "key": "escape"}, {"t": 8.0, "ad": "closed_early"} ]
//
// `t` is seconds on the unscaled game clock since the start of the run, so a script can still
// close a menu that stopped game time. Each step is traced when it is played. Ad outcomes are
// not input: they go to whoever plays the ads (the sink the script is given).
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace Engine {

struct ScriptStep {
    enum class Kind { PointerDown, PointerMove, PointerUp, Key, Button, Ad };
    double t = 0;
    Kind kind = Kind::PointerDown;
    Vector2 position{};
    std::string name;  // key, button or ad outcome
};

class ScriptedInput : public RuntimeSystem {
public:
    // Returns false with messages naming the step and the field in `errors`. A key must be one
    // the window can report (its name as the window gives it, in any case); a button must be in
    // `buttons` when that is given (the names the game's screens answer to), since a step that
    // names nothing would silently do nothing.
    static bool Parse(const nlohmann::json& script, const std::string& file, std::vector<ScriptStep>& steps,
                      std::vector<std::string>& errors, const std::set<std::string>* buttons = nullptr);
    static bool ParseFile(const std::string& path, std::vector<ScriptStep>& steps, std::vector<std::string>& errors,
                          const std::set<std::string>* buttons = nullptr);

    // Receives each "ad" step's outcome as it is played.
    using AdOutcomeSink = std::function<void(const std::string& outcome)>;

    explicit ScriptedInput(std::vector<ScriptStep> steps, AdOutcomeSink adOutcomes = nullptr);
    ~ScriptedInput() override;
    void OnInput() override;
    bool Finished() const { return _next >= _steps.size(); }
    double LastStepTime() const { return _steps.empty() ? 0 : _steps.back().t; }

private:
    void PlayAdOutcome(const std::string& outcome);

    std::vector<ScriptStep> _steps;
    AdOutcomeSink _adOutcomes;
    size_t _next = 0;
};

}  // namespace Engine

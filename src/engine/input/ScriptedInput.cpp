/*
 * Turns a JSON array of steps into a list ordered by time, then plays that list through a cursor
 * that only moves forward. Parsing gathers messages instead of stopping at the first bad step, and
 * the parsed steps are handed to the constructor, which registers the object with the current
 * runtime. Each OnInput call plays the steps that have come due, sending pointer, key and button
 * steps to Input and ad outcomes to the sink. Playback stops at the first step still in the
 * future, so it depends on the ordering done by the parser.
 */
#include "engine/input/ScriptedInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"

namespace Engine {

using nlohmann::json;

namespace {

// The window reports keys by SDL's names in lower case ("escape", "f11", "space").
bool KnownKey(std::string& name) {
    // SDL's lookup ignores case, so the name is tested as written and lowered only once it is
    // known. A name that fails keeps its spelling for the error message.
    if (SDL_GetKeyFromName(name.c_str()) == SDLK_UNKNOWN) return false;
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return true;
}

std::string Listed(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

bool ScriptedInput::Parse(const json& script, const std::string& file, std::vector<ScriptStep>& steps,
                          std::vector<std::string>& errors, const std::set<std::string>* buttons) {
    // The caller's list may already hold messages, so success means that it did not grow past this
    // size.
    size_t before = errors.size();
    if (!script.is_array()) {
        errors.push_back(file + ": a script is a JSON array of steps");
        return false;
    }
    for (size_t i = 0; i < script.size(); ++i) {
        const json& s = script[i];
        const std::string place = file + ": step " + std::to_string(i);
        if (!s.is_object()) { errors.push_back(place + ": expected an object"); continue; }
        ScriptStep step;
        // The contains test must come first, since reading a missing key of a const json object is
        // undefined.
        if (!s.contains("t") || !s["t"].is_number() || s["t"].get<double>() < 0) {
            errors.push_back(place + ": \"t\" must be a number of seconds >= 0");
            continue;
        }
        step.t = s["t"].get<double>();
        // Gives null both for an absent key and for one that is not a string; in the second case
        // the error is already recorded, so Parse will return false whatever the rest of the step
        // holds.
        auto text = [&](const char* key) -> const json* {
            auto it = s.find(key);
            if (it == s.end()) return nullptr;
            if (!it->is_string()) { errors.push_back(place + ": \"" + key + "\" must be a string"); return nullptr; }
            return &*it;
        };
        // The first of these keys that holds a string decides the kind. A step with both "pointer"
        // and "key" is a pointer step, and its key is not looked at.
        if (const json* p = text("pointer")) {
            std::string what = p->get<std::string>();
            if (what == "down") step.kind = ScriptStep::Kind::PointerDown;
            else if (what == "move") step.kind = ScriptStep::Kind::PointerMove;
            else if (what == "up") step.kind = ScriptStep::Kind::PointerUp;
            else { errors.push_back(place + ": \"pointer\" must be down, move or up"); continue; }
            if (!s.contains("x") || !s["x"].is_number() || !s.contains("y") || !s["y"].is_number()) {
                errors.push_back(place + ": a pointer step needs numbers \"x\" and \"y\" (world units)");
                continue;
            }
            step.position = {s["x"].get<float>(), s["y"].get<float>()};
            // Checked after narrowing to float: 1e300 is a finite number in JSON but does not fit
            // a float.
            if (!std::isfinite(step.position.x) || !std::isfinite(step.position.y)) {
                errors.push_back(place + ": \"x\" and \"y\" must be finite world positions");
                continue;
            }
        } else if (const json* k = text("key")) {
            step.kind = ScriptStep::Kind::Key;
            step.name = k->get<std::string>();
            if (!KnownKey(step.name)) {
                errors.push_back(place + ": \"key\" names no key: \"" + step.name + "\"");
                continue;
            }
        } else if (const json* b = text("button")) {
            step.kind = ScriptStep::Kind::Button;
            step.name = b->get<std::string>();
            // Without a set of known buttons every name is accepted.
            if (buttons && !buttons->count(step.name)) {
                errors.push_back(place + ": \"button\" names no button: \"" + step.name + "\" (known: " +
                                 Listed(*buttons) + ")");
                continue;
            }
        } else if (const json* a = text("ad")) {
            step.kind = ScriptStep::Kind::Ad;
            step.name = a->get<std::string>();
            if (step.name != "watched" && step.name != "closed_early" && step.name != "failed") {
                errors.push_back(place + ": \"ad\" must be watched, closed_early or failed");
                continue;
            }
        } else {
            if (errors.size() == before) errors.push_back(place + ": needs one of \"pointer\", \"key\", \"button\", \"ad\"");
            continue;
        }
        steps.push_back(step);
    }
    // Stable, so steps with the same time play in the order they were written. It orders the whole
    // vector, including steps the caller had in it before.
    std::stable_sort(steps.begin(), steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.t < b.t; });
    return errors.size() == before;
}

bool ScriptedInput::ParseFile(const std::string& path, std::vector<ScriptStep>& steps, std::vector<std::string>& errors,
                              const std::set<std::string>* buttons) {
    const FileRead text = ReadRegularFile(path);
    if (!text.ok()) {
        errors.push_back(text.exists() ? text.error : path + ": cannot read the script (it does not exist)");
        return false;
    }
    // The false argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    json j = json::parse(text.text, nullptr, false);
    if (j.is_discarded()) { errors.push_back(path + ": the script is not valid JSON"); return false; }
    return Parse(j, path, steps, errors, buttons);
}

ScriptedInput::ScriptedInput(std::vector<ScriptStep> steps, AdOutcomeSink adOutcomes)
    : _steps(std::move(steps)), _adOutcomes(std::move(adOutcomes)) {
    // The runtime is given this object's address, so the object must stay in place until its
    // destructor takes it out again.
    Runtime::Current().AddSystem(this);
}

ScriptedInput::~ScriptedInput() {
    // The runtime may already be gone at shutdown, and then there is nothing to leave.
    if (Runtime::HasCurrent()) Runtime::Current().RemoveSystem(this);
}

// With no sink the outcome is only logged; the step still counts as played, so the script goes on.
void ScriptedInput::PlayAdOutcome(const std::string& outcome) {
    if (_adOutcomes) _adOutcomes(outcome);
    else Log::Warning("Script: the ad outcome \"" + outcome + "\" has no ads to go to; ignored");
}

void ScriptedInput::OnInput() {
    // The margin absorbs rounding in the clock: a step at 1.3 plays in a frame whose time reads
    // 1.2999999 instead of waiting for the next one.
    const double now = Time::unscaledTime() + 1e-6;
    // One pointer transition per frame, so a down and an up never fall into the same frame.
    bool pointerDone = false;
    while (_next < _steps.size() && _steps[_next].t <= now) {
        const ScriptStep& s = _steps[_next];
        const bool pointer = s.kind == ScriptStep::Kind::PointerDown || s.kind == ScriptStep::Kind::PointerMove ||
                             s.kind == ScriptStep::Kind::PointerUp;
        // Leaves the whole loop, not just this step, so later keys and buttons cannot overtake the
        // waiting pointer step. With down, move and up all at 1.0, the first frame plays the down
        // and the next plays the move and the up.
        if (pointer && pointerDone) break;
        const char* name = "";
        switch (s.kind) {
            case ScriptStep::Kind::PointerDown: Input::PointerDown(s.position); name = "pointer_down"; break;
            case ScriptStep::Kind::PointerMove: Input::PointerMove(s.position); name = "pointer_move"; break;
            case ScriptStep::Kind::PointerUp: Input::PointerUp(s.position); name = "pointer_up"; break;
            case ScriptStep::Kind::Key: Input::PressKey(s.name); name = "key"; break;
            case ScriptStep::Kind::Button: Input::PressButton(s.name); name = "button"; break;
            case ScriptStep::Kind::Ad: PlayAdOutcome(s.name); name = "ad"; break;
        }
        // Moves do not use up the frame's transition, so several moves and the down or up after
        // them can share a frame.
        pointerDone |= pointer && s.kind != ScriptStep::Kind::PointerMove;
        if (Trace::Enabled()) {
            std::string args = pointer ? "[" + Trace::Number(s.position.x) + "," + Trace::Number(s.position.y) + "]"
                                       : "[" + Trace::Quote(s.name) + "]";
            Trace::Record("input", name, args);
        }
        ++_next;
    }
}

}  // namespace Engine

#pragma once
// The options one game was started with (--layout, --level, --bot, ...), as its session parsed
// them, for the few components that read them. A slot of the game's context, so two games in
// one process each keep their own; empty unless the session (or a test) fills it.
#include <map>
#include <string>

namespace Engine {

class RunOptions {
public:
    void Set(const std::string& key, const std::string& value) { _values[key] = value; }
    bool Has(const std::string& key) const { return _values.count(key) != 0; }
    std::string Get(const std::string& key, const std::string& fallback = "") const {
        auto it = _values.find(key);
        return it == _values.end() ? fallback : it->second;
    }
    // Tests, the bot and tools: no window, a virtual clock, a failure ends the run.
    bool Headless() const { return Has("headless"); }

private:
    std::map<std::string, std::string> _values;
};

}  // namespace Engine

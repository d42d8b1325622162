#pragma once
// Options of this run (--layout, --level, --bot, ...) as the app parsed them, for the few
// game components that read them. Empty in tests unless a test sets them.
#include <map>
#include <string>

namespace Engine {

class CommandLine {
public:
    static void Set(const std::string& key, const std::string& value) { _values[key] = value; }
    static void Clear() { _values.clear(); }
    static bool Has(const std::string& key) { return _values.count(key) != 0; }
    static std::string Get(const std::string& key, const std::string& fallback = "") {
        auto it = _values.find(key);
        return it == _values.end() ? fallback : it->second;
    }
    static bool Headless() { return Has("headless"); }

private:
    static inline std::map<std::string, std::string> _values;
};

}  // namespace Engine

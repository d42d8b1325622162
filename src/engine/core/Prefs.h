#pragma once
// The preference store: integers, floats and strings under string keys, kept in "prefs.json"
// in the data folder, or in memory only while no folder is chosen. Save() writes atomically
// and keeps the previous good copy as "prefs.json.bak", which Load() falls back to when the
// main file is missing or broken. A main file that exists but cannot be read is set aside
// as "prefs.json.unreadable" at the next save, never rotated over the backup. Each game context
// has its own store.
#include <map>
#include <string>
#include <variant>

#include "engine/core/Context.h"

namespace Engine {

class Prefs {
public:
    static constexpr const char* FILE_NAME = "prefs.json";
    static constexpr const char* UNREADABLE_SUFFIX = ".unreadable";
    // The game writes a few kilobytes; a larger file is damaged and set aside as ".invalid".
    static constexpr size_t MAX_FILE_BYTES = size_t{4} << 20;

    static void Load();  // from DataFolder; logs and keeps going on bad files
    static bool Save();  // returns false (and logs) when the folder cannot be written

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value) { Current().values[key] = value; }
    // A value that is not finite cannot be stored; the key keeps its value.
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value) { Current().values[key] = value; }
    static bool HasKey(const std::string& key) { return Current().values.count(key) != 0; }
    static void DeleteKey(const std::string& key) { Current().values.erase(key); }
    static void DeleteAll() { Current().values.clear(); }

    // Parses the file's text; on failure returns false with the reason in `error`.
    static bool Parse(const std::string& text, std::string& error);
    static std::string Serialize();

private:
    using Value = std::variant<int, float, std::string>;
    struct State {
        std::map<std::string, Value> values;
        bool mainUnreadable = false;
        bool backupFailing = false;  // reported once, not at every save
    };
    static State& Current() { return Shared<State>(); }
};

}  // namespace Engine

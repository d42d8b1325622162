/*
 * Holds typed preferences in memory for the current game and keeps them in a JSON file with one
 * backup. Load tries the main file, then the backup, and stops at the first that parses; Save
 * turns the main file into the backup and writes a new one. The mainUnreadable flag links the two:
 * Load sets it when the main file exists but cannot be read, and Save then moves that file aside
 * instead of rotating it over the backup. Without a chosen data folder, values live in memory
 * only.
 */
#include "engine/core/Prefs.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/StoredFile.h"

namespace Engine {

using nlohmann::json;

// The stored type has to match, as no getter converts: a key set as the float 2.0 gives GetInt its
// default.
int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto it = Current().values.find(key);
    if (it == Current().values.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = Current().values.find(key);
    if (it == Current().values.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = Current().values.find(key);
    if (it == Current().values.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity. The library writes them as null, which Parse refuses as a wrong
    // type, so one such value would cost the whole file at the next load.
    if (!std::isfinite(value)) {
        Log::Warning("Preference " + key + " cannot hold a value that is not finite; kept as it was");
        return;
    }
    Current().values[key] = value;
}

std::string Prefs::Serialize() {
    // One section per type keeps the type through a save, and Parse reads the same three names
    // back.
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (auto& [k, v] : Current().values) {
        if (auto* i = std::get_if<int>(&v)) ints[k] = *i;
        else if (auto* f = std::get_if<float>(&v)) floats[k] = *f;
        else strings[k] = std::get<std::string>(v);
    }
    return json{{"ints", ints}, {"floats", floats}, {"strings", strings}}.dump(1) + "\n";
}

// All or nothing for structure and types: on false, `error` says why and the current values are
// untouched. A number out of range costs only its own key.
bool Prefs::Parse(const std::string& text, std::string& error) {
    // The last argument turns exceptions off; bad text gives a discarded document instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // Re-parse with exceptions only to name the place.
        try {
            json strict = json::parse(text);
            (void)strict;
            error = "top level is not an object";
        } catch (const json::exception& e) {  // parse errors and numbers out of range
            error = e.what();
        }
        return false;
    }
    // Filled apart from the live values and moved over them only after the last section has
    // passed.
    std::map<std::string, Value> values;
    auto section = [&](const char* name, auto accept) -> bool {
        auto it = doc.find(name);
        // A missing section counts as empty, so a file without "floats" still loads.
        if (it == doc.end()) return true;
        if (!it->is_object()) {
            error = std::string("\"") + name + "\" is not an object";
            return false;
        }
        for (auto& [k, v] : it->items())
            if (!accept(k, v)) {
                error = std::string("\"") + name + "\"." + k + " has the wrong type";
                return false;
            }
        return true;
    };
    // The && stops at the first bad section, so `error` keeps that section's message. A key found
    // in two sections takes its value from the later one.
    bool ok = section("ints", [&](const std::string& k, const json& v) {
                  if (!v.is_number_integer()) return false;
                  // An unsigned number above INT64_MAX would wrap when read as signed:
                  // 18446744073709551615 would become -1 and pass the range check. Clamped to
                  // INT64_MAX, it fails the check as it should.
                  const int64_t wide = v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX ? INT64_MAX : v.get<int64_t>();
                  if (wide < INT32_MIN || wide > INT32_MAX) {
                      Log::Warning("Preference " + k + " holds a number out of range; ignoring it");
                      return true;
                  }
                  values[k] = static_cast<int>(wide);
                  return true;
              }) &&
              section("floats", [&](const std::string& k, const json& v) {
                  if (!v.is_number()) return false;
                  const double d = v.get<double>();
                  // 1e39 is finite as a double but past a float's range, so the test is made on
                  // the converted value.
                  if (!std::isfinite(static_cast<float>(d))) {
                      // Out of a float's range: drop the key rather than the whole file.
                      Log::Warning("Preference " + k + " holds a number out of range; ignoring it");
                      return true;
                  }
                  values[k] = static_cast<float>(d);
                  return true;
              }) &&
              section("strings", [&](const std::string& k, const json& v) {
                  if (!v.is_string()) return false;
                  values[k] = v.get<std::string>();
                  return true;
              });
    if (!ok) return false;
    Current().values = std::move(values);
    return true;
}

namespace {

// Moves a damaged preferences file aside for inspection; it would be overwritten at the next save.
void SetAsideInvalid(const std::string& path, const std::string& why, const char* consequence) {
    Log::Error("Preferences file " + path + " is invalid (" + why + "); " + consequence);
    // The rename takes the place of an earlier ".invalid" file, so the latest damaged copy is the
    // one kept.
    std::rename(path.c_str(), (path + ".invalid").c_str());
}

// The backup is read only when the main file fails, so a damaged one would otherwise be
// rotated over at the next save without a word.
void CheckBackup(const std::string& backup) {
    const StoredFileRead file = ReadStoredFile(backup, Prefs::MAX_FILE_BYTES);
    if (file.state == StoredFileState::TooLarge) {
        SetAsideInvalid(backup, file.error, "it is replaced at the next save");
        return;
    }
    // Having no backup is normal until a second save has made one.
    if (!file.ok()) return;
    const json doc = json::parse(file.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        SetAsideInvalid(backup, "not a JSON object", "it is replaced at the next save");
}

}  // namespace

void Prefs::Load() {
    // Cleared before anything can return, so a load that finds no usable file leaves no values of
    // an earlier one behind.
    Current().values.clear();
    Current().mainUnreadable = false;
    if (!DataFolder::Chosen()) return;
    const std::string main = DataFolder::File(FILE_NAME);
    for (const std::string& path : {main, main + ".bak"}) {
        const StoredFileRead file = ReadStoredFile(path, MAX_FILE_BYTES);
        // The main file can be absent while the backup exists, when a save was cut short between
        // its renames.
        if (!file.exists()) continue;
        if (file.state == StoredFileState::TooLarge) {
            SetAsideInvalid(path, file.error, "ignoring it");
            continue;
        }
        if (!file.ok()) {
            // Left in place: it may hold newer progress than the backup, once it reads again.
            Log::Error("Preferences file cannot be used (" + file.error + ")" +
                       (path == main ? "; trying the backup" : "; starting without saved preferences"));
            // Tells Save() that the file in the main place must not become the backup.
            if (path == main) Current().mainUnreadable = true;
            continue;
        }
        std::string error;
        if (Parse(file.text, error)) {
            if (path == main) CheckBackup(main + ".bak");
            return;
        }
        // With the damaged main file moved away, the next Save() finds nothing to rotate and the
        // backup survives it.
        SetAsideInvalid(path, error, "ignoring it");
    }
}

bool Prefs::Save() {
    if (!DataFolder::Chosen()) return true;  // nothing to persist to; the values stay in memory
    const std::string main = DataFolder::File(FILE_NAME);
    const std::string backup = main + ".bak";
    if (Current().mainUnreadable) {
        // The main file could not be read: keep it aside, never rotate it over the good backup.
        if (std::rename(main.c_str(), (main + UNREADABLE_SUFFIX).c_str()) == 0 || errno == ENOENT) {
            Log::Error("Preferences file " + main + " was kept as " + main + UNREADABLE_SUFFIX);
            // The unreadable file is out of the way now, so later saves rotate as usual.
            Current().mainUnreadable = false;
        } else {
            Log::Error("Cannot save preferences: " + main + " cannot be read or moved aside: " + std::strerror(errno));
            // Stops before writing: the new file would otherwise replace one that may still hold
            // progress.
            return false;
        }
    } else if (FileExists(main)) {
        // The current file becomes the backup first; a kill between the two renames leaves the
        // backup, which Load() reads.
        const bool kept = std::rename(main.c_str(), backup.c_str()) == 0;
        // A failed backup does not stop the save. It is logged at the first failure in a row only,
        // and a rotation that works arms the message again.
        if (!kept && !Current().backupFailing)
            Log::Error("Cannot keep a backup of the preferences as " + backup + ": " + std::strerror(errno));
        Current().backupFailing = !kept;
    }
    // If this write fails after the rotation, the previous preferences remain in the backup, where
    // Load() finds them.
    std::string err = WriteFileAtomically(main, Serialize());
    if (!err.empty()) {
        Log::Error("Cannot save preferences: " + err);
        return false;
    }
    return true;
}

}  // namespace Engine

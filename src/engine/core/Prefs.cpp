#include "engine/core/Prefs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace Engine {

using nlohmann::json;

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

void Prefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Preference " + key + " cannot hold a value that is not finite; kept as it was");
        return;
    }
    _values[key] = value;
}

std::string Prefs::Serialize() {
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (auto& [k, v] : _values) {
        if (auto* i = std::get_if<int>(&v)) ints[k] = *i;
        else if (auto* f = std::get_if<float>(&v)) floats[k] = *f;
        else strings[k] = std::get<std::string>(v);
    }
    return json{{"ints", ints}, {"floats", floats}, {"strings", strings}}.dump(1) + "\n";
}

bool Prefs::Parse(const std::string& text, std::string& error) {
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
    std::map<std::string, Value> values;
    auto section = [&](const char* name, auto accept) -> bool {
        auto it = doc.find(name);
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
    bool ok = section("ints", [&](const std::string& k, const json& v) {
                  if (!v.is_number_integer()) return false;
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
    _values = std::move(values);
    return true;
}

void Prefs::Load() {
    _values.clear();
    if (!DataFolder::Chosen()) return;
    const std::string main = DataFolder::File(FILE_NAME);
    for (const std::string& path : {main, main + ".bak"}) {
        auto text = ReadWholeFile(path);
        if (!text) continue;
        std::string error;
        if (Parse(*text, error)) return;
        Log::Error("Preferences file " + path + " is invalid (" + error + "); ignoring it");
        // Keep the broken file for inspection; it would be overwritten at the next save.
        std::rename(path.c_str(), (path + ".invalid").c_str());
    }
}

bool Prefs::Save() {
    if (!DataFolder::Chosen()) return true;  // nothing to persist to; the values stay in memory
    const std::string main = DataFolder::File(FILE_NAME);
    // The current file becomes the backup first; a kill between the two renames leaves the
    // backup, which Load() reads.
    if (FileExists(main)) std::rename(main.c_str(), (main + ".bak").c_str());
    std::string err = WriteFileAtomically(main, Serialize());
    if (!err.empty()) {
        Log::Error("Cannot save preferences: " + err);
        return false;
    }
    return true;
}

}  // namespace Engine

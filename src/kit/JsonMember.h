#pragma once
// Reading plain records from JSON the way the kit's files and documents expect: a member the
// object lacks (or holds null) keeps the record's default, unknown members are ignored, and a
// member of the wrong type keeps the default alone: its name and the reason are added to
// `problems`, so one mistyped value never costs the rest of the record.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace KitJson {

// "name: reason" per member that was not read; empty when everything read.
using Problems = std::vector<std::string>;

inline const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) throw std::runtime_error("expected a JSON object");
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// `prefix` names the record the member sits in ("game_config.adConfig."), for the problem text.
inline void Note(Problems& problems, const std::string& prefix, const char* name, const char* reason) {
    problems.push_back(prefix + name + " " + reason);
}

inline void Read(const nlohmann::json& object, const char* name, std::string& out, Problems& problems,
                 const std::string& prefix = "") {
    if (auto* m = Member(object, name)) {
        if (m->is_string()) out = m->get<std::string>();
        else Note(problems, prefix, name, "must be a string");
    }
}

// An integer, or a number with no fraction such as 20.0 (JSON has one number type), in range.
inline void Read(const nlohmann::json& object, const char* name, int32_t& out, Problems& problems,
                 const std::string& prefix = "") {
    auto* m = Member(object, name);
    if (!m) return;
    constexpr double LOW = std::numeric_limits<int32_t>::min(), HIGH = std::numeric_limits<int32_t>::max();
    double value = std::nan("");
    if (m->is_number_unsigned()) value = m->get<uint64_t>() > uint64_t(HIGH) ? HIGH + 1 : double(m->get<uint64_t>());
    else if (m->is_number_integer()) value = double(m->get<int64_t>());
    else if (m->is_number_float()) value = m->get<double>();
    if (!m->is_number()) Note(problems, prefix, name, "must be a whole number");
    else if (!(value >= LOW && value <= HIGH) || std::trunc(value) != value)
        Note(problems, prefix, name, "must be a whole number from -2147483648 to 2147483647");
    else out = static_cast<int32_t>(value);
}

inline void Read(const nlohmann::json& object, const char* name, bool& out, Problems& problems,
                 const std::string& prefix = "") {
    if (auto* m = Member(object, name)) {
        if (m->is_boolean()) out = m->get<bool>();
        else Note(problems, prefix, name, "must be true or false");
    }
}

inline void Read(const nlohmann::json& object, const char* name, std::vector<std::string>& out, Problems& problems,
                 const std::string& prefix = "") {
    auto* m = Member(object, name);
    if (!m) return;
    std::vector<std::string> values;
    if (m->is_array())
        for (const auto& v : *m) {
            if (!v.is_string()) break;
            values.push_back(v.get<std::string>());
        }
    if (!m->is_array() || values.size() != m->size()) Note(problems, prefix, name, "must be an array of strings");
    else out = std::move(values);
}

// The member `name` as a nested record, or null when absent; a non-object is a problem.
inline const nlohmann::json* Record(const nlohmann::json& object, const char* name, Problems& problems,
                                    const std::string& prefix = "") {
    auto* m = Member(object, name);
    if (m && !m->is_object()) {
        Note(problems, prefix, name, "must be an object");
        return nullptr;
    }
    return m;
}

// The compact JSON text of a string, as the engine writes it.
inline std::string Quote(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace KitJson

#pragma once
// Reading plain records from JSON the way the kit's files and documents expect: a member the
// object lacks (or holds null) keeps the record's default, unknown members are ignored, and a
// member of the wrong type is an error that names it.
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace KitJson {

inline const nlohmann::json* Member(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) throw std::runtime_error("expected a JSON object");
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

inline void Read(const nlohmann::json& object, const char* name, std::string& out) {
    if (auto* m = Member(object, name)) {
        if (!m->is_string()) throw std::runtime_error(std::string("member '") + name + "' must be a string");
        out = m->get<std::string>();
    }
}

inline void Read(const nlohmann::json& object, const char* name, int32_t& out) {
    if (auto* m = Member(object, name)) {
        const bool fits = m->is_number_integer() && m->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                          m->get<int64_t>() <= std::numeric_limits<int32_t>::max() &&
                          !(m->is_number_unsigned() && m->get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()));
        if (!fits) throw std::runtime_error(std::string("member '") + name + "' must be a 32-bit integer");
        out = m->get<int32_t>();
    }
}

inline void Read(const nlohmann::json& object, const char* name, bool& out) {
    if (auto* m = Member(object, name)) {
        if (!m->is_boolean()) throw std::runtime_error(std::string("member '") + name + "' must be true or false");
        out = m->get<bool>();
    }
}

inline void Read(const nlohmann::json& object, const char* name, std::vector<std::string>& out) {
    if (auto* m = Member(object, name)) {
        if (!m->is_array()) throw std::runtime_error(std::string("member '") + name + "' must be an array of strings");
        std::vector<std::string> values;
        for (const auto& v : *m) {
            if (!v.is_string()) throw std::runtime_error(std::string("member '") + name + "' must be an array of strings");
            values.push_back(v.get<std::string>());
        }
        out = std::move(values);
    }
}

// The compact JSON text of a string, as the engine writes it.
inline std::string Quote(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace KitJson

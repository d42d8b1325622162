#pragma once
// Reads an enum field written either as its index or as one of `names` (lower case).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace Engine {

template <class E, size_t N>
E ReadEnumName(const nlohmann::json& j, const char* const (&names)[N]) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v >= static_cast<int>(N)) throw FieldError("enum value out of range");
        return static_cast<E>(v);
    }
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (s == names[i]) return static_cast<E>(i);
    }
    std::string list;
    for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
    throw FieldError("expected one of " + list);
}

}  // namespace Engine

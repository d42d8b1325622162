#pragma once
// Names for the rows of parameterised suites. Without them ctest shows a row as its bytes,
// pointers included, so a row can neither be picked with `ctest -R` nor compared between runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

// Letters and digits as they are, every run of anything else one '_' (gtest takes nothing else).
inline std::string RowName(std::string_view text) {
    std::string name;
    for (char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "row" : name;
}

// 0.25 -> "0_25", -1 -> "minus1", 2147483647 -> "2147483647".
inline std::string RowName(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%g", std::signbit(value) ? "minus" : "", std::fabs(value));
    return RowName(std::string_view(text));
}

// For rows that carry their own `name`.
struct NamedRow {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return RowName(std::string_view(info.param.name));
    }
};

#pragma once
// The kit's settings record, kept in "VelmoraSettings.json" as compact JSON with the members
// in declaration order.
#include <cstdint>
#include <string>
#include <vector>

struct VelmoraSavedSettings {
    std::string deviceId;
    std::string source;
    std::string campaign;
    std::string creative;
    int32_t level = 0;
    int32_t stage = 0;
    bool trackingPopupShown = false;

    std::string ToJson() const;
    // Any JSON object; absent members keep their defaults. Throws on text that is not a JSON
    // object; a member of the wrong type keeps its default and is described in `problems`.
    static VelmoraSavedSettings FromJson(const std::string& text, std::vector<std::string>* problems = nullptr);
};

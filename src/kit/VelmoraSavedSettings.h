#pragma once
// The kit's settings record, kept in "VelmoraSettings.json" as compact JSON with the members
// in declaration order.
#include <cstdint>
#include <string>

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
    // object or on a member of the wrong type.
    static VelmoraSavedSettings FromJson(const std::string& text);
};

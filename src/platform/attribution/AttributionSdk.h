#pragma once
// Local stand-in for the install-attribution SDK. The conversion data comes from the file named
// by the command-line option "attribution", else "attribution.json" in the data folder, else it
// is an organic install. The caller delivers it a moment after the SDK starts, as the real SDK
// answers its server a little after launch.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Platform::Attribution {

class AttributionSdk {
public:
    static constexpr const char* DATA_FILE = "attribution.json";
    static constexpr size_t MAX_DATA_BYTES = 1u << 20;  // a conversion record of a few members
    static constexpr const char* ORGANIC = "{\"af_status\":\"Organic\",\"af_message\":\"organic install\",\"is_first_launch\":true}";
    static constexpr float DELIVERY_DELAY_SECONDS = 0.5f;

    struct Result {
        bool success = false;
        std::string conversionData;  // the callback text on success
        std::string error;           // why it failed otherwise
    };

    // Records the start (the developer key only by its length).
    static void Start(const std::string& devKey, const std::string& appId, bool isDebug);
    static Result FetchConversionData();
    // The SDK's converter from the callback text to a key-to-value view; empty for text that is
    // not a JSON object.
    static std::map<std::string, nlohmann::json> CallbackStringToDictionary(const std::string& text);
};

}  // namespace Platform::Attribution

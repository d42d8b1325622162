#include "platform/attribution/AttributionSdk.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/CommandLine.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Trace.h"
#include "platform/attribution/FirstLaunch.h"

namespace Platform::Attribution {

void AttributionSdk::Start(const std::string& devKey, const std::string& appId, bool isDebug) {
    if (!Engine::Trace::Enabled()) return;
    nlohmann::json args = nlohmann::json::array(
        {"<redacted " + std::to_string(devKey.size()) + " chars>", appId, isDebug});
    Engine::Trace::Record("sdk", "Attribution.initSDK", args.dump());
}

AttributionSdk::Result AttributionSdk::FetchConversionData() {
    Result result;
    std::string path = Engine::CommandLine::Get("attribution");
    if (path.empty() && Engine::FileExists(Engine::DataFolder::File(DATA_FILE))) path = Engine::DataFolder::File(DATA_FILE);
    std::string text = ORGANIC;
    if (!path.empty()) {
        auto content = Engine::ReadWholeFile(path);
        if (!content) {
            result.error = "cannot read conversion data " + path;
            return result;
        }
        text = *content;
        auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            result.error = "conversion data is not a JSON object: " + path;
            return result;
        }
        text = parsed.dump();  // the callback text is compact, as the SDK hands it over
    }
    text = FirstLaunch::Mark(text);
    if (Engine::Trace::Enabled()) Engine::Trace::Record("sdk", "Attribution.onConversionDataSuccess", "[" + Engine::Trace::Quote(text) + "]");
    result.success = true;
    result.conversionData = text;
    return result;
}

std::map<std::string, nlohmann::json> AttributionSdk::CallbackStringToDictionary(const std::string& text) {
    std::map<std::string, nlohmann::json> out;
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object())
        for (auto& [key, value] : parsed.items()) out[key] = value;
    return out;
}

}  // namespace Platform::Attribution

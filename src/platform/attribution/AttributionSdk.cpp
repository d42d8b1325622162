/*
 * Start only leaves a trace record, while FetchConversionData does the work: it picks a source,
 * checks that it holds a JSON object, passes the text through FirstLaunch::Mark and returns it in
 * a Result. CallbackStringToDictionary then turns such text into a map. Failures are reported
 * through the Result's error, not by exceptions from parsing.
 */
#include "platform/attribution/AttributionSdk.h"

#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "engine/core/RunOptions.h"
#include "engine/core/StoredFile.h"
#include "engine/core/Trace.h"
#include "platform/attribution/FirstLaunch.h"

namespace Platform::Attribution {

void AttributionSdk::Start(const std::string& devKey, const std::string& appId, bool isDebug) {
    if (!Engine::Trace::Enabled()) return;
    // A four-character key is traced as "<redacted 4 chars>", so the key itself stays out of the
    // trace.
    nlohmann::json args = nlohmann::json::array(
        {"<redacted " + std::to_string(devKey.size()) + " chars>", appId, isDebug});
    Engine::Trace::Record("sdk", "Attribution.initSDK", args.dump());
}

AttributionSdk::Result AttributionSdk::FetchConversionData() {
    Result result;
    // A file named on the command line is the user's own; the data folder's is a stored file.
    const std::string given = Engine::Shared<Engine::RunOptions>().Get("attribution");
    const std::string path = given.empty() ? Engine::DataFolder::File(DATA_FILE) : given;
    const Engine::FileRead content =
        given.empty() ? Engine::ReadStoredFile(path, MAX_DATA_BYTES) : Engine::ReadRegularFile(path, MAX_DATA_BYTES);
    std::string text = ORGANIC;
    // A missing file in the data folder is normal and keeps the organic text, but a missing file
    // named by the option is an error.
    if (content.exists() || !given.empty()) {
        if (!content.ok()) {
            result.error = "cannot read conversion data: " + (content.exists() ? content.error : path + " does not exist");
            return result;
        }
        text = content.text;
        auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            result.error = "conversion data is not a JSON object: " + path;
            return result;
        }
        text = parsed.dump();  // the callback text is compact, as the SDK hands it over
    }
    // Marking comes after the error returns, so a failed fetch never reaches it, while the organic
    // default does.
    text = FirstLaunch::Mark(text);
    if (Engine::Trace::Enabled()) Engine::Trace::Record("sdk", "Attribution.onConversionDataSuccess", "[" + Engine::Trace::Quote(text) + "]");
    result.success = true;
    result.conversionData = text;
    return result;
}

// Only top-level members become keys; nested objects stay whole as JSON values.
std::map<std::string, nlohmann::json> AttributionSdk::CallbackStringToDictionary(const std::string& text) {
    std::map<std::string, nlohmann::json> out;
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object())
        for (auto& [key, value] : parsed.items()) out[key] = value;
    return out;
}

}  // namespace Platform::Attribution

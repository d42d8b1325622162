/*
 * Reads the ad network's settings from JSON over built-in defaults. LoadForRun() picks the file
 * and hands its text to Parse(), whose helpers check one member at a time and throw BadMember at
 * the first bad one. Settings are taken whole or not at all: one bad member leaves the defaults in
 * force.
 */
#include "platform/ads/AdNetworkSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/StoredFile.h"

namespace Platform::Ads {

namespace {

using nlohmann::json;

// Carries the text of the error; thrown by the helpers and caught in Parse(), so it does not leave
// this code.
struct BadMember : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing member leaves `out` at its default, so a file needs to name only what it changes.
template <class T>
void Read(const json& j, const char* member, T& out, const std::string& where) {
    auto it = j.find(member);
    if (it == j.end()) return;
    try {
        out = it->template get<T>();
    } catch (const json::exception&) {
        throw BadMember(where + member + " has the wrong type");
    }
}

void ReadSeconds(const json& j, const char* member, float& out, const std::string& where) {
    Read(j, member, out, where);
    // Written as a negated comparison so that a NaN, which compares false with everything, is
    // refused too.
    if (!(out >= 0)) throw BadMember(where + member + " must be 0 or more");
}

void ReadFormat(const json& j, const char* member, AdFormatSettings& out) {
    auto it = j.find(member);
    if (it == j.end()) return;
    // Puts the format in front of the member, as in "rewarded.fillRate must be between 0 and 1".
    const std::string where = std::string(member) + ".";
    if (!it->is_object()) throw BadMember(std::string(member) + " must be an object");
    ReadSeconds(*it, "loadLatencySeconds", out.loadLatencySeconds, where);
    Read(*it, "fillRate", out.fillRate, where);
    if (!(out.fillRate >= 0 && out.fillRate <= 1)) throw BadMember(where + "fillRate must be between 0 and 1");
    Read(*it, "loadErrorCodes", out.loadErrorCodes, where);
    // The ad network picks a code from this list for each failed load, so it needs at least one.
    if (out.loadErrorCodes.empty()) throw BadMember(where + "loadErrorCodes must not be empty");
    Read(*it, "displayErrorCode", out.displayErrorCode, where);
    Read(*it, "revenue", out.revenue, where);
    if (!(out.revenue >= 0)) throw BadMember(where + "revenue must be 0 or more");
    Read(*it, "withAdInfo", out.withAdInfo, where);
    ReadSeconds(*it, "durationSeconds", out.durationSeconds, where);
    Read(*it, "networkName", out.networkName, where);
}

}  // namespace

bool AdNetworkSettings::Parse(const std::string& text, AdNetworkSettings& out, std::string& error) {
    // With exceptions switched off, broken text gives a discarded value, which is tested next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    AdNetworkSettings parsed;
    try {
        ReadSeconds(doc, "initLatencySeconds", parsed.initLatencySeconds, "");
        Read(doc, "waitForCloseButton", parsed.waitForCloseButton, "");
        Read(doc, "rewardLabel", parsed.rewardLabel, "");
        Read(doc, "rewardAmount", parsed.rewardAmount, "");
        ReadFormat(doc, "interstitial", parsed.interstitial);
        ReadFormat(doc, "rewarded", parsed.rewarded);
    } catch (const BadMember& e) {
        error = e.what();
        return false;
    }
    // Reached only when each check passed; until then `out` is untouched.
    out = std::move(parsed);
    return true;
}

AdNetworkSettings AdNetworkSettings::LoadForRun() {
    AdNetworkSettings settings;
    // A file named on the command line is the user's own; the data folder's is a stored file.
    const std::string given = Engine::Shared<Engine::RunOptions>().Get("ads");
    const std::string path = given.empty() ? Engine::DataFolder::File(FILE_NAME) : given;
    const Engine::FileRead text =
        given.empty() ? Engine::ReadStoredFile(path, MAX_FILE_BYTES) : Engine::ReadRegularFile(path, MAX_FILE_BYTES);
    // Having no file in the data folder is normal and stays silent, whereas a missing file named
    // on the command line is reported below.
    if (given.empty() && !text.exists()) return settings;
    std::string error = text.ok() ? "" : text.exists() ? text.error : "it does not exist";
    // When Parse() fails it fills `error` and leaves `settings` at the defaults returned below.
    if (text.ok() && Parse(text.text, settings, error)) return settings;
    Engine::Log::Error("Ad network settings " + path + " ignored: " + error);
    return settings;
}

}  // namespace Platform::Ads

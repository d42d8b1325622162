/*
 * Reads the build's identifiers, keys and host from build_settings.json and lets environment
 * variables replace some of them. Current loads them at first use and keeps the result with the
 * running game; Reload drops it so that the next use loads again. Problem is a separate check,
 * which Load does not call, of the two values that become part of file names.
 */
#include "platform/BuildSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/AssetFolder.h"
#include "engine/core/FileRead.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace Platform {

// The settings as the current game read them: each game reads the file and the environment
// at its first use, so one that changes them (QA, tests) never meets another's.
struct CachedBuildSettings {
    // Empty until the first Current() and again after Reload().
    std::optional<BuildSettings> settings;
};

namespace {

void Override(std::string& member, const char* variable) {
    // A variable that is set but empty still replaces the value, which allows a host from the file
    // to be switched off for one run.
    if (const char* value = std::getenv(variable)) member = value;
}

}  // namespace

std::string BuildSettings::AssetsDir() { return Engine::AssetFolder::Path(); }

BuildSettings BuildSettings::Load(const std::string& path) {
    BuildSettings s;
    const Engine::FileRead text = Engine::ReadRegularFile(path, MAX_FILE_BYTES);
    // Neither a missing nor a broken file stops the load: the members keep their defaults and the
    // overrides below still apply.
    if (!text.ok()) {
        Engine::Log::Error(text.exists() ? "Build settings cannot be read: " + text.error : "Build settings not found: " + path);
    } else {
        try {
            auto j = nlohmann::json::parse(text.text);
            auto read = [&j](const char* name, std::string& out) {
                auto it = j.find(name);
                // A missing member or one that is not a string keeps its default without a
                // message.
                if (it != j.end() && it->is_string()) out = it->get<std::string>();
            };
            read("gameId", s.gameId);
            read("appToken", s.appToken);
            read("configHost", s.configHost);
            read("appVersion", s.appVersion);
            read("adSdkKey", s.adSdkKey);
            read("interstitialAdUnitId", s.interstitialAdUnitId);
            read("rewardedAdUnitId", s.rewardedAdUnitId);
            read("bannerAdUnitId", s.bannerAdUnitId);
            read("attributionDevKey", s.attributionDevKey);
            read("attributionAppId", s.attributionAppId);
        } catch (const std::exception& e) {
            // The message of a parse error carries no content of the file, so no secret.
            Engine::Log::Error("Build settings are invalid (" + path + "): " + e.what());
        }
    }
    // Comes after the file so that the environment wins. The slashes are trimmed last, so a host
    // from either source ends up alike: "host//" becomes "host".
    Override(s.gameId, "PUCKMERGE_GAME_ID");
    Override(s.appToken, "PUCKMERGE_APP_TOKEN");
    Override(s.configHost, "PUCKMERGE_CONFIG_HOST");
    while (!s.configHost.empty() && s.configHost.back() == '/') s.configHost.pop_back();
    return s;
}

std::string BuildSettings::Problem() const {
    constexpr size_t MAX_NAME_PART = 64;
    auto check = [&](const std::string& text, const char* what, const char* shape, auto allowed) -> std::string {
        // The length is in bytes, and an empty text passes. The cast matters because the character
        // tests are undefined for negative char values.
        const bool ok = text.size() <= MAX_NAME_PART && std::all_of(text.begin(), text.end(), [&](char c) {
                            return allowed(static_cast<unsigned char>(c));
                        });
        if (ok) return "";
        std::string shown;
        // Cuts the text and masks control characters so that a bad value cannot garble the
        // message: a name of 70 bytes shows its first 64, followed by "...".
        for (const char c : text.substr(0, MAX_NAME_PART))
            shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
        return std::string("The ") + what + " '" + shown + (text.size() > MAX_NAME_PART ? "...'" : "'") + " is not " +
               shape + " of at most " + std::to_string(MAX_NAME_PART) + " characters; it names files in the data folder";
    };
    // The first problem found is returned, so the version is checked once the game identifier is
    // in order.
    if (std::string p = check(gameId, "game identifier (build_settings.json or PUCKMERGE_GAME_ID)", "hexadecimal",
                              [](unsigned char c) { return std::isxdigit(c) != 0; });
        !p.empty())
        return p;
    // Neither check admits a slash or backslash, so names that pass cannot lead into another
    // folder.
    return check(appVersion, "application version (build_settings.json)", "letters, digits and .-_+",
                 [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '+'; });
}

const BuildSettings& BuildSettings::Current() {
    auto& cached = Engine::Shared<CachedBuildSettings>().settings;
    // The result is kept even when the file was missing, so the error is logged once and not at
    // each call. The reference ends with Reload(); copy the settings to hold them longer.
    if (!cached) cached = Load(AssetsDir() + "/build_settings.json");
    return *cached;
}

void BuildSettings::Reload() {
    // Without a game there is nothing read yet: the next game reads them afresh anyway.
    if (!Engine::Context::HasCurrent()) return;
    // Does nothing when this game has not read its settings yet.
    if (auto* cached = Engine::Context::Current().Find<CachedBuildSettings>()) cached->settings.reset();
}

}  // namespace Platform

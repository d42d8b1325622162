#include "platform/BuildSettings.h"

#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/AssetFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace Platform {

namespace {

// The settings as the current game read them: each game reads the file and the environment
// at its first use, so one that changes them (QA, tests) never meets another's.
struct CachedBuildSettings {
    std::optional<BuildSettings> settings;
};

void Override(std::string& member, const char* variable) {
    if (const char* value = std::getenv(variable)) member = value;
}

}  // namespace

std::string BuildSettings::AssetsDir() { return Engine::AssetFolder::Path(); }

BuildSettings BuildSettings::Load(const std::string& path) {
    BuildSettings s;
    auto text = Engine::ReadWholeFile(path);
    if (!text) {
        Engine::Log::Error("Build settings not found: " + path);
    } else {
        try {
            auto j = nlohmann::json::parse(*text);
            auto read = [&j](const char* name, std::string& out) {
                auto it = j.find(name);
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
    Override(s.gameId, "PUCKMERGE_GAME_ID");
    Override(s.appToken, "PUCKMERGE_APP_TOKEN");
    Override(s.configHost, "PUCKMERGE_CONFIG_HOST");
    while (!s.configHost.empty() && s.configHost.back() == '/') s.configHost.pop_back();
    return s;
}

const BuildSettings& BuildSettings::Current() {
    auto& cached = Engine::Shared<CachedBuildSettings>().settings;
    if (!cached) cached = Load(AssetsDir() + "/build_settings.json");
    return *cached;
}

void BuildSettings::Reload() {
    // Without a game there is nothing read yet: the next game reads them afresh anyway.
    if (!Engine::Context::HasCurrent()) return;
    if (auto* cached = Engine::Context::Current().Find<CachedBuildSettings>()) cached->settings.reset();
}

}  // namespace Platform

#pragma once
// Values the shipping team sets per build: identifiers, keys and the configuration host. Read
// once per game from "build_settings.json" in the assets folder; the environment may override
// the game identifier, the app token and the configuration host for QA and tests.
//
// The app token is a credential: never log, trace or store it.
#include <string>

namespace Platform {

// The per-game slot Current() reads: the settings as this game read them.
struct CachedBuildSettings;

struct BuildSettings {
    static constexpr size_t MAX_FILE_BYTES = 1u << 20;  // a dozen members

    std::string gameId;               // 32 lowercase hexadecimal digits
    std::string appToken;             // bearer credential of the configuration request
    std::string configHost;           // base URL, e.g. "https://config.example.net"; empty = offline
    std::string appVersion;           // the application's version text
    std::string adSdkKey;             // ad mediation SDK key
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string attributionDevKey;    // install-attribution SDK developer key
    std::string attributionAppId;     // install-attribution SDK application identifier

    // The settings of the current game (loaded at its first use).
    static const BuildSettings& Current();
    // Makes the current game read the file and the environment again at the next use (tests
    // change the environment); without a current game there is nothing to forget.
    static void Reload();

    // The assets folder (see engine/core/AssetFolder.h).
    static std::string AssetsDir();

    // Empty when every text that becomes part of a file name (the configuration cache is
    // "GameConfig_<gameId>_<appVersion>") has its shape: the game identifier hexadecimal, the
    // version letters, digits and ".-_+", each at most 64 characters. Else one line naming it.
    std::string Problem() const;

    // Reads `path` and applies the environment overrides. A missing or broken file logs an
    // error and leaves the members it could not read empty.
    static BuildSettings Load(const std::string& path);
};

}  // namespace Platform

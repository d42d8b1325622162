#pragma once
// The remote configuration document and its records.
#include <string>
#include <vector>

#include "kit/RemoteGameConfig.h"

namespace VelmoraSpace {

struct VelmoraGameSettings {
    std::string facebook_id, facebook_name, ga_key, ga_secret, admob_id;
};

struct VelmoraGameInternals {
    bool gdpr_enabled = false;
    bool banner_enabled = true;
    bool interstitial_enabled = true;
    bool rewarded_enabled = true;
};

struct VelmoraAdsConfig {
    bool test_ads = false;
};

struct VelmoraAdsInternals {
    std::string banner_id, interstitial_id, rewarded_id;
};

// One text key with its text per language column.
struct LocalizationData {
    std::string code, ar, de, en, fr, hi, it, jp, ko, pt, ru, sp, tr, zh;
};

struct VelmoraRemoteJSONConfig {
    RemoteGameConfig game_config;
    VelmoraGameSettings game_settings;
    VelmoraGameInternals internals;
    VelmoraAdsConfig ad_config;
    VelmoraAdsInternals ad_internals;
    std::vector<LocalizationData> localization;
    std::string version;

    // The version travels in every kit event, analytics row and the preferences: a longer one
    // keeps its default (the application's own version is then reported).
    static constexpr size_t MAX_VERSION_CHARACTERS = 64;

    // Throws std::runtime_error with the reason when `text` is not a JSON object. A member of the
    // wrong type keeps its default alone and is described in `problems` ("game_config.adConfig.
    // skipAfterAppStart must be a whole number ..."), one entry per member.
    static VelmoraRemoteJSONConfig Parse(const std::string& text, std::vector<std::string>* problems = nullptr);
};

}  // namespace VelmoraSpace

#pragma once
// The game's part of the remote configuration: ad pacing and the impression log's milestones.
// The kit keeps the current record in Velmora::Current().remoteConfig; the game reads it through
// Services::Config::ConfigService::Config() each time it needs a value, so a document that
// arrives later applies from then on.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct AdConfig {
    int32_t skipAfterAppStart = 30;         // seconds without interstitials after start
    int32_t skipAfterAnyInterstitial = 35;  // seconds after the last completed interstitial
    int32_t skipAfterAnyRewarded = 45;      // seconds after the last granted reward
    int32_t impressionMaxTrackingDays = 7;
    std::vector<std::string> impressionEvents = {
        "imp_d1_2",  "imp_d1_5",  "imp_d1_10", "imp_d1_20", "imp_d1_30", "imp_d2_10",
        "imp_d3_10", "imp_d2_20", "imp_d3_20", "imp_d5_50", "imp_d7_50", "ltv_d1_15"};
};

struct RemoteGameConfig {
    AdConfig adConfig;
};

// Members the document lacks keep their defaults; unknown members are ignored. A member of the
// wrong type keeps its default and is named (after `prefix`) in `problems`.
void ReadRecord(const nlohmann::json& j, AdConfig& out, std::vector<std::string>& problems, const std::string& prefix);
void ReadRecord(const nlohmann::json& j, RemoteGameConfig& out, std::vector<std::string>& problems,
                const std::string& prefix);

/*
 * Copies a remote document's adConfig over a RemoteGameConfig that already holds its defaults. The
 * outer reader finds the nested record, and the inner one reads its members one by one.
 */
#include "kit/RemoteGameConfig.h"

#include "kit/JsonMember.h"

void ReadRecord(const nlohmann::json& j, AdConfig& out, KitJson::Problems& problems, const std::string& prefix) {
    KitJson::Read(j, "skipAfterAppStart", out.skipAfterAppStart, problems, prefix);
    KitJson::Read(j, "skipAfterAnyInterstitial", out.skipAfterAnyInterstitial, problems, prefix);
    KitJson::Read(j, "skipAfterAnyRewarded", out.skipAfterAnyRewarded, problems, prefix);
    KitJson::Read(j, "impressionMaxTrackingDays", out.impressionMaxTrackingDays, problems, prefix);
    KitJson::Read(j, "impressionEvents", out.impressionEvents, problems, prefix);
}

void ReadRecord(const nlohmann::json& j, RemoteGameConfig& out, KitJson::Problems& problems, const std::string& prefix) {
    // With the prefix "game_config." a mistyped member is reported as
    // "game_config.adConfig.skipAfterAppStart".
    if (auto* ad = KitJson::Record(j, "adConfig", problems, prefix)) ReadRecord(*ad, out.adConfig, problems, prefix + "adConfig.");
}

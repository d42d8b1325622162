#include "kit/RemoteGameConfig.h"

#include "kit/JsonMember.h"

void ReadRecord(const nlohmann::json& j, AdConfig& out) {
    KitJson::Read(j, "skipAfterAppStart", out.skipAfterAppStart);
    KitJson::Read(j, "skipAfterAnyInterstitial", out.skipAfterAnyInterstitial);
    KitJson::Read(j, "skipAfterAnyRewarded", out.skipAfterAnyRewarded);
    KitJson::Read(j, "impressionMaxTrackingDays", out.impressionMaxTrackingDays);
    KitJson::Read(j, "impressionEvents", out.impressionEvents);
}

void ReadRecord(const nlohmann::json& j, RemoteGameConfig& out) {
    if (auto* ad = KitJson::Member(j, "adConfig")) ReadRecord(*ad, out.adConfig);
}

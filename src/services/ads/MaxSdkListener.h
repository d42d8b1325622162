#pragma once
// Turns the SDK's ad-displayed notifications into stored impressions (with the revenue the SDK
// reports) and "ad_impression" analytics events.
#include <string>

namespace Platform::Ads {
struct AdInfo;
}

namespace Services::Ads {

class MaxSdkListener {
public:
    // Opens the game's impression log and connects to both displayed notifications, for the
    // rest of the game.
    static void Init();
    static void OnMaxInterstitialDisplayedEvent(const std::string& adUnitId, const Platform::Ads::AdInfo* adInfo);
    static void OnMaxRewardedAdDisplayedEvent(const std::string& adUnitId, const Platform::Ads::AdInfo* adInfo);
    static void LogAdImpressionEvent(const Platform::Ads::AdInfo* adInfo);
};

}  // namespace Services::Ads

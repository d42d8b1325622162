#pragma once
// The ads facade that game screens call. It owns the interstitial pacing rule (on the
// real-time clock, with the numbers of the current remote AdConfig; each game keeps its own
// history) and hands showing to the game's adapter. Every call returns at once; outcomes arrive through the callbacks:
//  - the interstitial action runs exactly once: at once when pacing says no or no ad is
//    ready, else when the shown ad closes or fails to display;
//  - the rewarded action is answered exactly once: false when no ad can be shown, showing
//    fails or the ad is closed before its reward, true when the reward is granted.
#include <functional>
#include <string>

#include "services/ads/AdsConstants.h"

namespace Services::Ads {

// The per-game slot the pacing reads: real-time clock readings, 0 = none since the game started.
struct AdPacing;

class AdsService {
public:
    static void ShowInterstitialAd(const std::string& placementId, std::function<void()> action);
    static void ShowRewardedAd(const std::string& placementId, std::function<void(bool)> action);
    static bool IsRewardedAdReady(const std::string& rewardedAdId);
    static void ShowBanner();
    static void HideBanner();

private:
    static bool CanShowInterstitial();
    static void RegisterInterstitial();
    static void RegisterRewarded(bool result);
};

}  // namespace Services::Ads

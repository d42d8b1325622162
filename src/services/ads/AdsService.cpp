/*
 * Paces interstitials and wraps the callers' callbacks before handing show requests to
 * ApplovinMax. The wrappers write the time of the finished ad into the game's shared AdPacing, and
 * CanShowInterstitial reads it back before the next interstitial. Rewarded ads skip that check,
 * yet a granted reward holds back later interstitials.
 */
#include "services/ads/AdsService.h"

#include "engine/core/Context.h"
#include "engine/core/Time.h"
#include "services/ads/ApplovinMax.h"
#include "services/analytics/AnalyticsService.h"
#include "services/config/ConfigService.h"

namespace Services::Ads {

struct AdPacing {
    float lastInterstitialPerformedAt = 0;
    float lastRewardedPerformedAt = 0;
};

// Reads the configuration at every check so that a document that arrives later applies.
bool AdsService::CanShowInterstitial() {
    const float t = Engine::Time::realtimeSinceStartup();
    const AdConfig& config = Config::ConfigService::Config().adConfig;
    const AdPacing& pacing = Engine::Shared<AdPacing>();
    if (t < static_cast<float>(config.skipAfterAppStart)) return false;
    // A reading of 0 means no such ad yet, so the window applies only after one. With a last
    // reading of 100 and a skip of 60, t = 159 is refused and t = 160 passes.
    if (pacing.lastInterstitialPerformedAt > 0 &&
        t - pacing.lastInterstitialPerformedAt < static_cast<float>(config.skipAfterAnyInterstitial))
        return false;
    if (pacing.lastRewardedPerformedAt > 0 &&
        t - pacing.lastRewardedPerformedAt < static_cast<float>(config.skipAfterAnyRewarded))
        return false;
    return true;
}

// Called from the completion callback, so the window runs from the end of the ad, not from the
// request.
void AdsService::RegisterInterstitial() {
    Engine::Shared<AdPacing>().lastInterstitialPerformedAt = Engine::Time::realtimeSinceStartup();
}

void AdsService::RegisterRewarded(bool result) {
    // An unrewarded attempt leaves the earlier reading as it was.
    if (result) Engine::Shared<AdPacing>().lastRewardedPerformedAt = Engine::Time::realtimeSinceStartup();
}

void AdsService::ShowInterstitialAd(const std::string& placementId, std::function<void()> action) {
    if (!CanShowInterstitial()) {
        // A refusal still runs the action, without touching the pacing history.
        if (action) action();
        return;
    }
    // The adapter also runs this at once when it has no ad ready, which starts a new window.
    ApplovinMax::ShowInterstitial(placementId, [action = std::move(action)] {
        RegisterInterstitial();
        if (action) action();
    });
}

void AdsService::ShowRewardedAd(const std::string& placementId, std::function<void(bool)> action) {
    ApplovinMax::ShowRewardedAd(placementId, [placementId, action = std::move(action)](bool result) {
        RegisterRewarded(result);
        Analytics::AnalyticsService::Current().TrackRewardedCompleted(placementId);
        if (action) action(result);
    });
}

bool AdsService::IsRewardedAdReady(const std::string& rewardedAdId) { return ApplovinMax::IsRewardedAdReady(rewardedAdId); }
void AdsService::ShowBanner() { ApplovinMax::ShowBanner(); }
void AdsService::HideBanner() { ApplovinMax::HideBanner(); }

}  // namespace Services::Ads

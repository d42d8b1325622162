#pragma once
// Our stand-in for the ad mediation SDK: interstitial, rewarded and banner units keyed by ad
// unit identifier. Loads answer after a configurable latency with a fill drawn from the run's
// generator; a shown ad reports its display with revenue, runs for its duration on the
// real-time clock and closes (a rewarded ad grants its reward first). Scripted outcomes
// ("watched", "closed_early", "failed") decide how the next ad that opens ends. All
// notifications (AdNetworkEvents.h) arrive on the main thread from the network's frame driver.
#include <string>

#include "engine/core/Color.h"
#include "platform/ads/AdInfo.h"
#include "platform/ads/AdNetworkSettings.h"

namespace Platform::Ads {

enum class BannerPosition { TopCenter, BottomCenter };

struct BannerState {
    bool created = false;
    bool visible = false;
    BannerPosition position = BannerPosition::BottomCenter;
    Engine::Color background{0, 0, 0, 0};
};

class AdNetwork {
public:
    // --- SDK start
    static void SetSdkKey(const std::string& key);
    static void InitializeSdk();
    static bool IsInitialized();

    // --- interstitial and rewarded
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement);
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement);

    // --- banner
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void UpdateBannerPosition(const std::string& adUnitId, BannerPosition position);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static BannerState Banner(const std::string& adUnitId);

    // --- behaviour (tests and QA). Settings apply to loads and shows requested afterwards.
    static void Configure(const AdNetworkSettings& settings);
    static const AdNetworkSettings& Settings();
    // How the next ad that opens ends ("watched", "closed_early", "failed"), after those queued
    // before it; an ad with none queued is watched. Scripts and tests queue them.
    static void QueueAdOutcome(const std::string& outcome);
    // Recent calls the network was asked, "Name(args)" oldest first, for assertions: at least the
    // last REQUESTS_KEPT, never more than twice that.
    static constexpr size_t REQUESTS_KEPT = 1000;
    static const std::vector<std::string>& Requests();
};

}  // namespace Platform::Ads

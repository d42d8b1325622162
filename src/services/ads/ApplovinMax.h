#pragma once
// The one component that talks to the ad mediation SDK. The first adapter of a game to start
// initializes the SDK, keeps one interstitial and one rewarded ad loaded (reloading after a
// failure with a back-off of 2, 4 ... 64 s), shows them for the ads facade and survives scene
// loads; a later copy destroys its own object. The banner is created hidden.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Routine.h"

namespace Platform::Ads {
struct AdInfo;
}

namespace Services::Ads {

class ApplovinMax : public Engine::Component {
public:
    struct AdUnitID {
        std::string android;  // the identifier handed to the SDK
        std::string iOS;
        std::string placement;  // a label
        AdUnitID(std::string placement_, std::string android_, std::string iOS_)
            : android(std::move(android_)), iOS(std::move(iOS_)), placement(std::move(placement_)) {}
        const std::string& GetAdUnit() const { return android; }
    };

    static constexpr int MAX_BACKOFF_EXPONENT = 6;  // 64 s

    // The mediation SDK key, a build setting.
    static const std::string& MaxSdkKey();
    // The game's adapter (the first one started), or null.
    static ApplovinMax* Of(Engine::Context& context);

    AdUnitID BannerAdUnitId;
    AdUnitID InterstitialAdUnitId;
    AdUnitID RewardedAdUnitId;
    int32_t interstitialRetryAttempt = 0;
    std::function<void()> onInterstitialShownCallback;
    std::function<void(bool)> onRewardedCloseCallback;
    int32_t rewardedRetryAttempt = 0;
    Engine::InvokeId rewardedRetryCall;  // the pending reload after a failure
    std::string interstitialShownPlacement;  // of the ad on screen, for its "int_shown"
    std::string rewardedShownPlacement;      // of the ad on screen, for its "rew_shown"

    ApplovinMax();

    // --- used by the ads facade and the impression listener; they act on the current game's adapter
    static void ShowInterstitial(const std::string& placementId, std::function<void()> onDismissCallback);
    static bool IsInterstitialReady();
    static void ShowRewardedAd(const std::string& placementId, std::function<void(bool)> onCloseCallback);
    static bool IsRewardedAdReady(const std::string& placementId);
    static void ShowBanner();
    static void HideBanner();
    static std::optional<AdUnitID> GetInterstitialUnit(const std::string& placement);
    static std::optional<AdUnitID> GetRewardedUnit(const std::string& placement);
    static void StartAdCoroutine(Engine::Routine routine);

    // The seconds before the reload after `failures` consecutive load failures.
    static float BackoffDelay(int32_t failures);

    void Start() override;
    void OnDestroy() override;

private:
    static ApplovinMax* Current();
    void initInternal();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const std::string& label, int amount);

    Engine::Connections _connections;  // to the SDK's notifications
};

}  // namespace Services::Ads

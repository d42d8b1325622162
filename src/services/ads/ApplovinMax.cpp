/*
 * Requests interstitial and rewarded ads from AdNetwork and turns its notifications into the
 * callers' answers. Start claims the game's adapter slot and initializes the SDK; the SDK's
 * initialized signal then connects the handlers, requests the first ads and creates the banner.
 * The static operations look the adapter up in the current context, store the caller's callback in
 * it and ask the network to show. Handlers later take that callback out, so whichever outcome
 * comes first answers, and closing or failing to display requests the next ad.
 */
#include "services/ads/ApplovinMax.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "kit/Velmora.h"
#include "platform/BuildSettings.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdNetworkEvents.h"
#include "services/ads/MaxSdkListener.h"
#include "services/analytics/AnalyticsService.h"

namespace Services::Ads {

using Platform::Ads::AdNetwork;

REGISTER_COMPONENT_AS(ApplovinMax, "ApplovinMax") {}

namespace {

constexpr const char* IOS_UNIT = "REPLACEME";

// The game's one adapter; reads as null once it is removed.
struct TheAdapter {
    Engine::Ref<ApplovinMax> adapter;
};

}  // namespace

const std::string& ApplovinMax::MaxSdkKey() { return Platform::BuildSettings::Current().adSdkKey; }

ApplovinMax* ApplovinMax::Of(Engine::Context& context) { return context.Get<TheAdapter>().adapter.get(); }
ApplovinMax* ApplovinMax::Current() { return Of(Engine::Context::Current()); }

// The unit identifiers are copied at construction, so a later change of the build settings does
// not reach an existing adapter.
ApplovinMax::ApplovinMax()
    : BannerAdUnitId("DefaultBanner", Platform::BuildSettings::Current().bannerAdUnitId, IOS_UNIT),
      InterstitialAdUnitId("DefaultInterstitial", Platform::BuildSettings::Current().interstitialAdUnitId, IOS_UNIT),
      RewardedAdUnitId("DefaultRewarded", Platform::BuildSettings::Current().rewardedAdUnitId, IOS_UNIT) {}

// Doubles the wait per failure up to the cap: 1 failure gives 2 s, 3 give 8 s, 6 give 64 s, and 7
// still give 64 s.
float ApplovinMax::BackoffDelay(int32_t failures) {
    return static_cast<float>(std::pow(2.0, std::min(MAX_BACKOFF_EXPONENT, failures)));
}

void ApplovinMax::Start() {
    Engine::Ref<ApplovinMax>& adapter = context().Get<TheAdapter>().adapter;
    // Once the earlier adapter is gone the slot is free for a new one. A duplicate leaves here,
    // before it connects or initializes anything.
    if (adapter) {
        Engine::Destroy(gameObject());
        return;
    }
    // Connected before InitializeSdk, so that a signal raised during that call is not missed.
    _connections += context().Get<Platform::Ads::AdNetworkEvents>().OnSdkInitialized.Connect([this] { initInternal(); });
    AdNetwork::SetSdkKey(MaxSdkKey());
    AdNetwork::InitializeSdk();
    MaxSdkListener::Init();
    adapter = this;
    context().runtime().DontDestroyOnLoad(gameObject());
}

// The handlers capture a bare this pointer; left connected, they would be called on a destroyed
// component.
void ApplovinMax::OnDestroy() { _connections.Clear(); }

// Meant to run once per adapter: a second run would connect the handlers again, and each
// notification would be handled twice.
void ApplovinMax::initInternal() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

void ApplovinMax::InitializeInterstitialAds() {
    auto& events = context().Get<Platform::Ads::AdNetworkEvents>().Interstitial;
    _connections += events.OnAdLoaded.Connect([this](const std::string& unit) { OnInterstitialLoadedEvent(unit); });
    _connections +=
        events.OnAdLoadFailed.Connect([this](const std::string& unit, int code) { OnInterstitialFailedEvent(unit, code); });
    _connections += events.OnAdDisplayFailed.Connect(
        [this](const std::string& unit, int code) { InterstitialFailedToDisplayEvent(unit, code); });
    _connections += events.OnAdHidden.Connect([this](const std::string& unit) { OnInterstitialDismissedEvent(unit); });
    // Requested last, so that the handlers are in place when the result arrives.
    LoadInterstitial();
}

void ApplovinMax::InitializeRewardedAds() {
    auto& events = context().Get<Platform::Ads::AdNetworkEvents>().Rewarded;
    _connections += events.OnAdLoaded.Connect([this](const std::string& unit) { OnRewardedAdLoadedEvent(unit); });
    _connections +=
        events.OnAdLoadFailed.Connect([this](const std::string& unit, int code) { OnRewardedAdFailedEvent(unit, code); });
    _connections += events.OnAdDisplayFailed.Connect(
        [this](const std::string& unit, int code) { OnRewardedAdFailedToDisplayEvent(unit, code); });
    _connections += events.OnAdDisplayed.Connect(
        [this](const std::string& unit, const Platform::Ads::AdInfo*) { OnRewardedAdDisplayedEvent(unit); });
    _connections += events.OnAdClicked.Connect([this](const std::string& unit) { OnRewardedAdClickedEvent(unit); });
    _connections += events.OnAdHidden.Connect([this](const std::string& unit) { OnRewardedAdDismissedEvent(unit); });
    _connections += events.OnAdReceivedReward.Connect(
        [this](const std::string& unit, const std::string& label, int amount) {
            OnRewardedAdReceivedRewardEvent(unit, label, amount);
        });
    LoadRewardedAd();
}

void ApplovinMax::InitializeBannerAds() {
    AdNetwork::CreateBanner(BannerAdUnitId.GetAdUnit(), Platform::Ads::BannerPosition::BottomCenter);
    // Zero alpha keeps the area behind the banner transparent.
    AdNetwork::SetBannerBackgroundColor(BannerAdUnitId.GetAdUnit(), Engine::Color{0, 0, 0, 0});
}

void ApplovinMax::LoadInterstitial() { AdNetwork::LoadInterstitial(InterstitialAdUnitId.GetAdUnit()); }
void ApplovinMax::LoadRewardedAd() { AdNetwork::LoadRewardedAd(RewardedAdUnitId.GetAdUnit()); }

// --- interstitial notifications

void ApplovinMax::OnInterstitialLoadedEvent(const std::string&) { interstitialRetryAttempt = 0; }

void ApplovinMax::OnInterstitialFailedEvent(const std::string&, int errorCode) {
    // Counted before the delay is computed, so the first failure waits 2 s and not 1 s. A
    // successful load sets the count back to 0.
    ++interstitialRetryAttempt;
    Invoke([this] { LoadInterstitial(); }, BackoffDelay(interstitialRetryAttempt));
    Engine::Log::Info("Interstitial failed to load with error code: " + std::to_string(errorCode));
}

// The request completes here as if no ad had been ready: a kept completion would leave the
// player's "continue" without an answer.
void ApplovinMax::InterstitialFailedToDisplayEvent(const std::string&, int errorCode) {
    Engine::Log::Info("Interstitial failed to display with error code: " + std::to_string(errorCode));
    LoadInterstitial();
    auto callback = std::exchange(onInterstitialShownCallback, nullptr);
    if (callback) callback();
}

void ApplovinMax::OnInterstitialDismissedEvent(const std::string&) {
    Engine::Log::Info("Interstitial dismissed");
    // Sent before the callback runs, because a show requested there overwrites
    // interstitialShownPlacement.
    Velmora::SendEvent("int_shown", interstitialShownPlacement);
    LoadInterstitial();
    // Taken before it runs, so that a show it requests keeps its own callback.
    auto callback = std::exchange(onInterstitialShownCallback, nullptr);
    if (callback) callback();
}

// --- rewarded notifications

void ApplovinMax::OnRewardedAdLoadedEvent(const std::string&) { rewardedRetryAttempt = 0; }

void ApplovinMax::OnRewardedAdFailedEvent(const std::string&, int) {
    ++rewardedRetryAttempt;
    // The rewarded count is separate, so failed interstitial loads do not lengthen this delay.
    rewardedRetryCall = Invoke([this] { LoadRewardedAd(); }, BackoffDelay(rewardedRetryAttempt));
}

// The caller gets false and no "rew_shown" goes out; only a close sends that event.
void ApplovinMax::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    LoadRewardedAd();
    auto callback = std::exchange(onRewardedCloseCallback, nullptr);
    if (callback) callback(false);
}

// Displaying or clicking decides nothing: a reward, a close or a failed display answers the
// request.
void ApplovinMax::OnRewardedAdDisplayedEvent(const std::string&) {}
void ApplovinMax::OnRewardedAdClickedEvent(const std::string&) {}

// A close before the reward answers false: the reward, when earned, has answered already.
void ApplovinMax::OnRewardedAdDismissedEvent(const std::string&) {
    Velmora::SendEvent("rew_shown", rewardedShownPlacement);
    LoadRewardedAd();
    // Empty when the reward came first; the close then only reports and reloads.
    auto callback = std::exchange(onRewardedCloseCallback, nullptr);
    if (callback) callback(false);
}

void ApplovinMax::OnRewardedAdReceivedRewardEvent(const std::string&, const std::string&, int) {
    Engine::Log::Info("Rewarded ad received reward");
    // Taking the callback here keeps the later close from answering false as well. If the close
    // came first, nothing is left to call and its false stands. The reload is left to the close.
    auto callback = std::exchange(onRewardedCloseCallback, nullptr);
    if (callback) callback(true);
}

// --- operations on the current game's adapter

void ApplovinMax::ShowInterstitial(const std::string& placementId, std::function<void()> onDismissCallback) {
    ApplovinMax* adapter = Current();
    // Without an adapter, with an empty unit identifier or with no ad ready, control falls to the
    // last line, where the callback runs before this function returns.
    if (adapter && !adapter->InterstitialAdUnitId.GetAdUnit().empty() &&
        AdNetwork::IsInterstitialReady(adapter->InterstitialAdUnitId.GetAdUnit())) {
        // Stored before the show call, so that a notification raised during it finds the callback.
        adapter->onInterstitialShownCallback = std::move(onDismissCallback);
        AdNetwork::ShowInterstitial(adapter->InterstitialAdUnitId.GetAdUnit(), placementId);
        Analytics::AnalyticsService::Current().TrackInterstitialStarted(placementId);
        adapter->interstitialShownPlacement = placementId;
        return;
    }
    if (onDismissCallback) onDismissCallback();
}

bool ApplovinMax::IsInterstitialReady() {
    ApplovinMax* adapter = Current();
    return adapter && AdNetwork::IsInterstitialReady(adapter->InterstitialAdUnitId.GetAdUnit());
}

void ApplovinMax::ShowRewardedAd(const std::string& placementId, std::function<void(bool)> onCloseCallback) {
    ApplovinMax* adapter = Current();
    if (adapter && !adapter->RewardedAdUnitId.GetAdUnit().empty() &&
        AdNetwork::IsRewardedAdReady(adapter->RewardedAdUnitId.GetAdUnit())) {
        adapter->onRewardedCloseCallback = std::move(onCloseCallback);
        AdNetwork::ShowRewardedAd(adapter->RewardedAdUnitId.GetAdUnit(), placementId);
        // Reached only when the request went to the network, so an unavailable ad is not tracked
        // as started.
        Analytics::AnalyticsService::Current().TrackRewardedStarted(placementId);
        adapter->rewardedShownPlacement = placementId;
        return;
    }
    if (onCloseCallback) onCloseCallback(false);
}

// The argument is ignored: one rewarded unit serves every placement, so the answer is the same for
// each. It is false while the game has no adapter.
bool ApplovinMax::IsRewardedAdReady(const std::string&) {
    ApplovinMax* adapter = Current();
    return adapter && AdNetwork::IsRewardedAdReady(adapter->RewardedAdUnitId.GetAdUnit());
}

void ApplovinMax::ShowBanner() {
    ApplovinMax* adapter = Current();
    if (!adapter) return;
    AdNetwork::UpdateBannerPosition(adapter->BannerAdUnitId.GetAdUnit(), Platform::Ads::BannerPosition::BottomCenter);
    AdNetwork::ShowBanner(adapter->BannerAdUnitId.GetAdUnit());
}

void ApplovinMax::HideBanner() {
    if (ApplovinMax* adapter = Current()) AdNetwork::HideBanner(adapter->BannerAdUnitId.GetAdUnit());
}

// The argument plays no part in the choice. The caller gets a copy, which stays valid after the
// adapter is gone; nullopt means the game has no adapter at the moment.
std::optional<ApplovinMax::AdUnitID> ApplovinMax::GetInterstitialUnit(const std::string&) {
    if (ApplovinMax* adapter = Current()) return adapter->InterstitialAdUnitId;
    return std::nullopt;
}

std::optional<ApplovinMax::AdUnitID> ApplovinMax::GetRewardedUnit(const std::string&) {
    if (ApplovinMax* adapter = Current()) return adapter->RewardedAdUnitId;
    return std::nullopt;
}

// Lets code that is not a component run a routine on the adapter. Without an adapter the routine
// is discarded unstarted.
void ApplovinMax::StartAdCoroutine(Engine::Routine routine) {
    if (ApplovinMax* adapter = Current()) adapter->StartCoroutine(std::move(routine));
}

}  // namespace Services::Ads

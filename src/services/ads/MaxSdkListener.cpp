/*
 * Records displayed interstitial and rewarded ads in two places. Init opens the impression log and
 * connects one static handler per ad kind; both lead to OnDisplayed, which hands a save routine to
 * the current game's adapter and then logs the analytics event. The connections live in state
 * shared by the game, not in the adapter, so they remain when an adapter is destroyed.
 */
#include "services/ads/MaxSdkListener.h"

#include <cmath>

#include "engine/core/Connection.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "platform/ads/AdInfo.h"
#include "platform/ads/AdNetworkEvents.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/ads/ApplovinMax.h"
#include "services/impressions/ImpressionHelper.h"
#include "services/impressions/ImpressionLogService.h"

namespace Services::Ads {

using Game::TrackingModule::Impressions::Impression;
using Game::TrackingModule::Impressions::ImpressionHelper;
using Game::TrackingModule::Impressions::ImpressionLogService;
using Platform::Ads::AdInfo;
using Platform::Ads::AdNetworkEvents;

namespace {

// The listener's connections in one game.
struct ListenerConnections {
    Engine::Connections connections;
};

// The revenue as stored: -1 when the SDK gave no ad information (or no usable number).
float CpmOf(const AdInfo* adInfo) {
    // The revenue is passed on unscaled: 0.02 is stored as 0.02 and 0 stays 0, distinct from the
    // -1 that a null pointer, NaN or infinity gives.
    if (!adInfo || !std::isfinite(adInfo->revenue)) return -1;
    return static_cast<float>(adInfo->revenue);
}

void OnDisplayed(Impression::Type type, const AdInfo* adInfo) {
    // Taken when the notification arrives, so the record carries the display time even if saving
    // ends later. The revenue is likewise read now, and the routine receives a plain number
    // instead of the SDK's pointer.
    const int32_t timestamp = ImpressionHelper::CurrentTimestamp();
    ApplovinMax::StartAdCoroutine(ImpressionLogService::SaveNewImpressionAsync(type, timestamp, CpmOf(adInfo)));
    MaxSdkListener::LogAdImpressionEvent(adInfo);
}

}  // namespace

void MaxSdkListener::Init() {
    // The log is opened before the handlers are connected, so no impression arrives ahead of it.
    ImpressionLogService::Init();
    auto& hub = Engine::Shared<AdNetworkEvents>();
    Engine::Connections& connections = Engine::Shared<ListenerConnections>().connections;
    // An adapter that starts after the game's first one went must not double them.
    connections.Clear();
    // The handlers are static and capture no adapter, which is why they may outlive the one that
    // called Init.
    connections += hub.Interstitial.OnAdDisplayed.Connect(OnMaxInterstitialDisplayedEvent);
    connections += hub.Rewarded.OnAdDisplayed.Connect(OnMaxRewardedAdDisplayedEvent);
}

void MaxSdkListener::OnMaxInterstitialDisplayedEvent(const std::string&, const AdInfo* adInfo) {
    OnDisplayed(Impression::Type::Interstitial, adInfo);
}

void MaxSdkListener::OnMaxRewardedAdDisplayedEvent(const std::string&, const AdInfo* adInfo) {
    OnDisplayed(Impression::Type::Rewarded, adInfo);
}

void MaxSdkListener::LogAdImpressionEvent(const AdInfo* adInfo) {
    if (!adInfo) {
        // Nothing true to report: the impression is stored with -1, analytics gets no invented revenue.
        Engine::Log::Warning("Ad displayed without ad information; no ad_impression event");
        return;
    }
    using Platform::Analytics::AnalyticsSdk;
    // Takes the revenue directly from the ad information, not the -1 fallback that CpmOf supplies
    // for storage.
    AnalyticsSdk::LogEvent("ad_impression", std::vector<Platform::Analytics::Parameter>{
                                                {"ad_platform", std::string("applovinmax")},
                                                {"ad_source", adInfo->networkName},
                                                {"ad_unit_name", adInfo->adUnitIdentifier},
                                                {"ad_format", adInfo->creativeIdentifier},
                                                {"currency", std::string("USD")},
                                                {"value", adInfo->revenue},
                                            });
}

}  // namespace Services::Ads

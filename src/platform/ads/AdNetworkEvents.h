#pragma once
// What the ad network tells the game, one set per game: the SDK start and, per full-screen
// format, the notifications of its units, each with the ad unit identifier first. Reached as
// Engine::Shared<AdNetworkEvents>() (or context().Get<AdNetworkEvents>() in a component).
#include <string>

#include "platform/ads/SdkNotification.h"

namespace Platform::Ads {

struct AdInfo;

struct FullscreenAdEvents {
    SdkNotification<const std::string&> OnAdLoaded;
    SdkNotification<const std::string&, int> OnAdLoadFailed;
    SdkNotification<const std::string&, const AdInfo*> OnAdDisplayed;  // nullptr: no ad information
    SdkNotification<const std::string&, int> OnAdDisplayFailed;
    SdkNotification<const std::string&> OnAdClicked;
    SdkNotification<const std::string&> OnAdHidden;
    SdkNotification<const std::string&, const std::string&, int> OnAdReceivedReward;  // rewarded only
};

struct AdNetworkEvents {
    SdkNotification<> OnSdkInitialized;
    FullscreenAdEvents Interstitial;
    FullscreenAdEvents Rewarded;

    FullscreenAdEvents& Of(bool rewarded) { return rewarded ? Rewarded : Interstitial; }
};

}  // namespace Platform::Ads

#pragma once
// What the ad network tells the game, one set per game: the SDK start and, per full-screen
// format, the notifications of its units, each with the ad unit identifier first. They are the
// engine's events, so they are traced like every other raise. Reached as
// Engine::Shared<AdNetworkEvents>() (or context().Get<AdNetworkEvents>() in a component).
#include <string>

#include "engine/core/Event.h"

namespace Platform::Ads {

struct AdInfo;

struct FullscreenAdEvents {
    explicit FullscreenAdEvents(bool rewarded);

    Engine::Event<const std::string&> OnAdLoaded;
    Engine::Event<const std::string&, int> OnAdLoadFailed;
    Engine::Event<const std::string&, const AdInfo*> OnAdDisplayed;  // nullptr: no ad information
    Engine::Event<const std::string&, int> OnAdDisplayFailed;
    Engine::Event<const std::string&> OnAdClicked;
    Engine::Event<const std::string&> OnAdHidden;
    Engine::Event<const std::string&, const std::string&, int> OnAdReceivedReward;  // rewarded only
};

struct AdNetworkEvents {
    Engine::Event<> OnSdkInitialized{"AdNetwork.OnSdkInitialized"};
    FullscreenAdEvents Interstitial{false};
    FullscreenAdEvents Rewarded{true};

    FullscreenAdEvents& Of(bool rewarded) { return rewarded ? Rewarded : Interstitial; }
};

}  // namespace Platform::Ads

namespace Engine {
// The displayed notification's ad information has no trace form of the engine's own: it is
// written as a JSON object of its fields, null when the SDK gave none. Declared here, beside the
// only event that carries it, so every raise of that event uses it.
template <>
void Trace::RecordEvent<std::string, const Platform::Ads::AdInfo*>(const char* name, const std::string& unit,
                                                                   const Platform::Ads::AdInfo* const& info);
}  // namespace Engine

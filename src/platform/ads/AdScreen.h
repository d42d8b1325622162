#pragma once
// What the window draws while the ad network shows a full-screen ad, and the close button's
// way back. Headless runs never draw it; the ad closes by itself or as the script says.
#include <string>

#include "platform/ads/AdInfo.h"

namespace Engine {
class Context;
}

namespace Platform::Ads {

struct AdScreenState {
    bool showing = false;
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    float secondsLeft = 0;  // countdown until the ad may close without losing its reward
    bool closable = false;  // the close button is shown (countdown over, or an interstitial)
};

class AdScreen {
public:
    // What this game's ad network shows; a component passes its context().
    static AdScreenState Of(Engine::Context& context);
    static AdScreenState Current();
    // The close button was pressed: closes the ad; a rewarded ad closed before its countdown
    // ends grants no reward.
    static void RequestClose();
};

}  // namespace Platform::Ads

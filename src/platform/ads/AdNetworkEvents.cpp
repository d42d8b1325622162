/*
 * Names the events of the two full-screen formats and writes the displayed event to the trace. One
 * constructor serves both formats, its flag choosing between the Rewarded and Interstitial names,
 * so a trace tells them apart. The specialised RecordEvent() turns the unit and its optional ad
 * information into one JSON array.
 */
#include "platform/ads/AdNetworkEvents.h"

#include "platform/ads/AdInfo.h"

namespace Platform::Ads {

// Event names must outlive every raise: they are literals.
FullscreenAdEvents::FullscreenAdEvents(bool rewarded)
    : OnAdLoaded(rewarded ? "AdNetwork.Rewarded.OnAdLoaded" : "AdNetwork.Interstitial.OnAdLoaded"),
      OnAdLoadFailed(rewarded ? "AdNetwork.Rewarded.OnAdLoadFailed" : "AdNetwork.Interstitial.OnAdLoadFailed"),
      OnAdDisplayed(rewarded ? "AdNetwork.Rewarded.OnAdDisplayed" : "AdNetwork.Interstitial.OnAdDisplayed"),
      OnAdDisplayFailed(rewarded ? "AdNetwork.Rewarded.OnAdDisplayFailed" : "AdNetwork.Interstitial.OnAdDisplayFailed"),
      OnAdClicked(rewarded ? "AdNetwork.Rewarded.OnAdClicked" : "AdNetwork.Interstitial.OnAdClicked"),
      OnAdHidden(rewarded ? "AdNetwork.Rewarded.OnAdHidden" : "AdNetwork.Interstitial.OnAdHidden"),
      OnAdReceivedReward(rewarded ? "AdNetwork.Rewarded.OnAdReceivedReward"
                                  : "AdNetwork.Interstitial.OnAdReceivedReward") {}

}  // namespace Platform::Ads

namespace Engine {

// The types must match the declaration in the header exactly, and a field added to AdInfo reaches
// the trace only when it is added here too.
template <>
void Trace::RecordEvent<std::string, const Platform::Ads::AdInfo*>(const char* name, const std::string& unit,
                                                                   const Platform::Ads::AdInfo* const& info) {
    std::string out = "[";
    bool first = true;
    AppendArg(out, first, unit);
    if (!info) {
        // The unit is already in the array, so both branches begin with a comma and close the
        // bracket themselves.
        out += ",null]";
    } else {
        out += ",{\"adUnitIdentifier\":" + Quote(info->adUnitIdentifier) + ",\"adFormat\":" + Quote(info->adFormat) +
               ",\"networkName\":" + Quote(info->networkName) +
               ",\"creativeIdentifier\":" + Quote(info->creativeIdentifier) +
               ",\"placement\":" + Quote(info->placement) + ",\"revenue\":" + Number(info->revenue) + "}]";
    }
    Record("event", name, out);
}

}  // namespace Engine

// The ad network stand-in's settings (`--ads FILE` or "ad_network.json" in the data folder):
// any text is settings or refused with a reason; accepted settings describe ads that can run
// (fill rates are chances, latencies and durations are not negative).
#include <cmath>

#include "FuzzSupport.h"
#include "platform/ads/AdNetworkSettings.h"

namespace {

void CheckFormat(const Platform::Ads::AdFormatSettings& f, const char* which) {
    const std::string place = std::string(which) + ": ";
    Fuzz::Check(std::isfinite(f.fillRate) && f.fillRate >= 0 && f.fillRate <= 1, place + "a fill rate that is not a chance");
    Fuzz::Check(std::isfinite(f.loadLatencySeconds) && f.loadLatencySeconds >= 0, place + "an impossible load latency");
    Fuzz::Check(std::isfinite(f.durationSeconds) && f.durationSeconds >= 0, place + "an impossible duration");
    Fuzz::Check(!f.loadErrorCodes.empty() || f.fillRate >= 1, place + "failed loads without an error code to report");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    Platform::Ads::AdNetworkSettings settings;
    std::string error;
    if (!Platform::Ads::AdNetworkSettings::Parse(Fuzz::Text(data, size), settings, error)) {
        Fuzz::Check(!error.empty(), "refused ad network settings gave no reason");
        return 0;
    }
    Fuzz::Check(std::isfinite(settings.initLatencySeconds) && settings.initLatencySeconds >= 0, "an impossible start latency");
    CheckFormat(settings.interstitial, "interstitial");
    CheckFormat(settings.rewarded, "rewarded");
    return 0;
}

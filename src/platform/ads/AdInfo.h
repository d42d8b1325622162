#pragma once
// What the ad network tells about one displayed ad.
#include <string>

namespace Platform::Ads {

enum class AdFormat { Interstitial, Rewarded, Banner };

const char* AdFormatName(AdFormat format);  // "INTER", "REWARDED", "BANNER"

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string creativeIdentifier;
    std::string placement;
    double revenue = 0;  // US dollars for this one impression
};

}  // namespace Platform::Ads

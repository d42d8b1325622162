#pragma once
// How the ad network stand-in behaves: how long loads take, how often they fill, which error
// codes a failed load reports, what an impression earns and how long an ad runs. Tests set it
// in code; QA gives a JSON file with --ads, or puts "ad_network.json" in the data folder:
//
//   {"initLatencySeconds":0.2,
//    "interstitial":{"loadLatencySeconds":1,"fillRate":0.8,"loadErrorCodes":[204,-1009],
//                    "revenue":0.012,"durationSeconds":5}}
//
// Members left out keep their defaults.
#include <string>
#include <vector>

namespace Platform::Ads {

struct AdFormatSettings {
    float loadLatencySeconds = 0.5f;         // real time from a load request to its answer
    float fillRate = 1.0f;                   // chance that a load succeeds, 0..1
    std::vector<int> loadErrorCodes{204};    // a failed load reports one of these (drawn)
    int displayErrorCode = -23;              // reported when showing fails
    double revenue = 0.01;                   // US dollars per impression
    bool withAdInfo = true;                  // false: displayed notifications carry no ad information
    float durationSeconds = 5.0f;            // real time until the ad may close (rewarded: full watch)
    std::string networkName = "HouseAds";
};

struct AdNetworkSettings {
    static constexpr const char* FILE_NAME = "ad_network.json";
    static constexpr size_t MAX_FILE_BYTES = 1u << 20;  // a hand-written file of a few lines

    float initLatencySeconds = 0.1f;
    // true: after its countdown an ad waits for the close button (windowed play); false: it
    // closes by itself (headless runs, tests).
    bool waitForCloseButton = false;
    std::string rewardLabel = "reward";
    int rewardAmount = 1;
    AdFormatSettings interstitial;
    AdFormatSettings rewarded{.revenue = 0.02, .durationSeconds = 15.0f};

    const AdFormatSettings& Of(bool rewardedFormat) const { return rewardedFormat ? rewarded : interstitial; }

    // Parses a settings document; on failure returns false and says why in `error`.
    static bool Parse(const std::string& text, AdNetworkSettings& out, std::string& error);
    // The settings of this run: the --ads file, else the data folder's file, else defaults. A
    // file that cannot be read or parsed is logged and the defaults are used.
    static AdNetworkSettings LoadForRun();
};

}  // namespace Platform::Ads

#pragma once
// The placements the game screens pass to the ads facade.

namespace Services::Ads {

struct AdsConstants {
    static constexpr const char* AD_INTERSTITIAL_LEVEL_COMPLETE = "ad_interstitial_level_complete";
    static constexpr const char* AD_INTERSTITIAL_LEVEL_RESTART = "ad_interstitial_level_restart";
    static constexpr const char* AD_REWARDED_CLEAR_FIELD = "ad_rewarded_clear_field";
};

}  // namespace Services::Ads

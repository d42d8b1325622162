#pragma once
// One displayed ad and the revenue the ad SDK reported for it.
#include <cstdint>

namespace Game::TrackingModule::Impressions {

struct Impression {
    enum class Type : int32_t { Interstitial = 0, Rewarded = 1 };

    Type type = Type::Interstitial;
    int32_t timestamp = 0;  // Unix time, whole seconds (UTC)
    float cpm = 0;          // US dollars for this impression; -1 when the SDK gave no ad information

    Impression() = default;
    Impression(Type type_, int32_t timestamp_, float cpm_) : type(type_), timestamp(timestamp_), cpm(cpm_) {}
    // What the impression adds to a sum of money: the "no ad information" marker is no revenue.
    float revenue() const { return cpm > 0 ? cpm : 0; }
    bool operator==(const Impression&) const = default;
};

}  // namespace Game::TrackingModule::Impressions

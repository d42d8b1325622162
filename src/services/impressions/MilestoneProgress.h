#pragma once
// Where the log stands on its latest day: the day since the first start (day 1 = the first 24
// hours), the impression units counted (a rewarded ad counts two) and the whole cents earned.
// The milestone names reached are "imp_d{day}_{n}" for n = 1 … units, then "ltv_d{day}_{n}"
// for n = 1 … cents; they are matched by name rather than listed, since a long log reaches
// tens of thousands of them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/impressions/ImpressionLog.h"

namespace Game::TrackingModule::Impressions {

struct MilestoneProgress {
    int64_t day = 0;
    int64_t units = 0;
    int64_t cents = 0;

    // Walks the log once; sets a missing firstStartTimestamp to one second before the earliest
    // impression, as the next save then stores.
    static MilestoneProgress Of(ImpressionLog& log);

    // The position of `name` among the names reached (impression names first, then revenue
    // names, each by ascending n), or nothing when it is not reached.
    std::optional<int64_t> Position(const std::string& name) const;

    // Every name reached, in order. For tests and small logs.
    std::vector<std::string> Names() const;
};

}  // namespace Game::TrackingModule::Impressions

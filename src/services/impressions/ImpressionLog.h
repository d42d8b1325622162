#pragma once
// The persistent log of impressions and of the milestones already reported for this device.
#include <string>
#include <vector>

#include "services/impressions/Impression.h"

namespace Game::TrackingModule::Impressions {

struct ImpressionLog {
    int32_t firstStartTimestamp = 0;             // Unix time tracking began; 0 = not set
    std::vector<Impression> impressions;         // oldest first
    std::vector<std::string> registeredEvents;   // milestone names, in the order reported

    bool operator==(const ImpressionLog&) const = default;
};

}  // namespace Game::TrackingModule::Impressions

/*
 * Lets game code report to a single object without knowing how many backends stand behind it: the
 * facade has the same interface as the backends it calls. Calls return nothing, so a caller learns
 * nothing about delivery.
 */
#pragma once
// The nine moments the game reports. The facade and every backend implement all of them.
#include <cstdint>
#include <string>

#include "services/analytics/LevelPlayData.h"

namespace Services::Analytics {

class IAnalyticsService {
public:
    // Virtual because providers and backends are owned, and deleted, through unique_ptr to this
    // interface.
    virtual ~IAnalyticsService() = default;
    virtual void TrackGameStart(const std::string& configVersion) = 0;
    virtual void TrackFirstGameStart(const std::string& configVersion) = 0;
    virtual void TrackLevelStart(int32_t levelNumber) = 0;
    virtual void TrackLevelComplete(int32_t levelNumber, Data::LevelPlayData data) = 0;
    virtual void TrackLevelFail(int32_t levelNumber, Data::LevelPlayData data) = 0;
    virtual void TrackLevelRestart(int32_t levelNumber, Data::LevelPlayData data) = 0;
    virtual void TrackInterstitialStarted(const std::string& placementId) = 0;
    virtual void TrackRewardedStarted(const std::string& placementId) = 0;
    virtual void TrackRewardedCompleted(const std::string& placementId) = 0;
};

}  // namespace Services::Analytics

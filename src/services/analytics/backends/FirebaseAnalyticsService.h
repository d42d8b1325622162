#pragma once
// Forwards to the mobile analytics SDK: user properties for the configuration version, events
// with integer or string parameters for the rest.
#include "services/analytics/IAnalyticsService.h"

namespace Services::Analytics::Backends {

class FirebaseAnalyticsService final : public IAnalyticsService {
public:
    void TrackGameStart(const std::string& configVersion) override;
    void TrackFirstGameStart(const std::string& configVersion) override;
    void TrackLevelStart(int32_t levelNumber) override;
    void TrackLevelComplete(int32_t levelNumber, Data::LevelPlayData data) override;
    void TrackLevelFail(int32_t levelNumber, Data::LevelPlayData data) override;
    void TrackLevelRestart(int32_t levelNumber, Data::LevelPlayData data) override;
    void TrackInterstitialStarted(const std::string& placementId) override;
    void TrackRewardedStarted(const std::string& placementId) override;
    void TrackRewardedCompleted(const std::string& placementId) override;
};

}  // namespace Services::Analytics::Backends

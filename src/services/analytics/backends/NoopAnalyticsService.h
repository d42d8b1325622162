#pragma once
// Swallows every call; serves Instance before the facade is initialized.
#include "services/analytics/IAnalyticsService.h"

namespace Services::Analytics::Backends {

class NoopAnalyticsService final : public IAnalyticsService {
public:
    static NoopAnalyticsService Instance;

    void TrackGameStart(const std::string&) override {}
    void TrackFirstGameStart(const std::string&) override {}
    void TrackLevelStart(int32_t) override {}
    void TrackLevelComplete(int32_t, Data::LevelPlayData) override {}
    void TrackLevelFail(int32_t, Data::LevelPlayData) override {}
    void TrackLevelRestart(int32_t, Data::LevelPlayData) override {}
    void TrackInterstitialStarted(const std::string&) override {}
    void TrackRewardedStarted(const std::string&) override {}
    void TrackRewardedCompleted(const std::string&) override {}
};

}  // namespace Services::Analytics::Backends

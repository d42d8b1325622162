/*
 * Implements the analytics interface with empty bodies, so callers can report without first
 * checking for a provider.
 */
#pragma once
// Swallows every call; answers for a game that has no analytics provider yet.
#include "services/analytics/IAnalyticsService.h"

namespace Services::Analytics::Backends {

// A method added to the interface needs an empty override here too; otherwise this class turns
// abstract and the provider slot, which holds one by value, no longer compiles.
class NoopAnalyticsService final : public IAnalyticsService {
public:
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

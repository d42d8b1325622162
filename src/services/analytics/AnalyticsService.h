#pragma once
// The analytics facade: one object for the life of the process that hands every call to its
// backends in order (the publisher kit first, then the analytics SDK). A backend that throws
// is logged and skipped; callers never see a failure.
//
//   Services::Analytics::AnalyticsService::Initialize();            // once, by the loader
//   Services::Analytics::AnalyticsService::Instance().TrackLevelRestart(level, data);
#include <memory>
#include <vector>

#include "services/analytics/IAnalyticsService.h"

namespace Services::Analytics {

class AnalyticsService final : public IAnalyticsService {
public:
    // Creates the facade with the kit and SDK backends; a second call logs an error and
    // changes nothing.
    static void Initialize();
    // The facade, or (with an error log on every read) the no-op backend before Initialize.
    static IAnalyticsService& Instance();
    static bool IsInitialized() { return _instance != nullptr; }
    // Drops the facade so that the next test starts uninitialized, as a new process does.
    static void ResetForTesting() { _instance.reset(); }

    void TrackGameStart(const std::string& configVersion) override;
    void TrackFirstGameStart(const std::string& configVersion) override;
    void TrackLevelStart(int32_t levelNumber) override;
    void TrackLevelComplete(int32_t levelNumber, Data::LevelPlayData data) override;
    void TrackLevelFail(int32_t levelNumber, Data::LevelPlayData data) override;
    void TrackLevelRestart(int32_t levelNumber, Data::LevelPlayData data) override;
    void TrackInterstitialStarted(const std::string& placementId) override;
    void TrackRewardedStarted(const std::string& placementId) override;
    void TrackRewardedCompleted(const std::string& placementId) override;

private:
    friend struct AnalyticsServiceTestAccess;
    using BackendList = std::vector<std::unique_ptr<IAnalyticsService>>;
    explicit AnalyticsService(BackendList services) : _services(std::move(services)) {}

    template <class Call>
    void ForEachService(const Call& call);

    static inline std::unique_ptr<AnalyticsService> _instance;
    const BackendList _services;
};

}  // namespace Services::Analytics

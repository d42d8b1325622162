#pragma once
// The analytics facade: hands every call to its backends in order (the publisher kit first,
// then the analytics SDK). A backend that throws is logged and skipped; callers never see a
// failure. Each game context has one analytics provider, for the life of the context: the
// loader makes the facade (Initialize), a test may provide another in its own context.
//
//   Services::Analytics::AnalyticsService::Initialize();            // once per game, by the loader
//   Services::Analytics::AnalyticsService::Current().TrackLevelRestart(level, data);    // no object
//   Services::Analytics::AnalyticsService::Of(context()).TrackLevelRestart(level, data); // a component
#include <memory>
#include <vector>

#include "services/analytics/IAnalyticsService.h"

namespace Engine {
class Context;
}

namespace Services::Analytics {

// The per-game slot the facade reads: the provider, and a no-op one for reads before it.
struct AnalyticsProvider;

class AnalyticsService final : public IAnalyticsService {
public:
    using BackendList = std::vector<std::unique_ptr<IAnalyticsService>>;

    // Makes the facade with the kit and SDK backends this game's provider; once a game has
    // one, a further call logs an error and changes nothing.
    static void Initialize();
    // Makes `provider` this game's analytics, as Initialize does.
    static void Provide(std::unique_ptr<IAnalyticsService> provider);
    // This game's provider, or (with an error log on every read) a no-op one before it has one.
    static IAnalyticsService& Of(Engine::Context& context);
    static IAnalyticsService& Current();
    static bool IsInitialized();

    explicit AnalyticsService(BackendList services) : _services(std::move(services)) {}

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
    template <class Call>
    void ForEachService(const Call& call);

    const BackendList _services;
};

}  // namespace Services::Analytics

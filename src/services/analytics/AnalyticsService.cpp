/*
 * Sends each tracking call to a list of backends, one after the other, and keeps the provider of
 * each game context for callers to reach. Initialize builds the backends and the facade around
 * them, Provide stores a provider once, and Current and Of hand it out, or a no-op service until
 * then. The Track methods all go through ForEachService, which holds the error handling, so they
 * contain none themselves.
 */
#include "services/analytics/AnalyticsService.h"

#include <exception>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "services/analytics/backends/FirebaseAnalyticsService.h"
#include "services/analytics/backends/NoopAnalyticsService.h"
#include "services/analytics/backends/VelmoraAnalyticsService.h"

namespace Services::Analytics {

struct AnalyticsProvider {
    std::unique_ptr<IAnalyticsService> service;
    Backends::NoopAnalyticsService none;  // answers before there is a provider
};

void AnalyticsService::Initialize() {
    BackendList services;
    services.push_back(std::make_unique<Backends::VelmoraAnalyticsService>());
    services.push_back(std::make_unique<Backends::FirebaseAnalyticsService>());
    // Both backends exist before Provide looks at the slot, so on a repeated call the new facade
    // is destroyed again together with them.
    Provide(std::make_unique<AnalyticsService>(std::move(services)));
}

void AnalyticsService::Provide(std::unique_ptr<IAnalyticsService> provider) {
    AnalyticsProvider& slot = Engine::Shared<AnalyticsProvider>();
    // A null provider leaves an empty slot empty, so a later call can still fill it.
    if (slot.service) {
        Engine::Log::Error("AnalyticsService has already been called");
        return;
    }
    slot.service = std::move(provider);
}

bool AnalyticsService::IsInitialized() { return Engine::Shared<AnalyticsProvider>().service != nullptr; }

IAnalyticsService& AnalyticsService::Current() { return Of(Engine::Context::Current()); }

IAnalyticsService& AnalyticsService::Of(Engine::Context& context) {
    AnalyticsProvider& slot = context.Get<AnalyticsProvider>();
    if (slot.service) return *slot.service;
    Engine::Log::Error("AnalyticsService is not initialized, call Initialize() before use.");
    // This reference points into the slot: code that keeps it past Provide goes on talking to the
    // no-op service.
    return slot.none;
}

// Delivered at once or lost: no retry, no queue.
template <class Call>
void AnalyticsService::ForEachService(const Call& call) {
    for (const auto& service : _services) {
        // The try sits inside the loop so that one backend's exception does not cost the next its
        // call: if the first throws on level 5, the second still receives level 5.
        try {
            call(*service);
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
        } catch (...) {
            Engine::Log::Error("unknown error");
        }
    }
}

void AnalyticsService::TrackGameStart(const std::string& configVersion) {
    ForEachService([&](IAnalyticsService& s) { s.TrackGameStart(configVersion); });
}
void AnalyticsService::TrackFirstGameStart(const std::string& configVersion) {
    ForEachService([&](IAnalyticsService& s) { s.TrackFirstGameStart(configVersion); });
}
void AnalyticsService::TrackLevelStart(int32_t levelNumber) {
    ForEachService([&](IAnalyticsService& s) { s.TrackLevelStart(levelNumber); });
}
void AnalyticsService::TrackLevelComplete(int32_t levelNumber, Data::LevelPlayData data) {
    // Capturing by reference is enough because the calls finish before this returns; each backend
    // gets its own copy through the by-value parameter.
    ForEachService([&](IAnalyticsService& s) { s.TrackLevelComplete(levelNumber, data); });
}
void AnalyticsService::TrackLevelFail(int32_t levelNumber, Data::LevelPlayData data) {
    ForEachService([&](IAnalyticsService& s) { s.TrackLevelFail(levelNumber, data); });
}
void AnalyticsService::TrackLevelRestart(int32_t levelNumber, Data::LevelPlayData data) {
    ForEachService([&](IAnalyticsService& s) { s.TrackLevelRestart(levelNumber, data); });
}
void AnalyticsService::TrackInterstitialStarted(const std::string& placementId) {
    ForEachService([&](IAnalyticsService& s) { s.TrackInterstitialStarted(placementId); });
}
void AnalyticsService::TrackRewardedStarted(const std::string& placementId) {
    ForEachService([&](IAnalyticsService& s) { s.TrackRewardedStarted(placementId); });
}
void AnalyticsService::TrackRewardedCompleted(const std::string& placementId) {
    ForEachService([&](IAnalyticsService& s) { s.TrackRewardedCompleted(placementId); });
}

}  // namespace Services::Analytics

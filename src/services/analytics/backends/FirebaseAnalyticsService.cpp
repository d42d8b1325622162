/*
 * Translates the reported moments into analytics SDK calls, using the shared constants as names
 * and keys. Configuration versions become user properties, and the other moments become events.
 * Complete, fail and restart share LogLevelEvent, so they carry the same three parameters and
 * differ in event name alone. The class holds no state of its own; everything goes to static SDK
 * functions.
 */
#include "services/analytics/backends/FirebaseAnalyticsService.h"

#include "platform/analytics/AnalyticsSdk.h"
#include "services/analytics/AnalyticsConstants.h"

namespace Services::Analytics::Backends {

using C = AnalyticsConstants;
using Platform::Analytics::AnalyticsSdk;
using Platform::Analytics::Parameter;

namespace {

// The play counts go out as separate integer parameters, unlike the kit backend, which packs them
// into one JSON text. A count added to LevelPlayData needs its own entry here.
void LogLevelEvent(const char* eventName, int32_t levelNumber, const Data::LevelPlayData& data) {
    // Braces make the int32_t to int64_t conversion a checked widening: a field changed to a type
    // that might not fit would stop compiling.
    AnalyticsSdk::LogEvent(eventName, std::vector<Parameter>{
                                          {C::PARAM_LEVEL_NUMBER, int64_t{levelNumber}},
                                          {C::PARAM_MOVE_COUNT, int64_t{data.moveCount}},
                                          {C::PARAM_USED_BOOSTER_COUNT, int64_t{data.usedBoosterCount}},
                                      });
}

}  // namespace

void FirebaseAnalyticsService::TrackGameStart(const std::string& configVersion) {
    // Sets a property and logs no event.
    AnalyticsSdk::SetUserProperty(C::PARAM_CURRENT_CONFIG_VERSION, configVersion);
}

void FirebaseAnalyticsService::TrackFirstGameStart(const std::string& configVersion) {
    // The initial version has its own property, so later game starts, which set the current one,
    // leave it alone. It is set before the event so that it is already in place when the event is
    // logged. The current version is not set here; that takes a TrackGameStart call as well.
    AnalyticsSdk::SetUserProperty(C::PARAM_INITIAL_CONFIG_VERSION, configVersion);
    AnalyticsSdk::LogEvent(C::EVENT_NAME_FIRST_OPEN);
}

void FirebaseAnalyticsService::TrackLevelStart(int32_t levelNumber) {
    AnalyticsSdk::LogEvent(C::EVENT_NAME_LEVEL_START, C::PARAM_LEVEL_NUMBER, int64_t{levelNumber});
}

void FirebaseAnalyticsService::TrackLevelComplete(int32_t levelNumber, Data::LevelPlayData data) {
    LogLevelEvent(C::EVENT_NAME_LEVEL_COMPLETE, levelNumber, data);
}

void FirebaseAnalyticsService::TrackLevelFail(int32_t levelNumber, Data::LevelPlayData data) {
    LogLevelEvent(C::EVENT_NAME_LEVEL_FAIL, levelNumber, data);
}

void FirebaseAnalyticsService::TrackLevelRestart(int32_t levelNumber, Data::LevelPlayData data) {
    LogLevelEvent(C::EVENT_NAME_LEVEL_RESTART, levelNumber, data);
}

void FirebaseAnalyticsService::TrackInterstitialStarted(const std::string& placementId) {
    AnalyticsSdk::LogEvent(C::EVENT_NAME_INTERSTITIAL_START, C::PARAM_PLACEMENT_ID, placementId);
}

void FirebaseAnalyticsService::TrackRewardedStarted(const std::string& placementId) {
    AnalyticsSdk::LogEvent(C::EVENT_NAME_REWARDED_START, C::PARAM_PLACEMENT_ID, placementId);
}

void FirebaseAnalyticsService::TrackRewardedCompleted(const std::string& placementId) {
    AnalyticsSdk::LogEvent(C::EVENT_NAME_REWARDED_COMPLETE, C::PARAM_PLACEMENT_ID, placementId);
}

}  // namespace Services::Analytics::Backends

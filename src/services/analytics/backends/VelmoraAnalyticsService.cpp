/*
 * Translates the reported moments into publisher kit calls. Level start, complete and fail use the
 * kit's dedicated level functions, while the rest go out as named events with one text payload.
 * Play counts travel in that text as compact JSON from ToJson.
 */
#include "services/analytics/backends/VelmoraAnalyticsService.h"

#include "kit/Velmora.h"
#include "services/analytics/AnalyticsConstants.h"

namespace Services::Analytics::Backends {

using C = AnalyticsConstants;

// The kit counts the game start itself ("app_start").
void VelmoraAnalyticsService::TrackGameStart(const std::string&) {}

void VelmoraAnalyticsService::TrackFirstGameStart(const std::string& configVersion) {
    // The bare version string is the whole payload, with no key beside it.
    Velmora::SendEvent(C::EVENT_NAME_FIRST_OPEN, configVersion);
}

void VelmoraAnalyticsService::TrackLevelStart(int32_t levelNumber) { Velmora::LevelStart(levelNumber); }

void VelmoraAnalyticsService::TrackLevelComplete(int32_t levelNumber, Data::LevelPlayData data) {
    // For 3 moves and no boosters the text is {"moveCount":3,"usedBoosterCount":0}; its keys come
    // from ToJson, not from the shared parameter names.
    Velmora::LevelComplete(levelNumber, Data::ToJson(data));
}

void VelmoraAnalyticsService::TrackLevelFail(int32_t levelNumber, Data::LevelPlayData data) {
    Velmora::LevelFail(levelNumber, Data::ToJson(data));
}

// The kit adds its stored level to free-form events.
void VelmoraAnalyticsService::TrackLevelRestart(int32_t, Data::LevelPlayData data) {
    Velmora::SendEvent(C::EVENT_NAME_LEVEL_RESTART, Data::ToJson(data));
}

void VelmoraAnalyticsService::TrackInterstitialStarted(const std::string& placementId) {
    // As with the rewarded events below, the placement id is sent alone as the payload, so the
    // event name is what tells the ad moments apart.
    Velmora::SendEvent(C::EVENT_NAME_INTERSTITIAL_START, placementId);
}

void VelmoraAnalyticsService::TrackRewardedStarted(const std::string& placementId) {
    Velmora::SendEvent(C::EVENT_NAME_REWARDED_START, placementId);
}

void VelmoraAnalyticsService::TrackRewardedCompleted(const std::string& placementId) {
    Velmora::SendEvent(C::EVENT_NAME_REWARDED_COMPLETE, placementId);
}

}  // namespace Services::Analytics::Backends

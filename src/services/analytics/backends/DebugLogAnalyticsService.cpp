/*
 * Writes each reported moment to the engine's info log as one readable line and sends nothing
 * elsewhere. The Track methods turn their arguments into "name = value" text and pass it to Line,
 * which adds the prefix and parentheses; those with play counts go through LevelLine first.
 */
#include "services/analytics/backends/DebugLogAnalyticsService.h"

#include "engine/core/Log.h"

namespace Services::Analytics::Backends {

namespace {

// Values are put in as they are, without quotes or escaping, so an empty version logs "Analytics:
// TrackGameStart (configVersion = )".
void Line(const char* operation, const std::string& arguments) {
    // The explicit std::string starts the concatenation, since two character pointers cannot be
    // added.
    Engine::Log::Info(std::string("Analytics: ") + operation + " (" + arguments + ")");
}

// Level 4 failed after 3 moves and no boosters gives: Analytics: TrackLevelFail (levelNumber = 4,
// data = {"moveCount":3,"usedBoosterCount":0}).
void LevelLine(const char* operation, int32_t levelNumber, const Data::LevelPlayData& data) {
    Line(operation, "levelNumber = " + std::to_string(levelNumber) + ", data = " + Data::ToJson(data));
}

}  // namespace

void DebugLogAnalyticsService::TrackGameStart(const std::string& configVersion) {
    Line("TrackGameStart", "configVersion = " + configVersion);
}
void DebugLogAnalyticsService::TrackFirstGameStart(const std::string& configVersion) {
    Line("TrackFirstGameStart", "configVersion = " + configVersion);
}
void DebugLogAnalyticsService::TrackLevelStart(int32_t levelNumber) {
    Line("TrackLevelStart", "levelNumber = " + std::to_string(levelNumber));
}
void DebugLogAnalyticsService::TrackLevelComplete(int32_t levelNumber, Data::LevelPlayData data) {
    LevelLine("TrackLevelComplete", levelNumber, data);
}
void DebugLogAnalyticsService::TrackLevelFail(int32_t levelNumber, Data::LevelPlayData data) {
    LevelLine("TrackLevelFail", levelNumber, data);
}
void DebugLogAnalyticsService::TrackLevelRestart(int32_t levelNumber, Data::LevelPlayData data) {
    LevelLine("TrackLevelRestart", levelNumber, data);
}
void DebugLogAnalyticsService::TrackInterstitialStarted(const std::string& placementId) {
    Line("TrackInterstitialStarted", "placementId = " + placementId);
}
void DebugLogAnalyticsService::TrackRewardedStarted(const std::string& placementId) {
    Line("TrackRewardedStarted", "placementId = " + placementId);
}
void DebugLogAnalyticsService::TrackRewardedCompleted(const std::string& placementId) {
    Line("TrackRewardedCompleted", "placementId = " + placementId);
}

}  // namespace Services::Analytics::Backends

#pragma once
// Stores every displayed ad with its revenue in "ad_impression_log.json" and turns the log
// into earnings events and once-per-device revenue milestones for the first days after the
// first start. Fed by the ad listener. Each game keeps its own log in memory; everything runs
// on its main thread, and the game's lock guards each whole read and each whole write of the file.
#include <string>

#include "engine/core/Routine.h"
#include "services/impressions/ImpressionLog.h"
#include "services/impressions/MilestoneProgress.h"

namespace Game::TrackingModule::Impressions {

class ImpressionLogService {
public:
    static constexpr const char* DataFileName = "ad_impression_log.json";
    // An unreadable log is kept under this name before it would be overwritten.
    static constexpr const char* UnreadableFileSuffix = ".unreadable";
    // About 100 bytes an impression: hundreds of thousands of them. A larger file is damaged.
    static constexpr size_t MaxFileBytes = size_t{64} << 20;

    // Loads the log, or starts a new one now and writes it.
    static void Init();
    // Runs SaveNewImpression at its first step and ends.
    static Engine::Routine SaveNewImpressionAsync(Impression::Type type, int32_t timestamp, float cpm);
    static void SaveNewImpression(Impression::Type type, int32_t timestamp, float cpm);

    static const ImpressionLog& Log();
    static std::string GetDataFilePath();

private:
    struct State;
    static State& Current();  // the current game's

    static void SendImpressionEarnings(const Impression& impression);
    static void SendTotalEarnings(const std::vector<Impression>& impressions);
    static void UpdateEvents();
    static MilestoneProgress GetCurrentEvents();
    static void LoadImpressionLog();
    // After the stored log was loaded: the headless clock goes on from it, a damaged one is rewritten.
    static void Resume();
    static void SaveImpressionLog();
    static void Remember(const std::string& path, std::string text, std::string impressionsText);
};

}  // namespace Game::TrackingModule::Impressions

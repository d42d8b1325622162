#pragma once
// Stores every displayed ad with its revenue in "ad_impression_log.json" and turns the log
// into earnings events and once-per-device revenue milestones for the first days after the
// first start. Fed by the ad listener; everything runs on the main thread, and the lock
// guards each whole read and each whole write of the file.
#include <mutex>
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
    static inline std::mutex DataFileLock;

    // Loads the log, or starts a new one now and writes it.
    static void Init();
    // Runs SaveNewImpression at its first step and ends.
    static Engine::Routine SaveNewImpressionAsync(Impression::Type type, int32_t timestamp, float cpm);
    static void SaveNewImpression(Impression::Type type, int32_t timestamp, float cpm);

    static const ImpressionLog& Log() { return _impressionLog; }
    static std::string GetDataFilePath();
    // Forgets the in-memory log, as a new process (tests).
    static void ResetForTesting();

private:
    static void SendImpressionEarnings(const Impression& impression);
    static void SendTotalEarnings(const std::vector<Impression>& impressions);
    static void UpdateEvents();
    static MilestoneProgress GetCurrentEvents();
    static void LoadImpressionLog();
    static void SaveImpressionLog();
    static void Remember(const std::string& path, std::string text, std::string impressionsText);

    static inline ImpressionLog _impressionLog;
    // The file exists but cannot be read: nothing is written over it for the rest of the run.
    static inline bool _unreadable = false;
    // What this process last wrote, so that reading it back and writing it unchanged are cheap
    // for a log of thousands of impressions.
    static inline std::string _writtenPath;
    static inline std::string _writtenText;
    static inline ImpressionLog _writtenLog;
    static inline std::string _writtenImpressionsText;  // the inside of its impressions array
};

}  // namespace Game::TrackingModule::Impressions

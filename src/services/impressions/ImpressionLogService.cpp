#include "services/impressions/ImpressionLogService.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/AtomicFile.h"
#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/StoredFile.h"
#include "services/impressions/ImpressionHelper.h"
#include "services/impressions/ImpressionLogFormat.h"

namespace Game::TrackingModule::Impressions {

namespace {

constexpr const char* EARNINGS_EVENT = "ads_earnings";
constexpr const char* TOTAL_EARNINGS_EVENT = "ads_total_earnings";
constexpr const char* CURRENCY = "USD";

double ElapsedDays(int32_t from, int32_t to) { return (static_cast<double>(to) - from) / 3600.0 / 24.0; }

// The first few things that did not read, for one log line.
std::string Summary(const std::vector<std::string>& dropped) {
    constexpr size_t SHOWN = 3;
    std::string out;
    for (size_t i = 0; i < dropped.size() && i < SHOWN; ++i) out += (i ? "; " : "") + dropped[i];
    if (dropped.size() > SHOWN) out += "; and " + std::to_string(dropped.size() - SHOWN) + " more";
    return out;
}

std::string Counted(size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

template <class F>
void Guarded(F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
    } catch (...) {
        Engine::Log::Error("unknown error");
    }
}

}  // namespace

struct ImpressionLogService::State {
    std::mutex dataFileLock;
    ImpressionLog log;
    // The file exists but cannot be read: nothing is written over it for the rest of the run.
    bool unreadable = false;
    bool rewritePending = false;  // read damaged; what was kept is to be written back
    // What this game last wrote, so that reading it back and writing it unchanged are cheap
    // for a log of thousands of impressions.
    std::string writtenPath;
    std::string writtenText;
    ImpressionLog writtenLog;
    std::string writtenImpressionsText;  // the inside of its impressions array
};

ImpressionLogService::State& ImpressionLogService::Current() { return Engine::Shared<State>(); }

const ImpressionLog& ImpressionLogService::Log() { return Current().log; }

std::string ImpressionLogService::GetDataFilePath() { return Engine::DataFolder::File(DataFileName); }

void ImpressionLogService::Init() {
    if (Engine::ReadStoredFile(GetDataFilePath(), MaxFileBytes).exists()) {
        LoadImpressionLog();
        Resume();
        return;
    }
    Current().log.firstStartTimestamp = ImpressionHelper::CurrentTimestamp();
    SaveImpressionLog();
}

void ImpressionLogService::Resume() {
    State& s = Current();
    if (s.unreadable) return;
    int32_t last = s.log.firstStartTimestamp;
    for (const Impression& i : s.log.impressions) last = std::max(last, i.timestamp);
    if (last > 0) ImpressionHelper::ContinueFrom(last);
    // A damaged log is written whole at once, so that the next start finds it sound.
    if (std::exchange(s.rewritePending, false)) SaveImpressionLog();
}

void ImpressionLogService::LoadImpressionLog() {
    State& s = Current();
    std::lock_guard lock(s.dataFileLock);
    if (s.unreadable) return;  // this session's log lives in memory
    const std::string path = GetDataFilePath();
    Engine::StoredFileRead file = Engine::ReadStoredFile(path, MaxFileBytes);
    if (file.state == Engine::StoredFileState::TooLarge) {
        // Damaged, and too large to copy aside: the file itself is moved, and the next save
        // begins the log anew.
        const std::string keep = path + UnreadableFileSuffix;
        if (std::rename(path.c_str(), keep.c_str()) == 0)
            Engine::Log::Error(file.error + "; the unreadable impression log was kept as " + keep);
        else
            Engine::Log::Error(file.error + "; it cannot be moved aside: " + std::strerror(errno));
        return;
    }
    if (file.exists() && !file.ok()) {
        // Writing now would replace earlier impressions, the start time and the milestones
        // already reported with this session's alone.
        s.unreadable = true;
        Engine::Log::Error(file.error + "; the impressions of this session are kept in memory and the log is not written");
        return;
    }
    if (!file.ok()) {
        Engine::Log::Error("cannot read " + path);
        return;
    }
    std::string* text = &file.text;
    if (s.writtenPath == path && *text == s.writtenText) {
        s.log = s.writtenLog;
        return;
    }
    ImpressionLogReading reading = SalvageImpressionLog(*text);
    if (reading.sound()) {
        s.log = std::move(reading.log);
        std::string impressions;
        WriteImpressions(impressions, s.log.impressions.data(), s.log.impressions.data() + s.log.impressions.size());
        Remember(path, std::move(*text), std::move(impressions));
        return;
    }
    // Damaged: what reads is kept, the file as found is kept aside for a person to look at, and
    // the log is written whole again.
    std::string line = "The impression log " + path + " is damaged (" + Summary(reading.dropped) + "); kept " +
                       Counted(reading.log.impressions.size(), "impression") + " and " +
                       Counted(reading.log.registeredEvents.size(), "reported milestone");
    if (!reading.registeredEventsKnown) {
        // Which milestones went out is lost: sending one again would count it twice.
        for (const std::string& name : ImpressionHelper::GetTargetEvents())
            if (std::find(reading.log.registeredEvents.begin(), reading.log.registeredEvents.end(), name) ==
                reading.log.registeredEvents.end())
                reading.log.registeredEvents.push_back(name);
        line += "; the list of reported milestones is lost, so every configured one counts as reported";
    }
    s.log = std::move(reading.log);
    s.rewritePending = true;
    const std::string keep = path + UnreadableFileSuffix;
    const std::string failure = Engine::WriteFileAtomically(keep, *text);
    Engine::Log::Error(line + (failure.empty() ? "; the file as found is kept as " + keep : "; " + failure));
}

void ImpressionLogService::Remember(const std::string& path, std::string text, std::string impressionsText) {
    State& s = Current();
    s.writtenPath = path;
    s.writtenText = std::move(text);
    s.writtenLog = s.log;
    s.writtenImpressionsText = std::move(impressionsText);
}

void ImpressionLogService::SaveImpressionLog() {
    State& s = Current();
    std::lock_guard lock(s.dataFileLock);
    if (s.unreadable) return;
    const std::string path = GetDataFilePath();
    const bool known = s.writtenPath == path;
    if (known && s.log == s.writtenLog && Engine::FileExists(path)) return;  // the file already says this
    // The log only grows: write out just the impressions added since the last write.
    const auto& now = s.log.impressions;
    const auto& before = s.writtenLog.impressions;
    std::string impressions;
    if (known && now.size() >= before.size() && std::equal(before.begin(), before.end(), now.begin())) {
        impressions = s.writtenImpressionsText;
        WriteImpressions(impressions, now.data() + before.size(), now.data() + now.size());
    } else {
        WriteImpressions(impressions, now.data(), now.data() + now.size());
    }
    std::string text = WriteImpressionLog(s.log.firstStartTimestamp, impressions, s.log.registeredEvents);
    const std::string failure = Engine::WriteFileAtomically(path, text);
    if (!failure.empty()) {
        Engine::Log::Error(failure);
        return;
    }
    Remember(path, std::move(text), std::move(impressions));
}

Engine::Routine ImpressionLogService::SaveNewImpressionAsync(Impression::Type type, int32_t timestamp, float cpm) {
    SaveNewImpression(type, timestamp, cpm);
    co_return;
}

void ImpressionLogService::SaveNewImpression(Impression::Type type, int32_t timestamp, float cpm) {
    Guarded([&] {
        State& s = Current();
        ImpressionLog& log = s.log;
        const Impression impression(type, timestamp, cpm);
        SendImpressionEarnings(impression);
        // A log without a start (written so, or unreadable) starts one second before its earliest
        // impression, as the milestone walk would set it; against 0 every impression would
        // fall outside the tracking period and tracking would never resume.
        if (log.firstStartTimestamp == 0) {
            int32_t earliest = impression.timestamp;
            for (const Impression& i : log.impressions) earliest = std::min(earliest, i.timestamp);
            log.firstStartTimestamp = earliest - 1;
        }
        const double elapsed = std::trunc(ElapsedDays(log.firstStartTimestamp, ImpressionHelper::CurrentTimestamp()));
        if (elapsed >= ImpressionHelper::GetMaxTrackingDays()) return;  // past tracking: earnings only
        log.impressions.push_back(impression);
        // Without the stored log the milestones already reported and the earlier revenue are
        // unknown: reporting from this session alone would repeat milestones and a wrong total.
        if (s.unreadable) return;
        SaveImpressionLog();
        UpdateEvents();
        SendTotalEarnings(log.impressions);
    });
}

void ImpressionLogService::SendImpressionEarnings(const Impression& impression) {
    if (impression.cpm > 0) ImpressionHelper::TrackCurrencyEventWithValue(EARNINGS_EVENT, impression.cpm, CURRENCY);
}

void ImpressionLogService::SendTotalEarnings(const std::vector<Impression>& impressions) {
    float total = 0;
    for (const Impression& i : impressions) total += i.revenue();
    if (total > 0) ImpressionHelper::TrackCurrencyEventWithValue(TOTAL_EARNINGS_EVENT, total, CURRENCY);
}

MilestoneProgress ImpressionLogService::GetCurrentEvents() { return MilestoneProgress::Of(Current().log); }

void ImpressionLogService::UpdateEvents() {
    LoadImpressionLog();
    Guarded([] {
        const std::vector<std::string> targets = ImpressionHelper::GetTargetEvents();
        const MilestoneProgress progress = GetCurrentEvents();
        auto& registered = Current().log.registeredEvents;
        // Reached, configured and not yet reported, in the order the reached names come.
        std::vector<std::pair<int64_t, const std::string*>> due;
        for (const std::string& target : targets) {
            auto position = progress.Position(target);
            if (!position) continue;
            if (std::find(registered.begin(), registered.end(), target) != registered.end()) continue;
            if (std::any_of(due.begin(), due.end(), [&](const auto& d) { return *d.second == target; })) continue;
            due.emplace_back(*position, &target);
        }
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [position, name] : due) {
            ImpressionHelper::TrackEvent(*name);
            registered.push_back(*name);
        }
        SaveImpressionLog();
    });
}

}  // namespace Game::TrackingModule::Impressions

#include "services/impressions/ImpressionHelper.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/Context.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Time.h"
#include "kit/Velmora.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/config/ConfigService.h"

namespace Game::TrackingModule::Impressions {

using Platform::Analytics::AnalyticsSdk;
using Platform::Analytics::Parameter;

namespace {

// One game's time source for impressions.
struct ImpressionClock {
    std::function<double()> unixClock;  // set by tests
    double anchor = 0;                  // Unix seconds when the headless real-time clock read 0
    bool anchored = false;
    double lastRealtime = 0;

    // Windowed, the wall clock at each reading: the game's monotonic clock stands still while
    // the machine sleeps. Headless, the run's virtual clock from where the stored log ends (else
    // from the wall clock at the first reading), so that runs over several processes make one
    // long run: oldest first, and a day of runs reaches the next day's milestones.
    double Now() {
        if (!Engine::Shared<Engine::RunOptions>().Headless()) return WallClock();
        const double realtime = Engine::Time::realtimeAsDouble();
        if (!anchored) ContinueFrom(std::floor(WallClock()));
        if (realtime < lastRealtime) anchor += lastRealtime - realtime;  // the clock began again
        lastRealtime = realtime;
        return anchor + realtime;
    }
    void ContinueFrom(double unixSeconds) {
        lastRealtime = Engine::Time::realtimeAsDouble();
        anchor = unixSeconds - lastRealtime;
        anchored = true;
    }
    static double WallClock() {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

void ImpressionHelper::SetUnixClock(std::function<double()> clock) {
    Engine::Shared<ImpressionClock>().unixClock = std::move(clock);
}

void ImpressionHelper::ContinueFrom(int32_t lastTimestamp) {
    if (Engine::Shared<Engine::RunOptions>().Headless()) Engine::Shared<ImpressionClock>().ContinueFrom(lastTimestamp);
}

int32_t ImpressionHelper::CurrentTimestamp() {
    ImpressionClock& clock = Engine::Shared<ImpressionClock>();
    const double seconds = clock.unixClock ? clock.unixClock() : clock.Now();
    const double rounded = std::nearbyint(seconds);  // default rounding mode: halves to even
    return static_cast<int32_t>(std::clamp(rounded, double(INT32_MIN), double(INT32_MAX)));
}

int32_t ImpressionHelper::GetMaxTrackingDays() {
    return Services::Config::ConfigService::Config().adConfig.impressionMaxTrackingDays;
}

const std::vector<std::string>& ImpressionHelper::GetTargetEvents() {
    return Services::Config::ConfigService::Config().adConfig.impressionEvents;
}

std::string ImpressionHelper::TwoDecimals(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    if (ec != std::errc()) return "0.00";
    return std::string(buf, end);
}

void ImpressionHelper::TrackEvent(const std::string& eventName) {
    AnalyticsSdk::LogEvent(eventName);
    Velmora::SendEvent(eventName, "");
}

void ImpressionHelper::TrackEventWithValue(const std::string& eventName, double value) {
    AnalyticsSdk::LogEvent(eventName, std::vector<Parameter>{{AnalyticsSdk::PARAMETER_VALUE, value}});
    Velmora::SendEvent(eventName, TwoDecimals(value));
}

void ImpressionHelper::TrackCurrencyEventWithValue(const std::string& eventName, double value,
                                                   const std::string& currency) {
    AnalyticsSdk::LogEvent(eventName, std::vector<Parameter>{{AnalyticsSdk::PARAMETER_VALUE, value},
                                                             {AnalyticsSdk::PARAMETER_CURRENCY, currency}});
    Velmora::SendEvent(eventName, TwoDecimals(value) + " " + currency);
}

}  // namespace Game::TrackingModule::Impressions

#include "services/impressions/ImpressionHelper.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/core/Context.h"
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
    double anchor = -1;                 // wall-clock seconds when the real-time clock read 0
    double lastRealtime = 0;

    // Unix time on the game's real-time clock: the wall clock when that clock began, plus its
    // reading. Windowed both agree; headless the clock is virtual, so days pass with the run's
    // seconds and a simulated week reaches its day-7 milestones.
    double GameUnixTime() {
        const double realtime = Engine::Time::realtimeAsDouble();
        if (anchor < 0 || realtime < lastRealtime) {  // first use, or the clock began again
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            anchor = std::chrono::duration<double>(now).count() - realtime;
        }
        lastRealtime = realtime;
        return anchor + realtime;
    }
};

}  // namespace

void ImpressionHelper::SetUnixClock(std::function<double()> clock) {
    Engine::Shared<ImpressionClock>().unixClock = std::move(clock);
}

int32_t ImpressionHelper::CurrentTimestamp() {
    ImpressionClock& clock = Engine::Shared<ImpressionClock>();
    const double seconds = clock.unixClock ? clock.unixClock() : clock.GameUnixTime();
    return static_cast<int32_t>(std::nearbyint(seconds));  // default rounding mode: halves to even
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

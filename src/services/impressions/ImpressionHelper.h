#pragma once
// The impression log's time source, configuration lookups and outgoing events. Each event
// goes to the analytics SDK first and then to the publisher kit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Game::TrackingModule::Impressions {

class ImpressionHelper {
public:
    // Seconds since 1970-01-01 UTC, rounded to the nearest integer (halves to even).
    static int32_t CurrentTimestamp();
    // Replaces this game's Unix time source (seconds); unset, it is the wall clock, or headless
    // the run's virtual clock. Tests step through days with it.
    static void SetUnixClock(std::function<double()> clock);
    // Headless: the virtual clock goes on from the last time stamp the stored log holds.
    static void ContinueFrom(int32_t lastTimestamp);

    static int32_t GetMaxTrackingDays();
    static const std::vector<std::string>& GetTargetEvents();

    static void TrackEvent(const std::string& eventName);
    static void TrackEventWithValue(const std::string& eventName, double value);
    static void TrackCurrencyEventWithValue(const std::string& eventName, double value, const std::string& currency);

    // `value` with exactly two decimals, a point as separator whatever the locale: "0.16".
    static std::string TwoDecimals(double value);
};

}  // namespace Game::TrackingModule::Impressions

#pragma once
// Local stand-in for the publisher's native kit, the Java class "com.Velmora.VelmoraJava".
// It behaves like the device side: Init and SendEvent are appended as JSON lines to
// "kit_events.jsonl" in the data folder and traced as "native" calls; the advertising
// identifier lookup takes a few frames and yields an identifier kept in the data folder. What
// it knows of the lookup and the record lives per game.
//
// The app token is a credential: the stand-in records only its length.
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::NativeKit {

class VelmoraJava {
public:
    static constexpr const char* CLASS_NAME = "com.Velmora.VelmoraJava";
    static constexpr const char* EVENTS_FILE = "kit_events.jsonl";
    static constexpr const char* ADVERTISING_ID_FILE = "kit_advertising_id";
    static constexpr size_t MAX_ADVERTISING_ID_BYTES = 4096;  // one identifier of 36 characters
    static constexpr uint64_t LOOKUP_FRAMES = 2;  // frames the identifier lookup takes
    // The record keeps at least the last MAX_STORED_LINES calls: once it holds twice as many,
    // it is trimmed to that many. Nothing of it stays in memory.
    static constexpr size_t MAX_STORED_LINES = 5000;

    static void Init(const std::string& appToken, const std::string& gameId);
    static void SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context,
                          const std::string& appVersion, const std::string& device, const std::string& deviceId,
                          const std::string& deviceIDFA, const std::string& deviceOS, const std::string& fps,
                          const std::string& source, const std::string& campaign);
    static void determineAdvertisingInfo();
    static bool CheckIdfa();      // true while the lookup runs
    static std::string IDFA();    // the identifier once the lookup has ended

private:
    static void Store(const std::string& jsonLine);
};

// The process locale in the POSIX order: the first entry of LANGUAGE, then LC_ALL,
// LC_MESSAGES, LANG; "C" and "POSIX" count as unset. Empty when none is set.
std::string ProcessLocale();
// Every locale the user asked for, most wanted first: LANGUAGE's whole list, LC_ALL,
// LC_MESSAGES and LANG in the POSIX order, then what SDL knows of the system's preferences.
std::vector<std::string> PreferredLocales();

// Stand-in for "java.util.Locale.getDefault().getLanguage()": the language code of the
// process locale ("hi" for hi_IN.UTF-8), empty when none is set.
std::string DefaultLocaleLanguage();

}  // namespace Platform::NativeKit

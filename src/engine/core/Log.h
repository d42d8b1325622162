#pragma once
// The engine log: stderr, "puckmerge.log" in the data folder, the trace, and a notification
// that services (the kit's error forwarding) subscribe to.
#include <string>

#include "engine/core/Event.h"

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
    static constexpr const char* FILE_NAME = "puckmerge.log";

    static void Info(const std::string& message) { Write(LogLevel::Info, message, ""); }
    static void Warning(const std::string& message) { Write(LogLevel::Warning, message, ""); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message, ""); }
    static void Exception(const std::string& message, const std::string& stack) {
        Write(LogLevel::Exception, message, stack);
    }
    static void Write(LogLevel level, const std::string& message, const std::string& stack);

    // Opens "puckmerge.log" in `folder` (appending); empty closes it.
    static void SetFolder(const std::string& folder);
    // Tests and the benchmarks keep stderr quiet.
    static void SetEchoToStderr(bool on) { _echo = on; }
    static const char* LevelName(LogLevel level);

    // message, stack, level
    static inline Event<const std::string&, const std::string&, LogLevel> MessageReceived{"Log.MessageReceived"};

private:
    static inline bool _echo = true;
    static inline bool _writing = false;
};

}  // namespace Engine

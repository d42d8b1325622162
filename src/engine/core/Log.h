#pragma once
// The engine log: stderr, "puckmerge.log" in the data folder, the trace, and a notification
// that services (the kit's error forwarding) subscribe to. The file, the folding of repeated
// lines and the notification belong to the current game context; without one (a worker
// thread, a command before its game starts) a line goes to stderr only.
#include <string>

#include "engine/core/Event.h"

namespace Engine {

// Debug lines (the SDKs' chatter) go to the file and the trace; stderr shows them when verbose.
enum class LogLevel { Info, Warning, Error, Exception, Debug };

class Log {
public:
    static constexpr const char* FILE_NAME = "puckmerge.log";

    static void Debug(const std::string& message) { Write(LogLevel::Debug, message, ""); }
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
    // --verbose: debug lines on stderr too.
    static void SetVerbose(bool on) { _verbose = on; }
    static const char* LevelName(LogLevel level);

    using MessageEvent = Event<const std::string&, const std::string&, LogLevel>;  // message, stack, level
    // The current context's notification.
    static MessageEvent& MessageReceived();

private:
    struct State;
    // A process-wide switch that tests and benchmarks set once.
    static inline bool _echo = true;
    static inline bool _verbose = false;
};

}  // namespace Engine

#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>

#include "engine/core/LogRepeats.h"
#include "engine/core/StoredFile.h"

namespace Engine {

namespace {
FILE* g_logFile = nullptr;
LogRepeats g_repeats;

void Emit(const std::string& text, bool echo) {
    if (text.empty()) return;
    if (echo) std::fputs(text.c_str(), stderr);
    if (g_logFile) {
        std::fputs(text.c_str(), g_logFile);
        std::fflush(g_logFile);
    }
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

void Log::SetFolder(const std::string& folder) {
    for (const std::string& count : g_repeats.Close()) Emit(count, _echo);
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = nullptr;
    if (folder.empty()) return;
    std::string error;
    const int fd = OpenStoredFileForAppending(folder + "/" + FILE_NAME, error);
    if (fd >= 0 && !(g_logFile = ::fdopen(fd, "a"))) ::close(fd);
    if (!g_logFile) Warning("The log is not kept in a file: " + error);
}

void Log::Write(LogLevel level, const std::string& message, const std::string& stack) {
    std::string line;
    line.reserve(message.size() + stack.size() + 16);
    line.append("[").append(LevelName(level)).append("] ").append(message);
    if (!stack.empty()) line.append("\n").append(stack);
    line.append("\n");
    Emit(g_repeats.Admit(line), _echo);
    if (Trace::Enabled()) {
        std::string args = Trace::Quote(LevelName(level));
        args.insert(args.begin(), '[');
        args.push_back(']');
        Trace::Record("log", message, args);
    }
    // A subscriber that logs must not recurse into itself.
    if (_writing) return;
    _writing = true;
    MessageReceived.Raise(message, stack, level);
    _writing = false;
}

}  // namespace Engine

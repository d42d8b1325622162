/*
 * Turns a message into one text line and sends it to stderr, the log file, the trace and the
 * subscribers. The file, the repeat counts and the event live in a State taken from the current
 * context. Repeats are folded only for stderr and the file; the trace and the subscribers are
 * offered each copy.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>

#include "engine/core/Context.h"
#include "engine/core/LogRepeats.h"
#include "engine/core/StoredFile.h"

namespace Engine {

struct Log::State {
    FILE* file = nullptr;
    LogRepeats repeats;
    bool writing = false;
    MessageEvent messageReceived{"Log.MessageReceived"};
    ~State();
};

namespace {
void Emit(const std::string& text, bool echo, FILE* file) {
    if (text.empty()) return;
    if (echo) std::fputs(text.c_str(), stderr);
    if (file) {
        std::fputs(text.c_str(), file);
        std::fflush(file);
    }
}
}  // namespace

Log::State::~State() {
    // Closing the repeats yields the counts still owed, so it has to come before the file is
    // closed.
    for (const std::string& count : repeats.Close()) Emit(count, _echo, file);
    if (file) std::fclose(file);
}

Log::MessageEvent& Log::MessageReceived() { return Shared<State>().messageReceived; }

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

void Log::SetFolder(const std::string& folder) {
    State& s = Shared<State>();
    // Pending counts belong to the old file and are written there before the switch.
    for (const std::string& count : s.repeats.Close()) Emit(count, _echo, s.file);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (folder.empty()) return;
    std::string error;
    const int fd = OpenStoredFileForAppending(folder + "/" + FILE_NAME, error);
    // On success the stream owns the descriptor and fclose releases it; on failure it is closed
    // here.
    if (fd >= 0 && !(s.file = ::fdopen(fd, "a"))) ::close(fd);
    if (!s.file) Warning("The log is not kept in a file: " + error);
}

void Log::Write(LogLevel level, const std::string& message, const std::string& stack) {
    std::string line;
    // The longest level, "exception", adds 14 characters with its brackets, space and two line
    // ends, so 16 avoids a second allocation.
    line.reserve(message.size() + stack.size() + 16);
    line.append("[").append(LevelName(level)).append("] ").append(message);
    if (!stack.empty()) line.append("\n").append(stack);
    line.append("\n");
    // Affects stderr alone: a debug line still reaches the file when not verbose.
    const bool echo = _echo && (level != LogLevel::Debug || _verbose);
    Context* context = Context::TryCurrent();
    if (!context) {
        Emit(line, echo, nullptr);
        return;
    }
    State& s = context->Get<State>();
    Emit(s.repeats.Admit(line), echo, s.file);
    if (Trace::Enabled()) {
        std::string args = Trace::Quote(LevelName(level));
        args.insert(args.begin(), '[');
        args.push_back(']');
        Trace::Record("log", message, args);
    }
    // A subscriber that logs must not recurse into itself.
    if (s.writing) return;
    s.writing = true;
    s.messageReceived.Raise(message, stack, level);
    s.writing = false;
}

}  // namespace Engine

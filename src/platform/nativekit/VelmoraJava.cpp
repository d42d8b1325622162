#include "platform/nativekit/VelmoraJava.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/StoredFile.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "platform/KeptFile.h"
#include "platform/SystemRandom.h"

namespace Platform::NativeKit {

namespace {

// What the stand-in knows in one game.
struct NativeKitState {
    bool lookupRunning = false;
    uint64_t lookupDoneFrame = 0;
    std::string idfa;
    // The record on disk: its folder and count of lines, known once it was read.
    bool recordKnown = false;
    std::string recordFolder;
    size_t recordLines = 0;
};

NativeKitState& Current() { return Engine::Shared<NativeKitState>(); }

bool IsUuid(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

// The identifier kept in the data folder. A damaged file is set aside and replaced; one that
// exists but cannot be read is left alone, and this session uses an identifier of its own.
std::string LoadOrCreateAdvertisingId() {
    const std::string path = Engine::DataFolder::File(VelmoraJava::ADVERTISING_ID_FILE);
    const Engine::StoredFileRead stored = Engine::ReadStoredFile(path, VelmoraJava::MAX_ADVERTISING_ID_BYTES);
    if (stored.state == Engine::StoredFileState::TooLarge) {
        Engine::Log::Warning("Native kit: advertising identifier file is invalid (" + stored.error + "), drawing a new one");
        if (!Platform::KeptFile::SetAside(path, "The damaged advertising identifier file")) return SystemRandomUuid();
    } else if (stored.exists() && !stored.ok()) {
        Engine::Log::Error("Native kit: the advertising identifier file " + path + " cannot be read (" + stored.error +
                           "); it is left as it is and this session uses a new identifier");
        return SystemRandomUuid();
    }
    if (stored.ok()) {
        std::string id = stored.text;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
        if (IsUuid(id)) return id;
        Engine::Log::Warning("Native kit: advertising identifier file is invalid, drawing a new one");
        if (!Platform::KeptFile::SetAside(path, "The damaged advertising identifier file")) return SystemRandomUuid();
    }
    std::string id = SystemRandomUuid();
    if (auto error = Engine::WriteFileAtomically(path, id + "\n"); !error.empty())
        Engine::Log::Warning("Native kit: cannot keep the advertising identifier: " + error);
    return id;
}

// The record's complete lines and their bytes from the start of the file.
struct RecordExtent {
    size_t lines = 0;
    size_t bytes = 0;
    bool tornTail = false;
    bool damaged = false;  // a complete line that is not one of the kit's (one JSON object)
};

// The kit writes lines of a few hundred bytes.
constexpr size_t MAX_RECORD_LINE = 64 * 1024;

constexpr size_t READ_CHUNK = 64 * 1024;

// The record as a stream, not through a link; nullptr with the reason in `error`.
FILE* OpenRecord(const std::string& path, std::string& error) {
    const int fd = Engine::OpenStoredFileForReading(path, error);
    if (fd < 0) return nullptr;
    FILE* in = ::fdopen(fd, "rb");
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return in;
}

RecordExtent MeasureRecord(const std::string& path) {
    RecordExtent extent;
    std::string error;
    FILE* in = OpenRecord(path, error);
    if (!in) return extent;
    char buf[READ_CHUNK];
    size_t offset = 0, n;
    std::string line;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                if (line.size() <= MAX_RECORD_LINE) line += buf[i];
                continue;
            }
            ++extent.lines;
            extent.bytes = offset + i + 1;
            if (!extent.damaged)
                extent.damaged = line.size() > MAX_RECORD_LINE || line.empty() || line.front() != '{' ||
                                 !nlohmann::json::accept(line);
            line.clear();
        }
        offset += n;
    }
    std::fclose(in);
    extent.tornTail = offset > extent.bytes;
    return extent;
}

// Rewrites the record, as `extent` measured it, with only its last `keep` complete lines,
// streamed through a small buffer (the record reaches megabytes); a torn last line goes too.
bool TrimRecord(const std::string& path, const RecordExtent& extent, size_t keep) {
    const std::string error = Engine::WriteFileAtomicallyInPieces(path, [&](const Engine::PieceWriter& write) {
        std::string openError;
        FILE* in = OpenRecord(path, openError);
        if (!in) return openError;
        size_t skip = extent.lines > keep ? extent.lines - keep : 0, offset = 0, n;
        char buf[READ_CHUNK];
        while (offset < extent.bytes && (n = std::fread(buf, 1, sizeof buf, in)) > 0) {
            size_t from = 0;
            while (skip > 0 && from < n)
                if (buf[from++] == '\n') --skip;
            const size_t to = std::min(n, extent.bytes - offset);
            if (from < to && !write(std::string_view(buf + from, to - from))) break;
            offset += n;
        }
        const bool failed = std::ferror(in) != 0;
        std::fclose(in);
        return failed ? "cannot read " + path : std::string();
    });
    if (error.empty()) return true;
    Engine::Log::Warning("Native kit: cannot trim the record of calls: " + error);
    return false;
}

void TraceCall(const char* method, const nlohmann::json& args) {
    if (Engine::Trace::Enabled()) Engine::Trace::Record("native", std::string(VelmoraJava::CLASS_NAME) + "." + method, args.dump());
}

}  // namespace

void VelmoraJava::Store(const std::string& jsonLine) {
    NativeKitState& s = Current();
    const std::string path = Engine::DataFolder::File(EVENTS_FILE);
    if (!s.recordKnown || s.recordFolder != Engine::DataFolder::Path()) {
        RecordExtent extent = MeasureRecord(path);
        // New lines after garbage would look like part of it: a damaged record is kept aside
        // and begun anew.
        if (extent.damaged) {
            if (!Platform::KeptFile::SetAside(path, "The damaged record of the kit's calls")) return;
            extent = {};
        }
        // A last line without its end is an append that a kill or a full disk cut short; the
        // next line must not be glued to it.
        if (extent.tornTail && !TrimRecord(path, extent, extent.lines)) return;
        s.recordLines = extent.lines;
        s.recordKnown = true;
        s.recordFolder = Engine::DataFolder::Path();
    }
    if (auto error = Engine::AppendToFile(path, jsonLine + "\n"); !error.empty()) {
        Engine::Log::Warning("Native kit: cannot store the call: " + error);
        s.recordKnown = false;  // the line may have been cut short: measured again next time
        return;
    }
    // Trimmed only now and then, so that a call costs one append.
    if (++s.recordLines >= 2 * MAX_STORED_LINES && TrimRecord(path, MeasureRecord(path), MAX_STORED_LINES))
        s.recordLines = MAX_STORED_LINES;
}

void VelmoraJava::Init(const std::string& appToken, const std::string& gameId) {
    const std::string redacted = "<redacted " + std::to_string(appToken.size()) + " chars>";
    nlohmann::json args = nlohmann::json::array({redacted, gameId});
    TraceCall("Init", args);
    Store(nlohmann::json{{"call", "Init"}, {"frame", Engine::Time::frameCount()}, {"args", args}}.dump());
}

void VelmoraJava::SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context,
                            const std::string& appVersion, const std::string& device, const std::string& deviceId,
                            const std::string& deviceIDFA, const std::string& deviceOS, const std::string& fps,
                            const std::string& source, const std::string& campaign) {
    auto text = [](const std::string& v) {
        // Java strings: the bridge passes text through; invalid UTF-8 becomes U+FFFD.
        return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    std::string args = "[" + text(eventName) + "," + std::to_string(level) + "," + std::to_string(stage) + "," +
                       text(context) + "," + text(appVersion) + "," + text(device) + "," + text(deviceId) + "," +
                       text(deviceIDFA) + "," + text(deviceOS) + "," + text(fps) + "," + text(source) + "," +
                       text(campaign) + "]";
    if (Engine::Trace::Enabled()) Engine::Trace::Record("native", std::string(CLASS_NAME) + ".SendEvent", args);
    Store("{\"call\":\"SendEvent\",\"frame\":" + std::to_string(Engine::Time::frameCount()) + ",\"args\":" + args + "}");
}

void VelmoraJava::determineAdvertisingInfo() {
    NativeKitState& s = Current();
    TraceCall("determineAdvertisingInfo", nlohmann::json::array());
    s.lookupRunning = true;
    s.lookupDoneFrame = Engine::Time::frameCount() + LOOKUP_FRAMES;
}

bool VelmoraJava::CheckIdfa() {
    NativeKitState& s = Current();
    if (s.lookupRunning && Engine::Time::frameCount() >= s.lookupDoneFrame) {
        s.idfa = LoadOrCreateAdvertisingId();
        s.lookupRunning = false;
    }
    return s.lookupRunning;
}

std::string VelmoraJava::IDFA() { return Current().idfa; }

std::string ProcessLocale() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        std::string first = value;
        first = first.substr(0, first.find(':'));  // LANGUAGE is a priority list
        if (first.empty() || first == "C" || first.rfind("C.", 0) == 0 || first == "POSIX") continue;
        return first;
    }
    return "";
}

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    auto add = [&out](const std::string& locale) {
        if (locale.empty() || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX") return;
        out.push_back(locale);
    };
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value) continue;
        std::string rest = value;
        for (size_t colon; (colon = rest.find(':')) != std::string::npos; rest.erase(0, colon + 1)) add(rest.substr(0, colon));
        add(rest);
    }
    // On Linux SDL reads LANG before LANGUAGE and no LC_ variable, hence the list above first;
    // elsewhere it knows the system's own list.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language; ++l)
            add(std::string(l->language) + (l->country ? std::string("_") + l->country : std::string()));
        SDL_free(locales);
    }
    return out;
}

std::string DefaultLocaleLanguage() {
    std::string code = ProcessLocale();
    code = code.substr(0, code.find_first_of("_-.@"));
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

}  // namespace Platform::NativeKit

#include "platform/nativekit/VelmoraJava.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace Platform::NativeKit {

namespace {

struct State {
    bool lookupRunning = false;
    uint64_t lookupDoneFrame = 0;
    std::string idfa;
    bool linesLoaded = false;
    std::string linesFolder;
    std::deque<std::string> lines;
};

State& S() {
    static State state;
    return state;
}

std::string NewAdvertisingId() {
    // A version-4 UUID from the run's generator.
    char buf[37];
    uint32_t w[4] = {Engine::Random::Next(), Engine::Random::Next(), Engine::Random::Next(), Engine::Random::Next()};
    w[1] = (w[1] & 0xFFFF0FFFu) | 0x00004000u;
    w[2] = (w[2] & 0x3FFFFFFFu) | 0x80000000u;
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%04x%08x", w[0], w[1] >> 16, w[1] & 0xFFFF, w[2] >> 16,
                  w[2] & 0xFFFF, w[3]);
    return buf;
}

std::string LoadOrCreateAdvertisingId() {
    const std::string path = Engine::DataFolder::File(VelmoraJava::ADVERTISING_ID_FILE);
    if (auto text = Engine::ReadWholeFile(path)) {
        std::string id = *text;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
        if (id.size() == 36) return id;
        Engine::Log::Warning("Native kit: advertising identifier file is invalid, drawing a new one");
    }
    std::string id = NewAdvertisingId();
    if (auto error = Engine::WriteFileAtomically(path, id + "\n"); !error.empty())
        Engine::Log::Warning("Native kit: cannot keep the advertising identifier: " + error);
    return id;
}

void TraceCall(const char* method, const nlohmann::json& args) {
    if (Engine::Trace::Enabled()) Engine::Trace::Record("native", std::string(VelmoraJava::CLASS_NAME) + "." + method, args.dump());
}

}  // namespace

void VelmoraJava::Store(const std::string& jsonLine) {
    State& s = S();
    const std::string path = Engine::DataFolder::File(EVENTS_FILE);
    if (!s.linesLoaded || s.linesFolder != Engine::DataFolder::Path()) {
        s.lines.clear();
        if (auto text = Engine::ReadWholeFile(path)) {
            size_t start = 0;
            while (start < text->size()) {
                size_t end = text->find('\n', start);
                if (end == std::string::npos) end = text->size();
                if (end > start) s.lines.push_back(text->substr(start, end - start));
                start = end + 1;
            }
        }
        s.linesLoaded = true;
        s.linesFolder = Engine::DataFolder::Path();
    }
    s.lines.push_back(jsonLine);
    while (s.lines.size() > MAX_STORED_LINES) s.lines.pop_front();
    // Sized once: the record is rewritten whole at every call and reaches a megabyte or more.
    size_t size = 0;
    for (const auto& line : s.lines) size += line.size() + 1;
    std::string content;
    content.reserve(size);
    for (const auto& line : s.lines) content.append(line).push_back('\n');
    if (auto error = Engine::WriteFileAtomically(path, content); !error.empty())
        Engine::Log::Warning("Native kit: cannot store the call: " + error);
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
    State& s = S();
    TraceCall("determineAdvertisingInfo", nlohmann::json::array());
    s.lookupRunning = true;
    s.lookupDoneFrame = Engine::Time::frameCount() + LOOKUP_FRAMES;
}

bool VelmoraJava::CheckIdfa() {
    State& s = S();
    if (s.lookupRunning && Engine::Time::frameCount() >= s.lookupDoneFrame) {
        s.idfa = LoadOrCreateAdvertisingId();
        s.lookupRunning = false;
    }
    return s.lookupRunning;
}

std::string VelmoraJava::IDFA() { return S().idfa; }

void VelmoraJava::Reset() { S() = State{}; }

std::string DefaultLocaleLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string code = value;
        code = code.substr(0, code.find_first_of("_.@"));
        if (code == "C" || code == "POSIX") return "";
        for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return code;
    }
    return "";
}

}  // namespace Platform::NativeKit

/*
 * Runs the kit under controlled conditions and lets tests read back what it did. SetUp clears the
 * environment and creates the folder before NewRuntime builds a context on it, and Restart
 * replaces the context but keeps the folder, which stands for a second launch. Helpers step
 * frames, wait for a condition, and read the stored native calls, data files and log lines.
 * ConfigServer runs the server tool as a child process and learns its port from the first line
 * printed; UseHost passes an address on to the build settings.
 */
#pragma once
// A fresh kit per test: temporary data folder, no configuration host, a game context of its own
// (so a fresh kit), the log lines collected, and the native kit's stored calls readable.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Prefs.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"
#include "kit/Velmora.h"
#include "kit/VelmoraConfig.h"
#include "kit/VelmoraRemoteConfig.h"
#include "platform/BuildSettings.h"
#include "platform/nativekit/VelmoraJava.h"

namespace KitTest {

struct LogLine {
    std::string message;
    Engine::LogLevel level;
};

// Certificate and proxy settings that change where and how the request goes.
inline constexpr const char* TRANSPORT_VARIABLES[] = {"PUCKMERGE_CA_FILE", "SSL_CERT_FILE", "SSL_CERT_DIR",
                                                      "http_proxy",        "https_proxy",   "HTTPS_PROXY",
                                                      "ALL_PROXY",         "all_proxy",     "no_proxy",
                                                      "NO_PROXY"};

class KitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/puckmerge_kit_XXXXXX";
        folder = mkdtemp(pattern);
        // Cleared before the runtime exists, so settings from the developer's shell cannot affect
        // what a test reads at start-up.
        for (const char* v : TRANSPORT_VARIABLES) unsetenv(v);
        for (const char* v : {"PUCKMERGE_CONFIG_HOST", "PUCKMERGE_GAME_ID", "PUCKMERGE_APP_TOKEN", "LANGUAGE",
                              "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(v);
        NewRuntime();
    }
    void TearDown() override {
        // Ends the runtime first, because that saves the preferences into the folder removed
        // below.
        EndRuntime();
        unsetenv("PUCKMERGE_CONFIG_HOST");
        for (const char* v : TRANSPORT_VARIABLES) unsetenv(v);
        std::filesystem::remove_all(folder);
    }

    // A new process start: a fresh game context (so a fresh kit) on the same data folder, with
    // the preferences that the last one left in it.
    void NewRuntime() {
        // make_unique builds the new context before the assignment drops an old one. EndRuntime
        // must therefore have reset it already, or two contexts would be alive at once.
        context = std::make_unique<Engine::Context>();
        runtime = &context->runtime();
        // The folder is chosen before Load, which would otherwise not read the preferences of this
        // test's folder.
        Engine::DataFolder::Use(folder);
        Engine::Prefs::Load();
        logConnection = Engine::Log::MessageReceived().Connect(
            [this](const std::string& m, const std::string&, Engine::LogLevel l) { logs.push_back({m, l}); });
    }
    void EndRuntime() {
        logConnection.Disconnect();
        // Saved while the context is still alive, so the Load of the next start finds the values.
        Engine::Prefs::Save();
        context.reset();
        runtime = nullptr;
    }
    void Restart() {
        EndRuntime();
        // Log counts start again with the new launch, while the stored native calls stay in the
        // folder and add up over launches.
        logs.clear();
        NewRuntime();
    }

    // Sixty frames make one second of game time.
    void Frame() { runtime->Frame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Steps frames until `done`, giving the HTTP transfer real time to progress.
    bool FramesUntil(const std::function<bool()>& done, double realSeconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        // The condition is tested before a frame is run, so one that already holds costs no frame
        // and cannot time out.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            // At least 1 ms per frame means at most about 10000 frames in the default 10 s, or
            // some 167 s of game time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool StartKit(double realSeconds = 10) {
        VelmoraConfig::Init();
        return FramesUntil([] { return Velmora::Current().initialized; }, realSeconds);
    }

    // The native kit's stored calls, optionally only SendEvent calls named `event`.
    std::vector<nlohmann::json> NativeCalls() const {
        std::vector<nlohmann::json> out;
        // If the file does not exist yet, the loop reads nothing and the result is empty.
        std::ifstream in(Engine::DataFolder::File(Platform::NativeKit::VelmoraJava::EVENTS_FILE));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The result holds the argument arrays without the call name: index 0 is the event name and
    // index 3 the payload as JSON text.
    std::vector<nlohmann::json> NativeEvents(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (auto& c : NativeCalls())
            if (c["call"] == "SendEvent" && c["args"][0] == event) out.push_back(c["args"]);
        return out;
    }
    int CountLogs(const std::string& prefix, Engine::LogLevel level) const {
        int n = 0;
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        for (auto& l : logs) n += l.level == level && l.message.rfind(prefix, 0) == 0;
        return n;
    }
    std::string ReadData(const std::string& name) const {
        // The marker lets a test tell a file without readable content from an empty one.
        return Engine::ReadWholeFile(Engine::DataFolder::File(name)).value_or("<missing>");
    }
    void WriteData(const std::string& name, const std::string& content) const {
        // An empty string means success. A failed ASSERT leaves this helper, not the calling test.
        ASSERT_EQ(Engine::WriteFileAtomically(Engine::DataFolder::File(name), content), "");
    }
    static std::string CacheName() {
        const auto& s = Platform::BuildSettings::Current();
        return VelmoraSpace::VelmoraRemoteConfig::DocumentName(s.gameId, s.appVersion);
    }

    std::string folder;
    std::unique_ptr<Engine::Context> context;
    // Borrowed from context, and null between EndRuntime and the next NewRuntime.
    Engine::Runtime* runtime = nullptr;
    std::vector<LogLine> logs;
    Engine::Connection logConnection;
};

// The configuration server tool as a child process on a free loopback port.
class ConfigServer {
public:
    // Blocks until the child prints its port or closes its output. After a failure port stays 0.
    explicit ConfigServer(std::vector<std::string> args) {
        const std::string binary = std::string(PUCKMERGE_TOOLS_DIR) + "/config_server/config_server";
        if (!std::filesystem::exists(binary)) {
            ADD_FAILURE() << "build the config_server target first: " << binary;
            return;
        }
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The array points into binary and args, which outlive the spawn, and must end with a null
        // pointer.
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end has to go, or a child that dies before printing would
        // leave fgets waiting forever.
        close(out[1]);
        _out = fdopen(out[0], "r");
        char line[256];
        if (_pid > 0 && _out && std::fgets(line, sizeof line, _out)) std::sscanf(line, "port %d", &port);
        // From here on reads return at once when nothing is waiting, so Requests cannot stall a
        // test.
        if (_out) fcntl(fileno(_out), F_SETFL, O_NONBLOCK);
    }
    ~ConfigServer() {
        // The guard matters: kill with −1 would signal every process the user may signal. Waiting
        // afterwards reaps the child.
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        if (_out) fclose(_out);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Lines "request TARGET authorization=..." printed so far.
    std::vector<std::string> Requests() {
        char line[4096];
        while (_out && std::fgets(line, sizeof line, _out)) {
            std::string s = line;
            if (!s.empty() && s.back() == '\n') s.pop_back();
            _requests.push_back(s);
        }
        // An empty pipe sets the stream's error flag; clearing it lets a later call read new
        // lines.
        clearerr(_out);
        return _requests;
    }

    int port = 0;

private:
    pid_t _pid = -1;
    FILE* _out = nullptr;
    // A line can be read from the pipe once, so lines are kept here and Requests returns the whole
    // list so far.
    std::vector<std::string> _requests;
};

inline void UseHost(const std::string& url) {
    // Set before Reload, which has to find the new value.
    setenv("PUCKMERGE_CONFIG_HOST", url.c_str(), 1);
    Platform::BuildSettings::Reload();
}

}  // namespace KitTest

#pragma once
// A fresh process for the shell: temporary data folder, a game with tweens (its own analytics
// and sound), clean statics of the kit, haptics and input, the log lines collected, and small helpers
// to build objects from JSON and to step frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Connection.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenSystem.h"
#include "kit/Velmora.h"
#include "kit/VelmoraRemoteConfig.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/haptics/Haptics.h"

namespace ShellTest {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        context = std::make_unique<Engine::Context>();
        runtime = &context->runtime();
        folder = std::make_unique<TempFolder>();
        ResetStatics();
        tweens = std::make_unique<Engine::TweenSystem>();
        logConnection = Engine::Log::MessageReceived().Connect([this](const std::string& m, const std::string&, Engine::LogLevel l) {
            logs.push_back({m, l});
        });
    }
    void TearDown() override {
        logConnection.Disconnect();
        tweens.reset();
        ResetStatics();
        folder.reset();
        context.reset();
        runtime = nullptr;
    }
    static void ResetStatics() {
        Engine::Prefs::DeleteAll();
        Platform::Analytics::AnalyticsSdk::Close();
    }

    // Builds root objects from a JSON array of nodes (the scene format); fails the test on errors.
    std::vector<Engine::GameObject*> Build(const std::string& nodesJson) {
        std::vector<std::string> errors;
        auto list = Engine::ObjectList::FromJson(nlohmann::json::parse(nodesJson), "test", errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        return list ? list->Instantiate() : std::vector<Engine::GameObject*>{};
    }
    bool BuildSceneFile(const std::string& relative) {
        return Engine::LoadSceneFile(std::string(PUCKMERGE_ASSETS_DIR) + "/" + relative);
    }

    void Frame() { runtime->Frame(1 / 60.0f); }
    // Frames until `seconds` of unscaled time have passed.
    void Run(double seconds) {
        const double end = Engine::Time::unscaledTime() + seconds;
        while (Engine::Time::unscaledTime() + 1e-6 < end) Frame();
    }
    bool Logged(const std::string& text, Engine::LogLevel level) const {
        for (auto& l : logs)
            if (l.level == level && l.message.find(text) != std::string::npos) return true;
        return false;
    }

    struct LogLine {
        std::string message;
        Engine::LogLevel level;
    };
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<Engine::Context> context;
    Engine::Runtime* runtime = nullptr;
    std::unique_ptr<Engine::TweenSystem> tweens;
    Engine::Connection logConnection;
    std::vector<LogLine> logs;
};

}  // namespace ShellTest

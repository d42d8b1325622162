#pragma once
// A runtime with a tween system, stepped headless at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace TweenTesting {

constexpr float FRAME = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        Engine::Random::Seed(7);
        logged = Engine::Log::MessageReceived().Connect([this](const std::string& m, const std::string&,
                                                             Engine::LogLevel level) {
            if (level != Engine::LogLevel::Info) problems.push_back(m);
        });
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(FRAME);
    }
    // Whole frames for `seconds` of game time at time scale 1.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

    Engine::GameObject* Object(const char* name = "target") { return runtime.CreateObject(name); }

    Engine::Context context;

    Engine::Runtime& runtime = context.runtime();
    Engine::TweenSystem tweens;
    std::vector<std::string> problems;  // warnings and errors logged
    Engine::Connection logged;
};

}  // namespace TweenTesting

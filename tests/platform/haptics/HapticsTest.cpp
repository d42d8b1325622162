/*
 * Sends light and heavy taps and checks where they end up: at the current backend, in the game's
 * own counts and in its trace. The switch stands before all three, so a tap made while it is off
 * leaves no mark in any of them. Switch, backend and counts belong to the current context, which
 * is why one test opens a second context inside the first. Tests that install a local backend take
 * it out again with a null pointer before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Trace.h"
#include "platform/haptics/CountingHapticsBackend.h"
#include "platform/haptics/Haptics.h"

using Platform::Haptics;

namespace {

class HapticsTest : public ::testing::Test {
protected:
    Engine::Context context;  // taps are traced in its trace
    ~HapticsTest() override {
        // The trace lets go of its file before the folder is removed. In tests that never asked
        // for a trace path the folder is empty and the removal does nothing.
        Engine::Trace::Close();
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }

    std::string TracePath() {
        // The test's name is part of the path, so that tests do not share a trace file.
        _folder = std::filesystem::temp_directory_path() /
                  ("puckmerge-haptics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_folder);
        return (_folder / "trace.jsonl").string();
    }
    static std::vector<std::string> Lines(const std::string& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::filesystem::path _folder;
};

// Keeps the taps in order, true for heavy, which mere counts could not show.
struct RecordingBackend : Platform::IHapticsBackend {
    void Play(bool heavy) override { played.push_back(heavy); }
    std::vector<bool> played;
};

TEST_F(HapticsTest, TapsReachTheBackendAndTheCounts) {
    Haptics::LightTap();
    Haptics::HeavyTap();
    Haptics::LightTap();
    EXPECT_EQ(Haptics::LightCount(), 2);
    EXPECT_EQ(Haptics::HeavyCount(), 1);
    // The cast holds only while the default backend is in place, so the reference is taken before
    // another one is installed.
    auto& counting = static_cast<Platform::CountingHapticsBackend&>(Haptics::Backend());
    EXPECT_EQ(counting.lightCount, 2);
    EXPECT_EQ(counting.heavyCount, 1);

    RecordingBackend device;
    Haptics::SetBackend(&device);
    Haptics::HeavyTap();
    Haptics::LightTap();
    EXPECT_EQ(device.played, (std::vector<bool>{true, false}));
    EXPECT_EQ(counting.heavyCount, 1);  // the counting backend is no longer asked
    // One heavy tap before the change and one after: the game's counts run on across backends,
    // while the counting backend stays at 1.
    EXPECT_EQ(Haptics::HeavyCount(), 2);
    Haptics::SetBackend(nullptr);
}

TEST_F(HapticsTest, SwitchedOffSilencesEveryTapUntilSwitchedOn) {
    EXPECT_TRUE(Haptics::IsEnabled());
    RecordingBackend device;
    Haptics::SetBackend(&device);
    Haptics::SetEnabled(false);
    Haptics::LightTap();
    Haptics::HeavyTap();
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_TRUE(device.played.empty());
    // Silenced taps are not counted either.
    EXPECT_EQ(Haptics::LightCount() + Haptics::HeavyCount(), 0);
    Haptics::SetEnabled(true);
    Haptics::HeavyTap();
    // One tap and not three: those made while switched off are dropped, not played later.
    EXPECT_EQ(device.played.size(), 1u);
    Haptics::SetBackend(nullptr);
}

TEST_F(HapticsTest, TheSwitchTheBackendAndTheCountsBelongToOneGame) {
    RecordingBackend device;
    Haptics::SetBackend(&device);
    Haptics::HeavyTap();
    Haptics::SetEnabled(false);
    {
        Engine::Context next;
        // Makes the new game current until the block ends; the calls inside then find its fresh
        // switch, counts and backend.
        Engine::Context::Scope scope(next);
        EXPECT_TRUE(Haptics::IsEnabled());
        EXPECT_EQ(Haptics::HeavyCount(), 0);
        Haptics::LightTap();  // to this game's counting backend, not the other's device
        EXPECT_EQ(Haptics::LightCount(), 1);
    }
    // The outer game is current again and unchanged: still switched off, with its one heavy tap
    // and no trace of the other's light one.
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_EQ(Haptics::HeavyCount(), 1);
    EXPECT_EQ(Haptics::LightCount(), 0);
    EXPECT_EQ(device.played, (std::vector<bool>{true}));
    Haptics::SetBackend(nullptr);
}

TEST_F(HapticsTest, PlayedTapsAreTracedAndSilencedOnesAreNot) {
    const std::string path = TracePath();
    ASSERT_TRUE(Engine::Trace::Open(path));
    Haptics::LightTap();
    Haptics::SetEnabled(false);
    Haptics::LightTap();
    Haptics::SetEnabled(true);
    Haptics::HeavyTap();
    Engine::Trace::Close();
    auto lines = Lines(path);
    // Three taps were made, but the middle one fell while the switch was off, so the heavy tap is
    // the second line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"kind\":\"haptic\",\"name\":\"light\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"kind\":\"haptic\",\"name\":\"heavy\""), std::string::npos) << lines[1];
}

}  // namespace

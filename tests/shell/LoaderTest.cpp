/*
 * Runs the loader scene on a simulated clock and records when it hands over to the "Game" scene.
 * SetUp registers the "Loader" scene; each test then chooses whether "Game" exists and whether the
 * kit is ready, loads the scene and steps frames. The registered "Game" callback writes the time
 * into gameLoadedAt, which ends the RunUntilGame loop, while that loop also notes when the bar
 * appears and fills. Expectations then compare these times, the collected log lines, the recorded
 * analytics calls and the stored preferences.
 */
#include <algorithm>
#include <cmath>

#include "ShellFixture.h"
#include "engine/render/ui/Slider.h"
#include "shell/loader/LoaderController.h"
#include "services/analytics/AnalyticsService.h"
#include "shell/loader/LoaderData.h"

namespace ShellTest {
namespace {

using Game::Loader::LoaderData;
using Platform::Analytics::AnalyticsSdk;
using Platform::Analytics::RecordedCall;

class LoaderTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base must run first: it creates the runtime used below and clears the stored
        // preferences.
        ShellFixture::SetUp();
        // The first-start test looks for this value in the saved store.
        VelmoraSpace::VelmoraRemoteConfig::Current().version = "7";
        runtime->RegisterScene("Loader", [this] { ASSERT_TRUE(BuildSceneFile("scenes/Loader.json")); });
    }
    void RegisterGame() {
        runtime->RegisterScene("Game", [this] { gameLoadedAt = Engine::Time::time(); });
    }
    // Looks the bar up afresh on each call, as scene changes replace the objects; null when the
    // scene has no LoaderUI.
    Engine::UI::Slider* Bar() {
        auto* o = runtime->Find("LoaderUI");
        return o ? o->GetComponentInChildren<Engine::UI::Slider>() : nullptr;
    }
    // Runs until the game scene loads or `limit` seconds pass; samples the bar each frame.
    void RunUntilGame(double limit, double kitReadyAt = -1) {
        // `limit` is compared with the clock itself, not with the time since the call, so a second
        // call in one test needs a larger limit than the first.
        while (gameLoadedAt < 0 && Engine::Time::time() < limit) {
            if (startedAt < 0 && Bar()) startedAt = Engine::Time::time();
            // Set before Frame(), so the frame that follows already sees a ready kit. A negative
            // kitReadyAt leaves the flag as the test set it.
            if (kitReadyAt >= 0 && Engine::Time::time() >= kitReadyAt) Velmora::Current().initialized = true;
            if (auto* bar = Bar()) {
                // The barFullAt check keeps the first full frame; later ones would overwrite it.
                if (bar->value() >= 1 && barFullAt < 0) barFullAt = Engine::Time::time();
            }
            Frame();
        }
    }
    float gameLoadedAt = -1;
    float barFullAt = -1;
    float startedAt = -1;  // time of the first frame after the scene was built (its Start)
};

TEST_F(LoaderTest, ReadyKitLeavesForTheGameAfterOneLookAndTheDelayedCall) {
    RegisterGame();
    Velmora::Current().initialized = true;
    runtime->LoadScene("Loader");
    Frame();
    ASSERT_NE(Bar(), nullptr);
    EXPECT_LT(Bar()->value(), 0.1f);
    RunUntilGame(2);
    // 0.2 s wait, then 0.1 s delayed call; a frame is 1/60 s.
    EXPECT_NEAR(gameLoadedAt, 0.3f, 2.5f / 60);
    // The tolerance is two and a half frames, about 0.042 s. The bar is full at the look that
    // finds the kit, 0.1 s before the scene changes.
    EXPECT_NEAR(barFullAt, 0.2f, 2.5f / 60);
    EXPECT_TRUE(Logged("PublisherKit initialized", Engine::LogLevel::Info));
    EXPECT_EQ(runtime->activeScene(), "Game");
}

TEST_F(LoaderTest, LateKitFillsTheBarInFiveSecondsAndLeavesAtTheNextLook) {
    RegisterGame();
    runtime->LoadScene("Loader");
    // Ready at 7 s, two seconds after the bar is full, so a full bar alone can't be what starts
    // the game.
    RunUntilGame(12, 7.0);
    EXPECT_NEAR(barFullAt, 5.0f, 2.5f / 60);
    // Looks come every 0.2 s from the scene's start; the first at or after 7 s sees the kit,
    // and the scene loads 0.1 s after that look.
    const float look = gameLoadedAt - 0.1f;
    EXPECT_GE(look, 7.0f - 1e-3f);
    // At worst the kit turns ready just after a look, so the next comes 0.2 s later; one and a
    // half frames are added for rounding to frames.
    EXPECT_LT(look, 7.2f + 1.5f / 60);
    const float sinceStart = look - startedAt;
    // Counted in looks, the time must be near a whole number: 7.0 s after the start is look 35.
    // The tolerance is 0.025 s / 0.2 s, an eighth of a look.
    EXPECT_NEAR(sinceStart / 0.2f, std::round(sinceStart / 0.2f), 1.5f / 60 / 0.2f);
    EXPECT_FALSE(Logged("is not in the build", Engine::LogLevel::Error));
}

TEST_F(LoaderTest, KitNeverReadyKeepsWaitingWithoutError) {
    RegisterGame();
    runtime->LoadScene("Loader");
    // Eight seconds reach well past the 5 s fill, so the bar must also stay at exactly 1 once
    // full.
    RunUntilGame(8);
    EXPECT_LT(gameLoadedAt, 0);
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FLOAT_EQ(Bar()->value(), 1);
    for (auto& l : logs) EXPECT_NE(l.level, Engine::LogLevel::Error) << l.message;
}

// Gives the index of the first match, or calls.size() when there is none, so callers test for
// absence by comparing with the size.
size_t IndexOf(const std::vector<RecordedCall>& calls, RecordedCall::Kind kind, const std::string& name) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == kind && calls[i].name == name) return i;
    return calls.size();
}

TEST_F(LoaderTest, FirstStartIsReportedBeforeGameStartAndTheKeyIsFlushedAtOnce) {
    // No "Game" in the build: the scene load only logs, so nothing but the loader itself
    // can have written the store to disk.
    Velmora::Current().initialized = true;
    runtime->LoadScene("Loader");
    // Without a "Game" callback gameLoadedAt never changes, so a fixed run is used; 0.5 s covers
    // the 0.3 s until the load.
    Run(0.5);
    EXPECT_TRUE(Logged("'Game' is not in the build", Engine::LogLevel::Error));

    const auto calls = AnalyticsSdk::Calls();
    const size_t firstOpen = IndexOf(calls, RecordedCall::Kind::Event, "first_open");
    ASSERT_LT(firstOpen, calls.size());
    // With no user property recorded this stays 0, and the comparison below fails, since no index
    // is less than 0.
    size_t lastProperty = 0;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == RecordedCall::Kind::UserProperty) lastProperty = i;
    EXPECT_LT(firstOpen, lastProperty) << "the game start's user property comes after first_open";

    const auto onDisk = Engine::ReadWholeFile(folder->File(Engine::Prefs::FILE_NAME));
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_NE(onDisk->find("\"game.initial_version\""), std::string::npos);
    EXPECT_NE(onDisk->find("\"7\""), std::string::npos);
    EXPECT_FALSE(LoaderData::IsFirstGameStart());
}

TEST_F(LoaderTest, LaterStartsReportOnlyTheGameStart) {
    // Differs from the "7" of SetUp, so an overwritten value would show at the end.
    Engine::Prefs::SetString(LoaderData::KEY_INITIAL_VERSION, "6");
    RegisterGame();
    Velmora::Current().initialized = true;
    runtime->LoadScene("Loader");
    RunUntilGame(2);
    const auto calls = AnalyticsSdk::Calls();
    EXPECT_EQ(IndexOf(calls, RecordedCall::Kind::Event, "first_open"), calls.size());
    // Keeps the absence of first_open from passing merely because nothing was recorded.
    EXPECT_FALSE(calls.empty());
    EXPECT_EQ(Engine::Prefs::GetString(LoaderData::KEY_INITIAL_VERSION), "6");
}

// The debug navigation brings the loader back: the facade made at the first pass stays, and the
// second Initialize says so.
TEST_F(LoaderTest, ALoaderBroughtBackKeepsTheFacadeAndSaysSo) {
    RegisterGame();
    Velmora::Current().initialized = true;
    runtime->LoadScene("Loader");
    RunUntilGame(2);
    Services::Analytics::IAnalyticsService* facade = &Services::Analytics::AnalyticsService::Current();
    // Without this reset the second RunUntilGame would return at once.
    gameLoadedAt = -1;
    runtime->LoadScene("Loader");
    RunUntilGame(4);
    ASSERT_GE(gameLoadedAt, 0);
    EXPECT_EQ(&Services::Analytics::AnalyticsService::Current(), facade);
    // The log is never cleared between the passes, so one match covers both of them.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](auto& l) { return l.message == "AnalyticsService has already been called"; }),
              1);
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](auto& l) { return l.level == Engine::LogLevel::Error; }), 1);
}

// This scene has no LoaderUI, so Bar() stays null and only the leaving time is measured.
TEST_F(LoaderTest, MissingBarIsASetUpErrorButTheLoaderStillLeaves) {
    RegisterGame();
    Velmora::Current().initialized = true;
    runtime->RegisterScene("BareLoader", [this] { Build(R"([{"name": "L", "components": [{"type": "LoaderController"}]}])"); });
    runtime->LoadScene("BareLoader");
    RunUntilGame(2);
    EXPECT_TRUE(Logged("loaderSlider is not set", Engine::LogLevel::Error));
    EXPECT_NEAR(gameLoadedAt, 0.3f, 2.5f / 60);
}

}  // namespace
}  // namespace ShellTest

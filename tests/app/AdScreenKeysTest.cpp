// The ad stand-in's screen without a pointer: a pressing key or controller button closes it
// once its close button shows, and nothing else does.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SdlEvents.h"
#include "TempFolder.h"
#include "app/GateRoute.h"
#include "engine/core/Runtime.h"
#include "engine/input/PressGate.h"
#include "engine/render/Renderer.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdScreen.h"

namespace {

using namespace Platform::Ads;

using SdlEvents::KeyDown;

// Gives PadButtonDown the one-argument shape of KeyDown, so both kinds of press read alike in the
// case table.
SDL_Event PadDown(SDL_GameControllerButton b) { return SdlEvents::PadButtonDown(b); }

class AdScreenKeys : public ::testing::Test {
protected:
    // Real time in the runtime is whatever `now` holds, so a test moves through an ad's countdown
    // without waiting.
    AdScreenKeys() { runtime.SetRealClock([this] { return now; }); }
    // The clock is set before the frame runs, so that frame already sees the new time. The frame
    // step stays 1/60 s however far the clock jumped.
    void At(double t) {
        now = t;
        runtime.Frame(1 / 60.f);
    }
    // A rewarded ad that waits for its close button; `countdownOver` lets it show.
    void ShowAd(bool countdownOver) {
        // With no load latency the ad is ready after one short frame. Its 5 seconds are then
        // either passed by the jump of 10 or still running after the jump of 1.
        AdNetworkSettings s;
        s.waitForCloseButton = true;
        s.rewarded.durationSeconds = 5;
        s.rewarded.loadLatencySeconds = 0;
        AdNetwork::Configure(s);
        AdNetwork::LoadRewardedAd("unit");
        At(now + 0.01);
        ASSERT_TRUE(AdNetwork::IsRewardedAdReady("unit"));
        AdNetwork::ShowRewardedAd("unit", "p");
        At(now + 0.1);
        At(now + (countdownOver ? 10 : 1));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(AdScreen::Current().showing);
        ASSERT_EQ(AdScreen::Current().closable, countdownOver);
    }
    // Sends the event through a fresh gate that already counts the game as drawn, then runs a
    // frame before looking, so a close asked for by the event has taken effect. The gate must drop
    // the event whether or not it closes the ad.
    bool ClosedBy(const SDL_Event& e) {
        Engine::PressGate gate;
        gate.SetGameDrawn();
        EXPECT_EQ(App::RouteThroughGate(gate, e, renderer), Engine::PressGate::Route::Drop) << "the game never sees it";
        At(now + 0.1);
        return !AdScreen::Current().showing;
    }

    // Must stay above `runtime`, which is bound to it: members are initialized in the order they
    // are declared.
    Engine::Context context;
    Engine::Runtime& runtime = context.runtime();
    TempFolder folder;
    Engine::Renderer renderer{108, 192};
    double now = 0;
};

TEST_F(AdScreenKeys, PressingKeysAndButtonsCloseTheAdOnceItMayClose) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool countdownOver, closes;
    };
    const Case cases[] = {
        {"Enter", KeyDown(SDLK_RETURN), true, true},
        {"Space", KeyDown(SDLK_SPACE), true, true},
        {"Escape", KeyDown(SDLK_ESCAPE), true, true},
        {"pad A", PadDown(SDL_CONTROLLER_BUTTON_A), true, true},
        {"pad B", PadDown(SDL_CONTROLLER_BUTTON_B), true, true},
        {"a held shot key repeats", KeyDown(SDLK_SPACE, true), true, false},
        {"an aiming key", KeyDown(SDLK_LEFT), true, false},
        {"pad D-pad", PadDown(SDL_CONTROLLER_BUTTON_DPAD_UP), true, false},
        {"Enter before the close button shows", KeyDown(SDLK_RETURN), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowAd(c.countdownOver);
        EXPECT_EQ(ClosedBy(c.event), c.closes);
        if (AdScreen::Current().showing) {  // closed as the pointer would, for the next case
            // The early Enter case gets here with its countdown still running, so the clock has to
            // pass the 5 seconds before the close request.
            At(now + 10);
            AdScreen::RequestClose();
            At(now + 0.1);
        }
        ASSERT_FALSE(AdScreen::Current().showing);
    }
}

}  // namespace

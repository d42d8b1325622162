// The settings screen used without a pointer, in the real window: opened with Escape, its
// focus moved from control to control, the sound toggled and the screen closed, once by
// keyboard and once by a game controller (SDL's virtual one); then a rewarded ad watched and
// closed the same way. The focus ring must show on the focused control.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "SdlEvents.h"
#include "GameUp.h"
#include "TempFolder.h"
#include "app/GameSession.h"
#include "app/WindowedRun.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/window/MenuFocus.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfacePtr.h"
#include "engine/render/ui/Widget.h"
#include "platform/ads/AdScreen.h"

namespace {

// The parent test sets both variables for the process it starts. The child tests skip when either
// is absent, so a plain run of the whole binary opens no window from them.
constexpr const char* CHILD_DIR = "PUCKMERGE_MENU_TEST_DIR";
constexpr const char* CHILD_KIND = "PUCKMERGE_MENU_TEST_KIND";

void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event e = SdlEvents::KeyDown(key, repeat);
    SDL_PushEvent(&e);
}

// SDL's virtual game controller, plugged in while the game runs.
SDL_Joystick* PlugInPad(int& index) {
    // The device index goes back to the caller, which needs it to detach the pad at the end.
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    // EXPECT and not ASSERT, as gtest's ASSERT macros return without a value and this function has
    // to return one.
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    return joystick;
}

// The focus ring's colour along the top edge of a control (reference pixels), in the last frame.
bool RingShows(Engine::Renderer& renderer, const Engine::UI::Rect& r) {
    Engine::SurfacePtr frame(renderer.target()->ReadPixels());
    if (!frame) return false;
    // Layout is in a reference width of 1080. In a view 540 wide k is 0.5, so the rectangle {900,
    // 60, 120, 120} is sampled at x = 960 * 0.5 = 480 and y = 52 * 0.5 = 26, just above its top
    // edge.
    const float k = static_cast<float>(renderer.view().w) / 1080.0f;
    const int x = static_cast<int>((r.x + r.w / 2) * k), y = static_cast<int>((r.y - 8) * k);
    // Pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit pixels.
    const uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch)[x];
    const int red = (p >> 16) & 0xff, green = (p >> 8) & 0xff, blue = p & 0xff;
    // Accepts a bright yellow: (255, 200, 60) passes, while white fails on its blue.
    return red > 200 && green > 170 && blue < 120;
}

// A missing widget counts as no ring, so a screen without controls fails the expectation instead
// of crashing the child.
bool RingShows(Engine::Renderer& renderer, Engine::UI::Widget* w) { return w && RingShows(renderer, w->ScreenRect()); }

// A rewarded ad asked for from the field, watched to its end and closed without a pointer.
void CloseTheAd(bool pad, const std::string& dir) {
    App::SessionOptions so;
    so.dataDir = dir + "/data";
    std::filesystem::create_directories(so.dataDir);
    // Written before the session is given the folder. The ad lasts one second and then waits to be
    // closed, which is what the steps below rely on.
    ASSERT_EQ(Engine::WriteFileAtomically(so.dataDir + "/ad_network.json",
                                          R"({"waitForCloseButton": true, "rewarded": {"durationSeconds": 1, "loadLatencySeconds": 0}})"),
              "");
    App::GameSession session(so);
    ASSERT_TRUE(session.ok());
    SDL_Joystick* joystick = nullptr;
    int joystickIndex = -1;
    App::WindowedOptions wo;
    wo.seconds = 40;
    int step = 0;
    double at = 0;
    bool shown = false, ringOnClose = false, heldKeyKeptIt = false, closed = false;
    // A small state machine run before each frame: ask for the ad, wait until it can be closed,
    // send a repeat, send a real press, look at the result.
    wo.beforeFrame = [&] {
        const double t = Engine::Time::realtimeAsDouble();
        Engine::Renderer* renderer = Engine::Renderer::Current();
        // Steps are at least 0.3 s apart, so what one step sends has frames in which to take
        // effect before the next looks. A step at 2.5 s puts the next at 2.8 s or later.
        if (!renderer || t < 2.5 || t < at) return;
        at = t + 0.3;
        const auto ad = Platform::Ads::AdScreen::Current();
        switch (step) {
            case 0:
                if (pad) joystick = PlugInPad(joystickIndex);
                Engine::Input::PressButton("clear_field");
                ++step;
                break;
            case 1:  // until the close button shows
                // The step does not advance until the ad is closable, so this is tried again every
                // 0.3 s and has to remember an earlier sighting.
                shown |= ad.showing;
                if (ad.showing && ad.closable) {
                    ringOnClose = RingShows(*renderer, {900, 60, 120, 120});
                    PushKey(SDLK_SPACE, true);  // a shot's key still held
                    ++step;
                }
                break;
            case 2:
                // Taken before the real press below, so an ad already gone here was closed by the
                // repeat.
                heldKeyKeptIt = ad.showing;
                if (pad) SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
                else PushKey(SDLK_RETURN);
                ++step;
                break;
            case 3:
                if (pad) SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
                closed = !ad.showing;
                Engine::Runtime::Current().RequestQuit();
                break;
        }
    };
    EXPECT_EQ(App::RunWindowed(wo, [&session] { session.Start(); }), 0);
    EXPECT_TRUE(shown) << "the ad showed";
    EXPECT_TRUE(ringOnClose) << "the focus shows on the close button";
    EXPECT_TRUE(heldKeyKeptIt) << "a held key's repeat does not close the ad";
    EXPECT_TRUE(closed) << "the ad closed";
    // The keyboard run leaves the pointer null and the index at -1, so neither call is made. The
    // joystick is closed before its device is detached.
    if (joystick) SDL_JoystickClose(joystick);
    if (joystickIndex >= 0) SDL_JoystickDetachVirtual(joystickIndex);
    session.End();
}

TEST(ShellMenuChild, ClosesTheAd) {
    const char* dir = std::getenv(CHILD_DIR);
    const char* kind = std::getenv(CHILD_KIND);
    if (!dir || !kind) GTEST_SKIP() << "run by ShellMenuWithoutPointer";
    CloseTheAd(std::string(kind) == "pad", dir);
}

TEST(ShellMenuChild, UsesTheSettingsScreen) {
    const char* dir = std::getenv(CHILD_DIR);
    const char* kind = std::getenv(CHILD_KIND);
    if (!dir || !kind) GTEST_SKIP() << "run by ShellMenuWithoutPointer";
    const bool pad = std::string(kind) == "pad";
    App::SessionOptions so;
    so.dataDir = std::string(dir) + "/data";
    App::GameSession session(so);
    ASSERT_TRUE(session.ok());
    SDL_Joystick* joystick = nullptr;
    int joystickIndex = -1;
    auto button = [&](SDL_GameControllerButton b, Uint8 state) { SDL_JoystickSetVirtualButton(joystick, b, state); };
    App::WindowedOptions wo;
    wo.seconds = 40;
    int step = 0;
    double at = 0;
    bool released = false;
    // Starts at a value that cannot pass, so a run that never reaches the last step fails the
    // check for zero.
    size_t controlsOpen = 0, controlsAfter = 99;
    bool ringOnFirst = false, ringMoved = false;
    Engine::UI::Widget* first = nullptr;
    // Made before the session starts, so that it is already listening when the game scene loads.
    GameUp up(session);
    wo.beforeFrame = [&] {
        const double t = Engine::Time::realtimeAsDouble();
        Engine::Renderer* renderer = Engine::Renderer::Current();
        if (!renderer || !up() || t < at) return;
        // Pad steps alternate with releases. A press at 3.0 s is let go at 3.4 s and the next step
        // comes at 3.55 s. Without the release, the second UP would find the button already down
        // and change nothing.
        if (pad && joystick && !released) {
            // Every press is let go first, a few frames before the next: SDL reports a
            // controller's state as it is at each update, not each change.
            for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A}) button(b, 0);
            released = true;
            at = t + 0.15;
            return;
        }
        released = false;
        at = t + 0.4;
        enum Action { UP, DOWN, PRESS };
        auto send = [&](Action action) {
            if (pad) {
                button(action == UP ? SDL_CONTROLLER_BUTTON_DPAD_UP
                                    : action == DOWN ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_A,
                       1);
            } else {
                // The switch below has already advanced the step when this runs: the press in case
                // 3 sees 4 and sends Return, the one in case 6 sees 7 and sends Space. Both keys
                // are thus tried on a control.
                PushKey(action == UP ? SDLK_UP : action == DOWN ? SDLK_DOWN : step == 4 ? SDLK_RETURN : SDLK_SPACE);
            }
        };
        switch (step++) {
            case 0:
                if (pad) joystick = PlugInPad(joystickIndex);
                PushKey(SDLK_ESCAPE);  // the settings
                break;
            case 1: {
                const auto controls = Engine::MenuFocus::Controls();
                controlsOpen = controls.size();
                // Kept until case 3 to check that the ring has left it. The screen is still open
                // then, as only case 6 closes it.
                first = controls.empty() ? nullptr : controls.back();  // focused when it opens
                ringOnFirst = RingShows(*renderer, first);
                send(UP);
                break;
            }
            case 2: send(UP); break;
            case 3: {
                // Up twice from the close button: the sound toggle, above the puck sizes.
                const auto controls = Engine::MenuFocus::Controls();
                // The size test comes first because the subtraction is unsigned and would wrap.
                // With five controls the focus starts at index 4, and two moves up reach index 2,
                // which is 5 - 3.
                ringMoved = controls.size() >= 3 && RingShows(*renderer, controls[controls.size() - 3]) &&
                            !RingShows(*renderer, first);
                send(PRESS);
                break;
            }
            // Two moves down undo the two up, so the press in case 6 lands on the close button.
            case 4: send(DOWN); break;
            case 5: send(DOWN); break;
            case 6: send(PRESS); break;
            case 7:
                controlsAfter = Engine::MenuFocus::Controls().size();
                Engine::Runtime::Current().RequestQuit();
                break;
        }
    };
    EXPECT_EQ(App::RunWindowed(wo, [&session] { session.Start(); }), 0);
    EXPECT_GE(controlsOpen, 3u) << "the settings screen opened with its controls";
    EXPECT_TRUE(ringOnFirst) << "the focus shows on the control a new screen focuses";
    EXPECT_TRUE(ringMoved) << "the focus ring moved with the keys";
    EXPECT_EQ(controlsAfter, 0u) << "the close button closed the screen";
    // A missing file reads as empty text and fails the search below. The stored 1 means the sound
    // is off.
    const std::string prefs = Engine::ReadWholeFile(std::string(dir) + "/data/prefs.json").value_or("");
    EXPECT_NE(prefs.find("\"Sounds\": 1"), std::string::npos) << "the sound was switched off: " << prefs;
    if (joystick) SDL_JoystickClose(joystick);
    if (joystickIndex >= 0) SDL_JoystickDetachVirtual(joystickIndex);
    session.End();
}

class ShellMenuWithoutPointer : public testing::TestWithParam<const char*> {};

TEST_P(ShellMenuWithoutPointer, UsesTheSettingsScreenAndClosesTheAd) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The path names this process by number, since /proc/self would mean whichever process
    // resolves it. This one stays alive while system() waits.
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    for (const char* child : {"UsesTheSettingsScreen", "ClosesTheAd"}) {
        SCOPED_TRACE(child);
        // A fresh folder for each child, so settings saved by one cannot reach the other.
        TempFolder dir;
        const std::string cmd = std::string(CHILD_DIR) + "=" + dir.path() + " " + CHILD_KIND + "=" + GetParam() +
                                " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 xvfb-run -a " + self +
                                " --gtest_filter=ShellMenuChild." + child + " > " + dir.File("child.log") + " 2>&1";
        const int rc = std::system(cmd.c_str());
        const auto log = Engine::ReadWholeFile(dir.File("child.log")).value_or("");
        ASSERT_EQ(rc, 0) << log;
        // A child that skipped its test, or matched none, also exits with 0. This line in its log
        // proves that the test really ran.
        EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ShellMenuWithoutPointer, testing::Values("keyboard", "pad"));

}  // namespace

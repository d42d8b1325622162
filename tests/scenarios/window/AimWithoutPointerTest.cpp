// Level 1 played in the real window without a pointer, to a merge: once by keyboard (events as
// the X server's keyboard sends them through SDL), once by a game controller (SDL's virtual
// joystick, plugged in after the game has started). Each shot turns a little and pulls
// before it goes, and the shown aim must follow the keys or the stick.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "app/GameSession.h"
#include "app/WindowedRun.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/PuckEvents.h"

namespace {

constexpr const char* CHILD_DIR = "PUCKMERGE_AIM_TEST_DIR";
constexpr const char* CHILD_KIND = "PUCKMERGE_AIM_TEST_KIND";

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

// What one input device does: hold a turn for a moment, hold a pull, let go, shoot.
struct Device {
    virtual ~Device() = default;
    virtual void Turn(int direction) = 0;  // -1, 0 (let go), 1
    virtual void Pull(bool on) = 0;
    virtual void Shoot() = 0;
};

struct Keyboard : Device {
    void Turn(int d) override {
        if (d) PushKey(d < 0 ? SDLK_LEFT : SDLK_d, true);
        else PushKey(SDLK_LEFT, false), PushKey(SDLK_d, false);
    }
    void Pull(bool on) override { PushKey(SDLK_DOWN, on); }
    void Shoot() override { PushKey(SDLK_SPACE, true), PushKey(SDLK_SPACE, false); }
};

struct Pad : Device {
    SDL_Joystick* joystick = nullptr;
    explicit Pad(SDL_Joystick* j) : joystick(j) {}
    void Turn(int d) override { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(d * 20000)); }
    void Pull(bool on) override { SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, on ? 32767 : 0); }
    void Shoot() override {
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        pressed = true;
    }
    bool pressed = false;
};

TEST(ShellAimChild, PlaysLevelOneToAMerge) {
    const char* dir = std::getenv(CHILD_DIR);
    const char* kind = std::getenv(CHILD_KIND);
    if (!dir || !kind) GTEST_SKIP() << "run by ShellAimWithoutPointer";
    const bool pad = std::string(kind) == "pad";
    App::SessionOptions so;
    so.dataDir = std::string(dir) + "/data";
    App::GameSession session(so);
    ASSERT_TRUE(session.ok());
    int launches = 0, merges = 0;
    Engine::Connection launched = session.context().Get<LaunchEvents>().OnPuckLaunch.Connect([&] { ++launches; });
    Engine::Connection merged = session.context().Get<PuckEvents>().OnMerge.Connect([&] { ++merges; });
    int controlPucks = 0;  // the next shot waits for its puck, not for a fixed time
    Engine::Connection ready = session.context().Get<LaunchEvents>().OnNewControlPuck.Connect([&](ComboParticles*) { ++controlPucks; });

    std::unique_ptr<Device> device;
    int joystickIndex = -1;
    SDL_Joystick* joystick = nullptr;
    App::WindowedOptions wo;
    wo.seconds = 90;
    int phase = 0, shot = 0;
    double at = 0;
    Engine::Vector2 before{}, turned{};
    bool aimFollowed = false;
    // The tutorial's lines for the keyboard and the controller, as they stand at the first shot.
    int keysLine = -1, padLine = -1;
    auto lineShown = [](const char* name) {
        Engine::GameObject* ui = Engine::Runtime::Current().Find("GameUI");
        Engine::Transform* line = ui ? ui->transform()->Find(std::string("Tutor/") + name) : nullptr;
        return line && line->gameObject()->activeInHierarchy() ? 1 : 0;
    };
    wo.beforeFrame = [&] {
        const double t = Engine::Time::realtimeAsDouble();
        if (merges > 0) {
            Engine::Runtime::Current().RequestQuit();
            return;
        }
        if (!device) {
            if (t < 2) return;
            if (!pad) {
                device = std::make_unique<Keyboard>();
            } else {
                // Plugged in while the game runs: the controller arrives as a hot-plug.
                joystickIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                          SDL_CONTROLLER_BUTTON_MAX, 0);
                ASSERT_GE(joystickIndex, 0) << SDL_GetError();
                joystick = SDL_JoystickOpen(joystickIndex);
                ASSERT_NE(joystick, nullptr) << SDL_GetError();
                device = std::make_unique<Pad>(joystick);
            }
            at = t + 0.5;
            return;
        }
        if (auto* p = dynamic_cast<Pad*>(device.get()); p && p->pressed) {
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
            p->pressed = false;
        }
        if (t < at || (phase == 0 && controlPucks <= shot)) return;
        // One shot: turn one way or the other, pull, shoot, wait for the field to settle.
        const int direction = (shot % 3) - 1;
        if (shot == 0 && phase == 0) keysLine = lineShown("Keys"), padLine = lineShown("Pad");
        switch (phase) {
            case 0: device->Pull(true), at = t + 0.35, phase = 1; break;
            case 1: device->Pull(false), before = Engine::Input::PointerPosition(), device->Turn(direction ? direction : 1),
                    at = t + 0.25, phase = 2; break;
            case 2:
                device->Turn(0), turned = Engine::Input::PointerPosition();
                if (direction == 0) device->Turn(-1);  // back to straight for the middle shot
                at = t + 0.25, phase = 3;
                break;
            case 3:
                device->Turn(0);
                if ((turned - before).Magnitude() > 0.05f) aimFollowed = true;
                device->Shoot(), at = t + 0.3, phase = 0, ++shot;
                break;
        }
    };
    EXPECT_EQ(App::RunWindowed(wo, [&session] { session.Start(); }), 0);
    if (joystick) SDL_JoystickClose(joystick);
    if (joystickIndex >= 0) SDL_JoystickDetachVirtual(joystickIndex);
    launched.Disconnect();
    merged.Disconnect();
    ready.Disconnect();
    EXPECT_TRUE(aimFollowed) << "turning moved the aim";
    EXPECT_EQ(keysLine, 1) << "the tutorial names the keys";
    EXPECT_EQ(padLine, pad ? 1 : 0) << "and the controller once it is plugged in";
    EXPECT_GE(launches, 2);
    EXPECT_GE(merges, 1) << "after " << launches << " shots";
    EXPECT_EQ(launches, shot) << "every shot launched a puck, nothing else did";
    session.End();
}

class ShellAimWithoutPointer : public testing::TestWithParam<const char*> {};

TEST_P(ShellAimWithoutPointer, PlaysLevelOneToAMerge) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    const std::string cmd = std::string(CHILD_DIR) + "=" + dir.path() + " " + CHILD_KIND + "=" + GetParam() +
                            " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 xvfb-run -a " + self +
                            " --gtest_filter=ShellAimChild.PlaysLevelOneToAMerge > " + dir.File("child.log") + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const auto log = Engine::ReadWholeFile(dir.File("child.log")).value_or("");
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    if (std::string(GetParam()) == "pad") {
        const auto gameLog = Engine::ReadWholeFile(dir.File("data/puckmerge.log")).value_or("");
        EXPECT_NE(gameLog.find("Game controller: "), std::string::npos) << gameLog;
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ShellAimWithoutPointer, testing::Values("keyboard", "pad"));

}  // namespace

// The real window under a virtual display: the game starts, a scripted player drags and
// releases the control puck three times through SDL mouse events, and after ten seconds the
// window closes itself and leaves a screenshot of its last frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GameUp.h"
#include "TempFolder.h"
#include "app/GameSession.h"
#include "app/WindowedRun.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/hubs/LaunchEvents.h"

namespace {

constexpr const char* CHILD_DIR = "PUCKMERGE_WINDOW_TEST_DIR";
// The window draws through Mesa's GL driver, which keeps allocations past exit and is unloaded
// before the leak check can name them (no suppression can match); the game code the children
// run is leak-checked headless by the rest of the suite.
constexpr const char* CHILD_ENV = " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 ";

// Window pixel of a world point on the field plane.
bool WindowPoint(Engine::Vector2 world, int& x, int& y) {
    auto* cam = Engine::Camera::main();
    auto* renderer = Engine::Renderer::Current();
    if (!cam || !renderer) return false;
    const Engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    x = static_cast<int>(s.x) + renderer->view().x;
    y = static_cast<int>(s.y) + renderer->view().y;
    return s.z > 0;
}

void PushMouse(Uint32 type, Engine::Vector2 world) {
    int x = 0, y = 0;
    if (!WindowPoint(world, x, y)) return;
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
}

// Runs only as the child the scenario below starts under the virtual display.
TEST(ShellWindowChild, PlaysAScriptedLevel) {
    const char* dir = std::getenv(CHILD_DIR);
    if (!dir) GTEST_SKIP() << "run by ShellWindowScenario";
    App::SessionOptions so;
    so.dataDir = std::string(dir) + "/data";
    so.traceFile = std::string(dir) + "/trace.jsonl";
    App::GameSession session(so);
    ASSERT_TRUE(session.ok());
    App::WindowedOptions wo;
    wo.seconds = 10;
    wo.screenshot = std::string(dir) + "/shot.png";
    // Three pulls from the launch point (0, 2.5). A busy machine can make the game start late,
    // so a pull whose release launched nothing is made again, and each pull waits for the
    // control to be free after the previous launch.
    struct Pull { double at; Engine::Vector2 to; };
    const Pull pulls[] = {{2.2, {0.6f, 0.2f}}, {4.6, {-0.8f, 0.3f}}, {7.0, {0.2f, 0.0f}}};
    int phase = 0, launches = 0, launchesAtRelease = 0;
    double stepAt = 0, lastLaunch = -10;
    Engine::Connection launched = session.context().Get<LaunchEvents>().OnPuckLaunch.Connect([&] {
        ++launches;
        lastLaunch = Engine::Time::realtimeAsDouble();
    });
    wo.beforeFrame = [&] {
        const double t = Engine::Time::realtimeAsDouble();
        const int pull = phase / 4, step = phase % 4;
        if (pull >= 3) return;
        const Pull& p = pulls[pull];
        const Engine::Vector2 rest{0, 2.5f};
        if (step == 0 && t >= std::max(p.at, lastLaunch + 2.4)) { PushMouse(SDL_MOUSEBUTTONDOWN, rest); ++phase; stepAt = t; }
        else if (step == 1 && t >= stepAt + 0.2) { PushMouse(SDL_MOUSEMOTION, p.to); ++phase; stepAt = t; }
        else if (step == 2 && t >= stepAt + 0.2) {
            PushMouse(SDL_MOUSEBUTTONUP, p.to);
            launchesAtRelease = launches;
            ++phase;
            stepAt = t;
        } else if (step == 3 && t >= stepAt + 0.6) phase += launches > launchesAtRelease ? 1 : -3;
    };
    EXPECT_EQ(App::RunWindowed(wo, [&session] { session.Start(); }), 0);
    launched.Disconnect();
    session.End();
}

// F11 under a bare X server (no window manager sends size or expose events): the window must
// fill the screen and show the game, not stay black.
TEST(ShellWindowChild, SwitchesToFullscreenWithoutAWindowManager) {
    const char* dir = std::getenv(CHILD_DIR);
    if (!dir) GTEST_SKIP() << "run by ShellWindowScenario";
    App::SessionOptions so;
    so.dataDir = std::string(dir) + "/data";
    App::GameSession session(so);
    ASSERT_TRUE(session.ok());
    App::WindowedOptions wo;
    wo.seconds = 15;  // a cap: it quits once it has looked
    bool looked = false;
    double pressedAt = -1;
    GameUp up(session);
    wo.beforeFrame = [&] {
        const double t = Engine::Time::realtimeAsDouble();
        SDL_Window* window = SDL_GetWindowFromID(1);
        if (!window || !up()) return;
        if (pressedAt < 0) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F11;
            e.key.state = SDL_PRESSED;
            SDL_PushEvent(&e);
            pressedAt = t;
        }
        if (!looked && t >= pressedAt + 2) {
            looked = true;
            SDL_DisplayMode mode{};
            ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            EXPECT_EQ(w, mode.w);
            EXPECT_EQ(h, mode.h);
            SDL_Surface* shown = SDL_GetWindowSurface(window);
            ASSERT_NE(shown, nullptr);
            ASSERT_EQ(shown->w, w);
            SDL_LockSurface(shown);
            Uint8 r = 0, g = 0, b = 0;
            const auto* row = static_cast<const Uint8*>(shown->pixels) + (shown->h / 2) * shown->pitch;
            SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + (shown->w / 2) * shown->format->BytesPerPixel), shown->format, &r, &g, &b);
            SDL_UnlockSurface(shown);
            EXPECT_GT(r + g + b, 30) << "the middle of the screen shows the field, not black";
            Engine::Runtime::Current().RequestQuit();
        }
    };
    EXPECT_EQ(App::RunWindowed(wo, [&session] { session.Start(); }), 0);
    EXPECT_TRUE(looked);
    session.End();
}

TEST(ShellWindowScenario, FullscreenShowsTheGameWithoutAWindowManager) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    const std::string cmd = std::string(CHILD_DIR) + "=" + dir.path() + CHILD_ENV + "xvfb-run -a -s \"-screen 0 1280x1024x24\" " +
                            self + " --gtest_filter=ShellWindowChild.SwitchesToFullscreenWithoutAWindowManager > " +
                            dir.File("child.log") + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const auto log = Engine::ReadWholeFile(dir.File("child.log")).value_or("");
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
}

TEST(ShellWindowScenario, TheRealWindowPlaysForTenSecondsAndLeavesAScreenshot) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    const std::string cmd = std::string(CHILD_DIR) + "=" + dir.path() + CHILD_ENV + "xvfb-run -a " + self +
                            " --gtest_filter=ShellWindowChild.PlaysAScriptedLevel > " + dir.File("child.log") + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const auto log = Engine::ReadWholeFile(dir.File("child.log")).value_or("");
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;

    const auto trace = Engine::ReadWholeFile(dir.File("trace.jsonl")).value_or("");
    EXPECT_NE(trace.find(R"("kind":"scene","name":"Game")"), std::string::npos);
    size_t launches = 0;
    for (size_t at = trace.find("PucksControl.OnPuckLaunch"); at != std::string::npos;
         at = trace.find("PucksControl.OnPuckLaunch", at + 1))
        ++launches;
    EXPECT_EQ(launches, 3u) << "each scripted pull reached the field through the window's input";

    SDL_Surface* shot = IMG_Load(dir.File("shot.png").c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_LE(std::abs(shot->h * 9 - shot->w * 16), 16) << "a 9:16 view, to the pixel";
    SDL_FreeSurface(shot);
    // Kept for a look when asked; never committed.
    if (const char* keep = std::getenv("PUCKMERGE_KEEP_SCREENSHOT"))
        Engine::WriteFileAtomically(keep, Engine::ReadWholeFile(dir.File("shot.png")).value_or(""));
}

}  // namespace

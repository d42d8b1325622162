// The window at many sizes and through fullscreen switches, with a window manager and without:
// at each one the screen the X server shows must be the game's latest frame, and it must
// change as the player drags the aim. A window that stops presenting keeps an old frame (or
// nothing) on the server while the game goes on drawing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ServerPixels.h"
#include "TempFolder.h"
#include "app/GameSession.h"
#include "app/WindowedRun.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfacePtr.h"

namespace {

constexpr const char* CHILD_DIR = "PUCKMERGE_WINDOW_SWEEP_DIR";
constexpr const char* CHILD_ENV = " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 ";
// Larger than the largest size asked for, with room for a window manager's frame.
constexpr int SCREEN_W = 3900, SCREEN_H = 2250;

struct Size {
    int w, h;
};
// Odd and even, portrait and landscape, the sizes players reported among them.
const Size SIZES[] = {{1280, 720}, {1920, 1080}, {800, 600},  {1081, 1920}, {600, 1200}, {540, 960},
                      {1281, 720}, {200, 200},   {201, 333},  {333, 201},   {1024, 768}, {1366, 768},
                      {1440, 900}, {1600, 900},  {720, 1280}, {1080, 1920}, {999, 999},  {3840, 2160},
                      {2560, 1440}, {1920, 1200}, {777, 1001}, {1279, 719}, {300, 1900}, {2161, 1215}, {540, 817}};

// What the server shows where the game's view is, against the view's last drawn frame.
struct Look {
    std::vector<uint32_t> shown;
    size_t differing = 0;  // pixels of `shown` unlike the frame the renderer drew
    std::string where;
};

Look LookAtView(const ServerPixels& server, SDL_Window* window, Engine::Renderer& renderer) {
    Look look;
    int wx = 0, wy = 0;
    if (!server.Origin(window, wx, wy)) SDL_GetWindowPosition(window, &wx, &wy);
    const Engine::ViewRect v = renderer.view();
    // Only what lies on the screen can be read.
    const int x0 = std::max(0, wx + v.x), y0 = std::max(0, wy + v.y);
    const int x1 = std::min(server.screenWidth(), wx + v.x + v.w), y1 = std::min(server.screenHeight(), wy + v.y + v.h);
    std::ostringstream where;
    where << "window at " << wx << "," << wy << ", view " << v.w << "x" << v.h << "+" << v.x << "+" << v.y;
    look.where = where.str();
    if (x1 - x0 < 8 || y1 - y0 < 8) return look;
    look.shown = server.Read(x0, y0, x1 - x0, y1 - y0);
    Engine::SurfacePtr frame(renderer.target()->ReadPixels());
    if (!frame || look.shown.empty()) return look;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int fx = x - wx - v.x, fy = y - wy - v.y;
            const uint32_t drawn =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + fy * frame->pitch)[fx] & 0xffffff;
            if (look.shown[static_cast<size_t>(y - y0) * static_cast<size_t>(x1 - x0) + static_cast<size_t>(x - x0)] != drawn)
                ++look.differing;
        }
    return look;
}

size_t Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// The real pointer is moved (a window manager's crossing events report where it is); the press
// is an event of its own.
void PushPointer(Uint32 type, Engine::Vector2 world, Engine::Renderer& renderer, SDL_Window* window) {
    auto* cam = Engine::Camera::main();
    if (!cam) return;
    const Engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    const Engine::Vector2 perPoint = renderer.pixelsPerPoint();
    const int x = static_cast<int>((s.x + static_cast<float>(renderer.view().x)) / perPoint.x);
    const int y = static_cast<int>((s.y + static_cast<float>(renderer.view().y)) / perPoint.y);
    SDL_WarpMouseInWindow(window, x, y);
    if (type == SDL_MOUSEMOTION) return;
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y, e.button.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

void PushF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

// One step of the sweep: bring the window to a state, then look twice with the aim dragged
// between the looks.
struct Step {
    std::string name;
    std::function<void(SDL_Window*)> enter;
    std::function<void(SDL_Window*, int w, int h)> check;  // the window's size once settled
};

TEST(ShellWindowSweepChild, EverySizeAndFullscreenSwitchShowsTheGame) {
    const char* dir = std::getenv(CHILD_DIR);
    if (!dir) GTEST_SKIP() << "run by ShellWindowSweep";
    ServerPixels server;
    ASSERT_TRUE(server.ok());
    App::SessionOptions so;
    so.dataDir = std::string(dir) + "/data";
    App::GameSession session(so);
    ASSERT_TRUE(session.ok());

    SDL_DisplayMode screen{};
    std::vector<Step> steps;
    for (const Size& s : SIZES)
        steps.push_back({std::to_string(s.w) + "x" + std::to_string(s.h),
                         [s](SDL_Window* w) {
                             SDL_SetWindowPosition(w, 0, 0);
                             SDL_SetWindowSize(w, s.w, s.h);
                         },
                         [s](SDL_Window*, int w, int h) {
                             // A window manager may keep a window inside the screen; the size
                             // asked for is what a bare server gives.
                             if (!std::getenv("PUCKMERGE_SWEEP_WM")) {
                                 EXPECT_EQ(w, s.w);
                                 EXPECT_EQ(h, s.h);
                             }
                         }});
    const Size windowed{540, 960};
    steps.push_back({"540x960 before fullscreen", [windowed](SDL_Window* w) { SDL_SetWindowSize(w, windowed.w, windowed.h); }, nullptr});
    auto full = [&screen](SDL_Window*, int w, int h) {
        EXPECT_EQ(w, screen.w);
        EXPECT_EQ(h, screen.h);
    };
    auto back = [windowed](SDL_Window*, int w, int h) {
        EXPECT_EQ(w, windowed.w);
        EXPECT_EQ(h, windowed.h);
    };
    auto f11 = [](SDL_Window*) { PushF11(); };
    steps.push_back({"F11", f11, full});
    steps.push_back({"F11 twice", f11, back});
    steps.push_back({"F11 three times", f11, full});
    steps.push_back({"F11 four times", f11, back});
    steps.push_back({"F11 F11 at once", [](SDL_Window*) { PushF11(); PushF11(); }, back});

    App::WindowedOptions wo;
    wo.seconds = 600;
    size_t step = 0;
    int phase = 0;
    double at = 0;
    uint64_t frameAt = 0;
    int retries = 0;
    // A busy machine draws fewer frames: each wait is for some time and some frames.
    auto waited = [&](double t, double seconds) { return t >= at + seconds && Engine::Time::frameCount() >= frameAt + 4; };
    // A resize or switch has landed once the window's size has held for some frames; the looks
    // that follow wait longer when the server still shows something else.
    int heldW = -1, heldH = -1;
    uint64_t heldSince = 0;
    auto settled = [&](SDL_Window* window, double t) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w != heldW || h != heldH) heldW = w, heldH = h, heldSince = Engine::Time::frameCount();
        return waited(t, 0.15) && Engine::Time::frameCount() >= heldSince + 6;
    };
    std::vector<uint32_t> first;
    std::string firstWhere;
    wo.beforeFrame = [&] {
        SDL_Window* window = SDL_GetWindowFromID(1);
        Engine::Renderer* renderer = Engine::Renderer::Current();
        const double t = Engine::Time::realtimeAsDouble();
        if (!window || !renderer || t < 2.5) return;
        if (step >= steps.size()) {
            Engine::Runtime::Current().RequestQuit();
            return;
        }
        const Step& s = steps[step];
        const Engine::Vector2 rest{0, 2.5f}, pullA{0.6f, 0.2f}, pullB{-0.7f, 0.4f};
        if (phase == 0) {
            if (step == 0) {
                SDL_GetDesktopDisplayMode(0, &screen);
                PushPointer(SDL_MOUSEBUTTONDOWN, rest, *renderer, window);
            }
            s.enter(window);
            heldW = heldH = -1;
            phase = 1, at = t, frameAt = Engine::Time::frameCount();
        } else if (phase == 1 && settled(window, t)) {
            PushPointer(SDL_MOUSEMOTION, pullA, *renderer, window);
            phase = 2, at = t, frameAt = Engine::Time::frameCount();
        } else if (phase == 2 && waited(t, 0.1)) {
            const Look look = LookAtView(server, window, *renderer);
            first = look.shown, firstWhere = look.where;
            PushPointer(SDL_MOUSEMOTION, pullB, *renderer, window);
            phase = 3, at = t, frameAt = Engine::Time::frameCount();
        } else if (phase == 3 && waited(t, 0.1)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            const Look look = LookAtView(server, window, *renderer);
            // A window manager's last move or redraw may still be on its way: a little longer.
            if (look.differing > 0 && ++retries <= 15) {
                at = t, frameAt = Engine::Time::frameCount();
                return;
            }
            retries = 0;
            SCOPED_TRACE(s.name + ": window " + std::to_string(w) + "x" + std::to_string(h));
            if (s.check) s.check(window, w, h);
            ASSERT_FALSE(look.shown.empty()) << look.where;
            EXPECT_EQ(look.differing, 0u) << "the server shows the game's last frame (" << look.where << ")";
            EXPECT_GT(Changed(first, look.shown), look.shown.size() / 1000)
                << "the shown aim follows the drag (" << firstWhere << " then " << look.where << ")";
            // The view fills the window's height or width, as a letterbox does.
            const Engine::ViewRect v = renderer->view();
            EXPECT_TRUE(std::abs(v.h - h) <= 1 || std::abs(v.w - w) <= 1) << look.where;
            if (const char* keep = std::getenv("PUCKMERGE_SWEEP_SHOTS"))
                renderer->SaveLastFrame(std::string(keep) + "/" + std::to_string(step) + ".png", 270);
            ++step, phase = 0;
        }
    };
    EXPECT_EQ(App::RunWindowed(wo, [&session] { session.Start(); }), 0);
    EXPECT_EQ(step, steps.size()) << "the sweep ran to its end";
    session.End();
}

void RunSweep(bool windowManager) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    if (windowManager && std::system("command -v openbox >/dev/null 2>&1") != 0) GTEST_SKIP() << "openbox is not installed";
    TempFolder dir;
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    const std::string child = self + " --gtest_filter=ShellWindowSweepChild.EverySizeAndFullscreenSwitchShowsTheGame";
    // The window manager starts first and is asked to quit when the child is done.
    const std::string run = windowManager ? "sh -c 'openbox & sleep 1; PUCKMERGE_SWEEP_WM=1 " + child + "; rc=$?; kill $!; exit $rc'"
                                          : child;
    const std::string cmd = std::string(CHILD_DIR) + "=" + dir.path() + CHILD_ENV + "xvfb-run -a -s \"-screen 0 " +
                            std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24\" " + run + " > " +
                            dir.File("child.log") + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const auto log = Engine::ReadWholeFile(dir.File("child.log")).value_or("");
    ASSERT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
}

TEST(ShellWindowSweep, EverySizeDrawsWithoutAWindowManager) { RunSweep(false); }
TEST(ShellWindowSweep, EverySizeDrawsUnderAWindowManager) { RunSweep(true); }

}  // namespace

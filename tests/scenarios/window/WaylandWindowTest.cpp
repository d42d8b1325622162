// The window on Wayland: weston runs nested in a virtual X display, the game opens its window
// with SDL's Wayland driver, and the frame it draws must appear on weston's output (read from
// the X server weston draws into). Once as it runs by default, once with SDL forbidden a
// renderer behind the window surface (the software frame goes through a texture of its own and
// needs none), and once on a desktop scaled by two, where the frame must have the window's
// real pixels, not its points.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ServerPixels.h"
#include "TempFolder.h"
#include "app/GameSession.h"
#include "app/WindowedRun.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfacePtr.h"

namespace {

constexpr const char* CHILD_DIR = "PUCKMERGE_WAYLAND_TEST_DIR";
constexpr const char* CHILD_SCALE = "PUCKMERGE_WAYLAND_TEST_SCALE";
constexpr int SCREEN = 1200;

// Whether the `side` x `side` block at the middle of the drawn frame shows anywhere on screen.
bool FrameOnScreen(const ServerPixels& server, const SDL_Surface* frame, int side) {
    const std::vector<uint32_t> screen = server.Read(0, 0, server.screenWidth(), server.screenHeight());
    const int sw = server.screenWidth(), sh = server.screenHeight();
    const int fx = frame->w / 2 - side / 2, fy = frame->h / 2 - side / 2;
    auto drawn = [frame](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch)[x] & 0xffffff;
    };
    for (int y = 0; y + side <= sh; ++y)
        for (int x = 0; x + side <= sw; ++x) {
            bool same = true;
            for (int dy = 0; dy < side && same; ++dy)
                for (int dx = 0; dx < side && same; ++dx)
                    same = screen[static_cast<size_t>(y + dy) * static_cast<size_t>(sw) + static_cast<size_t>(x + dx)] ==
                           drawn(fx + dx, fy + dy);
            if (same) return true;
        }
    return false;
}

TEST(ShellWaylandChild, DrawsOnTheCompositorsOutput) {
    const char* dir = std::getenv(CHILD_DIR);
    if (!dir) GTEST_SKIP() << "run by ShellWaylandWindow";
    ServerPixels server;
    ASSERT_TRUE(server.ok());
    App::SessionOptions so;
    so.dataDir = std::string(dir) + "/data";
    App::GameSession session(so);
    ASSERT_TRUE(session.ok());
    App::WindowedOptions wo;
    wo.seconds = 30;
    bool found = false;
    const float scale = std::getenv(CHILD_SCALE) ? std::stof(std::getenv(CHILD_SCALE)) : 1;
    Engine::Vector2 pixelsPerPoint{};  // the view is laid out in this many pixels per window point
    wo.beforeFrame = [&] {
        Engine::Renderer* renderer = Engine::Renderer::Current();
        if (!renderer || Engine::Time::realtimeAsDouble() < 3) return;
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "wayland");
        Engine::SurfacePtr frame(renderer->target()->ReadPixels());
        ASSERT_TRUE(frame);
        // The middle of the field: a 24-pixel block of floor, walls and the spawner's area.
        found = FrameOnScreen(server, frame.get(), 24);
        pixelsPerPoint = renderer->pixelsPerPoint();
        Engine::Runtime::Current().RequestQuit();
    };
    EXPECT_EQ(App::RunWindowed(wo, [&session] { session.Start(); }), 0);
    EXPECT_TRUE(found) << "the game's frame is on weston's output";
    EXPECT_FLOAT_EQ(pixelsPerPoint.x, scale) << "the frame has the window's real pixels";
    EXPECT_FLOAT_EQ(pixelsPerPoint.y, scale);
    session.End();
}

struct WaylandCase {
    const char* name;
    const char* env;       // more environment for the game
    const char* logLine;   // what its log must say about the renderer
    int scale;             // weston's output scale
};

class ShellWaylandWindow : public testing::TestWithParam<WaylandCase> {};

TEST_P(ShellWaylandWindow, TheFrameShowsOnWeston) {
    for (const char* tool : {"xvfb-run", "weston"})
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed";
    TempFolder dir;
    const std::string runtime = dir.File("runtime");
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    const std::string script = "weston --backend=x11-backend.so --socket=wl-test --width=1000 --height=1100 --idle-time=0 --scale=" +
                               std::to_string(GetParam().scale) + " "
                               "> " + dir.File("weston.log") + " 2>&1 & w=$!; "
                               "for i in $(seq 50); do [ -S " + runtime + "/wl-test ] && break; sleep 0.1; done; "
                               "WAYLAND_DISPLAY=wl-test SDL_VIDEODRIVER=wayland " + GetParam().env + " " + self +
                               " --gtest_filter=ShellWaylandChild.DrawsOnTheCompositorsOutput; rc=$?; kill $w; exit $rc";
    const std::string cmd = std::string(CHILD_DIR) + "=" + dir.path() + " " + CHILD_SCALE + "=" + std::to_string(GetParam().scale) +
                            " XDG_RUNTIME_DIR=" + runtime +
                            " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 " +
                            std::to_string(SCREEN) + "x" + std::to_string(SCREEN) + "x24\" sh -c '" + script + "' > " +
                            dir.File("child.log") + " 2>&1";
    const int rc = std::system(cmd.c_str());
    const auto log = Engine::ReadWholeFile(dir.File("child.log")).value_or("");
    ASSERT_EQ(rc, 0) << log << Engine::ReadWholeFile(dir.File("weston.log")).value_or("");
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    const auto gameLog = Engine::ReadWholeFile(dir.File("data/puckmerge.log")).value_or("");
    EXPECT_NE(gameLog.find(GetParam().logLine), std::string::npos) << gameLog;
}

INSTANTIATE_TEST_SUITE_P(
    Renderers, ShellWaylandWindow,
    testing::Values(WaylandCase{"Software", "", "Renderer: software", 1},
                    // SDL reads its hints from the environment too.
                    WaylandCase{"NoWindowSurface", "SDL_FRAMEBUFFER_ACCELERATION=0", "Renderer: software", 1},
                    WaylandCase{"ScaledDesktop", "", "Renderer: software", 2}),
    [](const testing::TestParamInfo<WaylandCase>& param) { return std::string(param.param.name); });

}  // namespace

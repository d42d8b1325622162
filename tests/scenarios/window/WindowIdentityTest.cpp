// The window as the desktop sees it, under a window manager: its class matches the menu
// entry, it carries the game's icon, it opens where and as large as it was closed (fullscreen
// too), and the game holds still while the window is minimized.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameUp.h"
#include "RunProgram.h"
#include "TempFolder.h"
#include "app/GameSession.h"
#include "app/WindowedRun.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Time.h"

namespace {

constexpr const char* CHILD_DIR = "PUCKMERGE_IDENTITY_TEST_DIR";
constexpr const char* CHILD_STEP = "PUCKMERGE_IDENTITY_TEST_STEP";

// Each step of the child runs the window for a moment and writes what it saw.
TEST(ShellIdentityChild, RunsOneStep) {
    const char* dir = std::getenv(CHILD_DIR);
    const char* step = std::getenv(CHILD_STEP);
    if (!dir || !step) GTEST_SKIP() << "run by ShellWindowIdentity";
    App::SessionOptions so;
    so.dataDir = std::string(dir) + "/data";
    App::GameSession session(so);
    ASSERT_TRUE(session.ok());
    const std::string what = step;
    App::WindowedOptions wo;
    wo.seconds = 30;
    std::string seen;
    double minimizedAt = -1, gameTimeAtMinimize = 0;
    GameUp up(session);
    bool placed = false;
    wo.beforeFrame = [&] {
        SDL_Window* window = SDL_GetWindowFromID(1);
        if (!window || !up()) return;
        const double t = Engine::Time::realtimeAsDouble() - up.since();  // from the game's first frames
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window, &x, &y);
        SDL_GetWindowSize(window, &w, &h);
        const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (what == "place") {
            // Moved and resized as a player would, then closed.
            if (!placed) {
                SDL_SetWindowSize(window, 450, 700);
                SDL_SetWindowPosition(window, 130, 90);
                placed = true;
            } else if (t > 1.5 && (Engine::FileExists(std::string(dir) + "/xprop.txt") || t > 8)) {  // read while it is up
                // Where the window manager put it is what the next start must give back.
                seen = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
                Engine::Runtime::Current().RequestQuit();
            }
        } else if (what == "reopen" || what == "reopen-full") {
            if (seen.empty())
                seen = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h) +
                   (full ? " full" : "");
            if (what == "reopen" && !full && t > 0.5) {  // then fullscreen, for the next start
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_F11;
                SDL_PushEvent(&e);
            }
            if (t > 1.5) Engine::Runtime::Current().RequestQuit();
        } else if (what == "minimize") {
            if (minimizedAt < 0) {
                SDL_MinimizeWindow(window);
                minimizedAt = t;
                gameTimeAtMinimize = Engine::Time::timeAsDouble();
            } else if (t > minimizedAt + 1.5 && seen.empty()) {
                seen = std::to_string(Engine::Time::timeAsDouble() - gameTimeAtMinimize);
                SDL_RestoreWindow(window);
                SDL_RaiseWindow(window);
            } else if (t > minimizedAt + 3.2) {
                seen += " " + std::to_string(Engine::Time::timeAsDouble() - gameTimeAtMinimize);
                Engine::Runtime::Current().RequestQuit();
            }
        }
    };
    EXPECT_EQ(App::RunWindowed(wo, [&session] { session.Start(); }), 0);
    session.End();
    Engine::WriteFileAtomically(std::string(dir) + "/" + what + ".txt", seen);
}

TEST(ShellWindowIdentity, ClassIconPlacementAndPauseUnderAWindowManager) {
    for (const char* tool : {"xvfb-run", "openbox", "xprop", "xdotool"})
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed";
    TempFolder dir;
    const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
    auto child = [&](const std::string& step) {
        return std::string(CHILD_STEP) + "=" + step + " " + self + " --gtest_filter=ShellIdentityChild.RunsOneStep >> " +
               dir.File("child.log") + " 2>&1 || exit 5; ";
    };
    // The class and the icon are read while the first window is up, which waits for them.
    const std::string props = "(for i in $(seq 100); do w=$(xdotool search --name \"^Puckmerge$\" | head -1); [ -n \"$w\" ] && break; "
                              "sleep 0.1; done; xprop -id $w WM_CLASS _NET_WM_ICON > " + dir.File("xprop.part") + "; mv " +
                              dir.File("xprop.part") + " " + dir.File("xprop.txt") + ") & ";
    const std::string script = "openbox & wm=$!; sleep 1; " + props + child("place") + child("reopen") +
                               child("reopen-full") + child("minimize") + "kill $wm";
    const ProgramResult r = RunProgram(std::string(CHILD_DIR) + "=" + dir.path() +
                                       " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x1024x24\" "
                                       "sh -c '" + script + "'");
    const std::string log = Engine::ReadWholeFile(dir.File("child.log")).value_or("");
    ASSERT_EQ(r.status, 0) << r.output << log;
    auto read = [&](const char* name) { return Engine::ReadWholeFile(dir.File(name)).value_or(""); };

    const std::string xprop = read("xprop.txt");
    EXPECT_NE(xprop.find("WM_CLASS(STRING) = \"net.puckmerge.game\", \"net.puckmerge.game\""), std::string::npos) << xprop;
    EXPECT_NE(xprop.find("Icon (64 x 64)"), std::string::npos) << xprop.substr(0, 300);
    // The desktop entry names the same class.
    const std::string entry = Engine::ReadWholeFile(std::string(PUCKMERGE_BUILD_TREE) + "/desktop/net.puckmerge.game.desktop").value_or("");
    EXPECT_NE(entry.find("\nStartupWMClass=net.puckmerge.game\n"), std::string::npos) << entry;

    const std::string closedAt = read("place.txt");
    EXPECT_NE(closedAt.find(" 450 700"), std::string::npos) << closedAt;
    EXPECT_EQ(read("reopen.txt"), closedAt) << "the window opens where it was closed";
    const std::string full = read("reopen-full.txt");
    EXPECT_NE(full.find(" full"), std::string::npos) << full << ": and fullscreen when it was";

    double away = -1, back = -1;
    ASSERT_EQ(std::sscanf(read("minimize.txt").c_str(), "%lf %lf", &away, &back), 2) << read("minimize.txt");
    EXPECT_LT(away, 0.2) << "game time stands still while the window is minimized";
    EXPECT_GT(back, away + 1) << "and runs again once it is back";
}

}  // namespace

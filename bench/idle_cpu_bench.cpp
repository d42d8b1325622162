// The windowed game's CPU use while nothing or little changes on screen, measured in one run
// of the real window under a virtual display:
//   field at rest   level 1 after its start, the control puck waiting, no input
//   settings        the settings screen over the field (time stands still)
//   win screen      the bot plays level 1 to its win and is taken off before it presses on;
//                   measured from 4 s after the win screen appeared, its effects over
//   playing         the bot playing the next level, for contrast
// Each state is measured for --seconds of wall time (default 10) as the process's user and
// system CPU time (every thread) over the wall time, in per cent of one core, with the share of
// frames that drew nothing.
// --screenshot FILE keeps a frame of the bot's play of the first level, 6 s in; --level L
// starts at that layout.
//   xvfb-run -a -s "-screen 0 1280x2200x24" build/release/bench/idle_cpu_bench [--renderer R]
//       [--size WxH] [--seconds S] [--level L] [--screenshot FILE]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/WindowedRun.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

struct Phase {
    const char* name;
    double wallStart = -1, cpuStart = 0;
    long frames = 0, idleFrames = 0;
    double percent = -1;
};

}  // namespace

int main(int argc, char** argv) {
    std::string renderer = "auto";
    int width = 540, height = 960;
    double seconds = 10;
    int level = 1;
    std::string screenshot;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--renderer")) renderer = argv[i + 1];
        else if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--level")) level = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[i + 1];
    }
    if (!Engine::Display::CanOpen()) {
        std::fprintf(stderr, "idle_cpu_bench needs a display: run it under xvfb-run\n");
        return 2;
    }
    Engine::Log::SetEchoToStderr(false);
    const std::string data = std::filesystem::temp_directory_path() / ("idle_cpu_bench." + std::to_string(getpid()));
    App::SessionOptions so;
    so.dataDir = data;
    so.seed = 5;
    App::GameSession session(so);
    if (!session.ok()) return 1;
    Engine::Prefs::SetInt("Tutor", 1);  // the tutorial's hand would keep the field moving
    Engine::Prefs::SetInt("Level", level);
    Engine::Prefs::SetInt("Level_GUI", level);
    bool shot = screenshot.empty();

    Phase phases[] = {{"field at rest"}, {"settings"}, {"win screen"}, {"playing"}};
    enum Step { WaitRest, Rest, Settings, Closing, Play, Won, WinScreen, Playing, Done };
    Step step = WaitRest;
    double since = 0;  // wall time the current step began
    Engine::GameObject* bot = nullptr;
    auto begin = [&](Phase& p, double now) {
        p.wallStart = now;
        p.cpuStart = CpuSeconds();
    };
    auto end = [&](Phase& p, double now) { p.percent = 100 * (CpuSeconds() - p.cpuStart) / (now - p.wallStart); };
    auto addBot = [&] {
        session.context().Get<Engine::RunOptions>().Set("levels", "1000");  // a lost level is played again, not the end
        bot = session.runtime().CreateObject("[Bot]");
        session.runtime().DontDestroyOnLoad(bot);
        Engine::ComponentRegistry::ProcessWide().Add(*bot, "PlaytestBot");
    };

    App::WindowedOptions wo;
    wo.width = width;
    wo.height = height;
    wo.renderer = renderer;
    wo.seconds = 6 * seconds + 120;  // a bound: the bot may take a while to win
    std::string rendererName;
    wo.beforeFrame = [&] {
        const double now = Engine::Time::realtimeAsDouble();
        auto* r = Engine::Renderer::Current();
        if (r && rendererName.empty()) rendererName = r->name();
        const bool idle = r && r->target() && r->target()->changed().empty();
        for (Phase& p : phases)
            if (p.wallStart >= 0 && p.percent < 0) { ++p.frames; p.idleFrames += idle; }
        switch (step) {
            case WaitRest:
                if (session.runtime().activeScene() == "Game" && since == 0) since = now;
                if (since > 0 && now - since > 4) { begin(phases[0], now); step = Rest; }
                break;
            case Rest:
                if (now - phases[0].wallStart >= seconds) {
                    end(phases[0], now);
                    Engine::Input::PressButton("settings");
                    since = now;
                    step = Settings;
                }
                break;
            case Settings:
                if (phases[1].wallStart < 0 && now - since > 1) begin(phases[1], now);
                if (phases[1].wallStart >= 0 && now - phases[1].wallStart >= seconds) {
                    end(phases[1], now);
                    Engine::Input::PressButton("settings_close");
                    step = Closing;
                    since = now;
                }
                break;
            case Closing:
                if (now - since > 1) { addBot(); step = Play; since = now; }
                break;
            case Play:
                if (!shot && now - since > 6 && r) shot = r->SaveLastFrame(screenshot);
                // The win slows time to 0.3: the bot leaves before the win screen asks it on.
                if (std::abs(Engine::Time::timeScale() - 0.3f) < 1e-3f) {
                    session.runtime().Destroy(bot);
                    bot = nullptr;
                    since = now;
                    step = Won;
                }
                break;
            case Won:
                if (now - since > 1.2 + 4) { begin(phases[2], now); step = WinScreen; }
                break;
            case WinScreen:
                if (now - phases[2].wallStart >= seconds) {
                    end(phases[2], now);
                    Engine::Input::PressButton("continue");
                    since = now;
                    step = Playing;
                }
                break;
            case Playing:
                if (phases[3].wallStart < 0 && now - since > 3) { addBot(); begin(phases[3], now); }
                if (phases[3].wallStart >= 0 && now - phases[3].wallStart >= seconds) {
                    end(phases[3], now);
                    step = Done;
                    session.runtime().RequestQuit();
                }
                break;
            case Done: break;
        }
    };
    const int rc = App::RunWindowed(wo, [&session] { session.Start(); });
    session.End();
    std::filesystem::remove_all(data);
    std::printf("windowed game %dx%d, renderer %s, %.0f s per state\n", width, height, rendererName.c_str(), seconds);
    for (const Phase& p : phases) {
        if (p.percent < 0) std::printf("  %-14s not reached\n", p.name);
        else
            std::printf("  %-14s %5.1f %% of a core  (%ld frames, %.0f %% drew nothing)\n", p.name, p.percent, p.frames,
                        p.frames ? 100.0 * static_cast<double>(p.idleFrames) / static_cast<double>(p.frames) : 0.0);
    }
    return rc;
}

// The bot plays whole levels in one headless GameSession on this core, the way `puckmerge sim
// --bot` does. The game alone must run at least 300 times faster than real time (the bot's
// thinking is timed apart and not counted) with a peak resident size under 40 MB. Prints the
// game seconds, the wall seconds, the ratio, the thinking share and the peak memory; exits 1
// when a goal is missed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSession.h"
#include "engine/core/CommandLine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/bot/PlaytestBot.h"

namespace {

constexpr double MIN_RATIO = 300.0;
constexpr double MAX_PEAK_MB = 40.0;
constexpr int LEVELS = 3;
constexpr double FRAME = 1.0 / 60.0;
constexpr double GAME_SECONDS_CAP = 3000.0;

double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/puckmerge_level_bench_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    unsetenv("PUCKMERGE_CONFIG_HOST");
    Engine::Log::SetEchoToStderr(false);
    Engine::CommandLine::Clear();
    Engine::CommandLine::Set("headless", "1");
    Engine::CommandLine::Set("level", "1");
    Engine::CommandLine::Set("levels", std::to_string(LEVELS));
    Engine::CommandLine::Set("bot", "1");

    double gameSeconds = 0, thinking = 0, startSeconds = 0;
    int levels = 0, wins = 0;
    const auto begin = std::chrono::steady_clock::now();
    {
        App::SessionOptions options;
        options.dataDir = folder;
        options.seed = 1;
        App::GameSession session(options);
        if (!session.ok()) return 1;
        session.Start();
        Engine::GameObject* holder = session.runtime().CreateObject("[Bot]");
        session.runtime().DontDestroyOnLoad(holder);
        auto* bot = dynamic_cast<PlaytestBot*>(Engine::ComponentRegistry::Instance().Add(*holder, "PlaytestBot"));
        if (!bot) return 1;
        startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        while (!session.runtime().quitRequested() && gameSeconds < GAME_SECONDS_CAP) {
            session.Frame(static_cast<float>(FRAME));
            gameSeconds += FRAME;
        }
        thinking = bot->planner().thinkingSeconds();
        levels = bot->levelsPlayed;
        wins = bot->wins;
        session.End();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double gameWall = wall - thinking;
    const double ratio = gameSeconds / gameWall;
    const double peak = PeakResidentMB();
    std::filesystem::remove_all(folder);

    std::printf("levels played: %d (%d won)\n", levels, wins);
    std::printf("game seconds simulated: %.1f\n", gameSeconds);
    std::printf("wall seconds: %.3f (game %.3f of which start-up %.3f, bot thinking %.3f)\n", wall, gameWall,
                startSeconds, thinking);
    std::printf("game speed: %.0f x real time without the bot's thinking (goal >= %.0f)\n", ratio, MIN_RATIO);
    std::printf("bot thinking share of wall time: %.1f %%\n", 100.0 * thinking / wall);
    std::printf("peak memory (VmHWM): %.1f MB (goal < %.0f)\n", peak, MAX_PEAK_MB);
    return ratio >= MIN_RATIO && peak > 0 && peak < MAX_PEAK_MB && levels == LEVELS ? 0 : 1;
}

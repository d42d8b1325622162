// The bot plays whole levels in headless GameSessions on this machine, the way `puckmerge sim
// --bot` does, once per seed. Two sides are timed apart: the game's own work, which must run at
// least 300 times faster than real time with a peak resident size under 40 MB, and the bot's
// thinking, which must take at most 5 s per second of the game's work. Prints both with the
// games' wins and median moves to win, so that a faster planner shows it plays as well; exits 1
// when a goal is missed. The seeds are played three times; each figure is shown as min/median/max
// of the three runs, the games' lines as the first run played them (every run plays the same games).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Figures.h"
#include "app/GameSession.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "game/bot/PlaytestBot.h"

namespace {

constexpr double MIN_RATIO = 300.0;
constexpr double MAX_THINKING_PER_GAME_SECOND = 5.0;
constexpr double MAX_PEAK_MB = 40.0;
constexpr int LEVELS = 3;  // layouts 1 to 3 in one session
constexpr int SEEDS[] = {1, 2};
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

struct Run {
    double gameSeconds = 0, wall = 0, thinking = 0, startUp = 0, peakMB = 0;
    int levels = 0, wins = 0, threads = 0;
    std::vector<int> movesToWin;
};

// As `puckmerge sim --bot --level 1 --levels LEVELS` would start the game.
Engine::RunOptions BotRun() {
    Engine::RunOptions run;
    run.Set("headless", "1");
    run.Set("level", "1");
    run.Set("levels", std::to_string(LEVELS));
    run.Set("bot", "1");
    if (const char* threads = std::getenv("PUCKMERGE_BOT_THREADS")) run.Set("bot-threads", threads);
    return run;
}

bool Play(int seed, Run& run) {
    char pattern[] = "/tmp/puckmerge_level_bench_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const auto begin = std::chrono::steady_clock::now();
    bool ok = false;
    {
        App::SessionOptions options;
        options.dataDir = folder;
        options.seed = static_cast<uint64_t>(seed);
        options.run = BotRun();
        App::GameSession session(options);
        if (session.ok()) {
            session.Start();
            Engine::GameObject* holder = session.runtime().CreateObject("[Bot]");
            session.runtime().DontDestroyOnLoad(holder);
            if (auto* bot = dynamic_cast<PlaytestBot*>(Engine::ComponentRegistry::ProcessWide().Add(*holder, "PlaytestBot"))) {
                run.startUp += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                double gameSeconds = 0;
                while (!session.runtime().quitRequested() && gameSeconds < GAME_SECONDS_CAP) {
                    session.Frame(static_cast<float>(FRAME));
                    gameSeconds += FRAME;
                }
                run.gameSeconds += gameSeconds;
                run.thinking += bot->planner().thinkingSeconds();
                run.threads = bot->planner().threads();
                run.levels += bot->levelsPlayed;
                run.wins += bot->wins;
                run.movesToWin.insert(run.movesToWin.end(), bot->movesToWin.begin(), bot->movesToWin.end());
                ok = bot->levelsPlayed == LEVELS;
            }
            session.End();
        }
    }
    run.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::filesystem::remove_all(folder);
    return ok;
}

// Each seed plays in a child process of its own, as `puckmerge playtest` runs its games: what
// one game leaves behind in the process cannot slow or stall the next, and the peak memory is
// that of one game.
bool PlayInChild(int seed, Run& run) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(fds[0]);
        Run own;
        const bool ok = Play(seed, own);
        own.peakMB = PeakResidentMB();
        const double figures[] = {own.gameSeconds, own.wall, own.thinking, own.startUp, own.peakMB, double(own.levels),
                                  double(own.wins), double(own.threads), double(own.movesToWin.size())};
        bool written = write(fds[1], figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
        for (int moves : own.movesToWin) written &= write(fds[1], &moves, sizeof moves) == static_cast<ssize_t>(sizeof moves);
        _exit(ok && written ? 0 : 1);
    }
    close(fds[1]);
    double f[9] = {};
    bool ok = read(fds[0], f, sizeof f) == static_cast<ssize_t>(sizeof f);
    for (int i = 0; ok && i < static_cast<int>(f[8]); ++i) {
        int moves = 0;
        ok = read(fds[0], &moves, sizeof moves) == static_cast<ssize_t>(sizeof moves);
        run.movesToWin.push_back(moves);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!ok) return false;
    run.gameSeconds += f[0], run.wall += f[1], run.thinking += f[2], run.startUp += f[3];
    run.peakMB = std::max(run.peakMB, f[4]);
    run.levels += static_cast<int>(f[5]), run.wins += static_cast<int>(f[6]), run.threads = static_cast<int>(f[7]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace

int main() {
    unsetenv("PUCKMERGE_CONFIG_HOST");
    Engine::Log::SetEchoToStderr(false);

    constexpr int RUNS = 3;
    std::vector<Run> runs(RUNS);
    bool played = true;
    std::string seeds;
    std::vector<double> ratios, thinkingPerGameSecond, thinking, peaks;
    for (Run& run : runs) {
        seeds.clear();
        for (int seed : SEEDS) {
            played &= PlayInChild(seed, run);
            seeds += (seeds.empty() ? "" : ", ") + std::to_string(seed);
        }
        const double gameWall = run.wall - run.thinking;
        ratios.push_back(run.gameSeconds / gameWall);
        thinkingPerGameSecond.push_back(run.thinking / gameWall);
        thinking.push_back(run.thinking);
        peaks.push_back(run.peakMB);
    }
    const Run& run = runs.front();
    const double ratio = Bench::SpreadOf(ratios).median;
    const double perGameSecond = Bench::SpreadOf(thinkingPerGameSecond).median;
    const double peak = Bench::SpreadOf(peaks).max;

    std::printf("levels played: %d (%d won), layouts 1 to %d, seeds %s\n", run.levels, run.wins, LEVELS, seeds.c_str());
    std::printf("median moves to win: %.1f (", Median(run.movesToWin));
    for (size_t i = 0; i < run.movesToWin.size(); ++i) std::printf("%s%d", i ? " " : "", run.movesToWin[i]);
    std::printf(")\n");
    std::printf("game seconds simulated: %.1f; the bot's threads: %d\n", run.gameSeconds, run.threads);
    std::printf("game speed: %.0f x real time without the bot's thinking (goal >= %.0f; median of %d runs)\n", ratio, MIN_RATIO,
                RUNS);
    std::printf("peak memory (VmHWM): %.1f MB (goal < %.0f; most of %d runs)\n", peak, MAX_PEAK_MB, RUNS);
    Bench::Print("game speed, x real time without the bot's thinking", Bench::SpreadOf(ratios), "%.0f", ">= 300",
                 ratio >= MIN_RATIO);
    Bench::Print("bot thinking, s", Bench::SpreadOf(thinking), "%.3f");
    Bench::Print("bot thinking per second of game work, s", Bench::SpreadOf(thinkingPerGameSecond), "%.2f", "<= 5",
                 perGameSecond <= MAX_THINKING_PER_GAME_SECOND);
    Bench::Print("peak memory (VmHWM), MB", Bench::SpreadOf(peaks), "%.1f", "< 40", peak > 0 && peak < MAX_PEAK_MB);
    return played && ratio >= MIN_RATIO && perGameSecond <= MAX_THINKING_PER_GAME_SECOND && peak > 0 && peak < MAX_PEAK_MB ? 0 : 1;
}

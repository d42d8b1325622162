// `puckmerge playtest --seeds N [--levels A-B] [--json]`: the bot plays every layout from its
// start once per seed, each game in its own `puckmerge sim` child with a fresh data folder, and
// the outcome is read back from the child's trace. Two children run at once at most.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Command.h"
#include "app/Options.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* USAGE =
    "usage: puckmerge playtest --seeds N [--levels A-B] [--json] [--moves M] [--jobs J (1 to the number of cores)]\n";

// Appended to USAGE for the registered help text; a parse error prints USAGE alone. The defaults
// named here are plain text, so they have to be changed together with the starting values in
// RunPlaytest and with LAYOUT_COUNT.
constexpr const char* OPTIONS =
    "\nRuns one `puckmerge sim --bot` per layout and seed and reports wins, moves and losses.\n\n"
    "  --seeds N     seeds per layout (default 1)\n"
    "  --levels A-B  the layouts to play (default 1-33)\n"
    "  --json        print the report as JSON\n"
    "  --moves M     a level not decided after M launches counts as unfinished (default 300)\n"
    "  --jobs J      games run at the same time (default 2)\n";

constexpr int LAYOUT_COUNT = 33;
// Game seconds a child may run: 300 moves need about 1.2 s each (respawn delay and the drag).
constexpr double GAME_SECONDS_BOUND = 900.0;
// Real seconds before the parent kills a child. This is separate from the game-seconds bound,
// which is handed to the child as --seconds.
constexpr double WALL_SECONDS_BOUND = 300.0;

// ReadTrace yields the first three; Crashed is set only by the parent, from how the child ended.
enum class Outcome { Won, Lost, Unfinished, Crashed };

// The defaults describe a game without a decision, which is what ReadTrace returns when the trace
// is absent or empty.
struct GameResult {
    Outcome outcome = Outcome::Unfinished;
    int moves = 0;           // launches before the outcome
    double levelTime = 0;    // game seconds from the "Game" scene load to the outcome
    int obstaclesBroken = 0; // counting obstacles (the second goal) broken before the outcome
    int pyramidsReleased = 0;
};

// Reads one child's trace: launches, the win, game over. A win or loss after `maxMoves`
// launches counts as unfinished, as does a run that stopped at its time bound.
GameResult ReadTrace(const fs::path& trace, int maxMoves) {
    GameResult r;
    std::ifstream in(trace);
    std::string line;
    double levelStart = -1;
    while (std::getline(in, line)) {
        // Plain text searches pick out the few lines that matter, so the rest of a long trace is
        // never parsed as JSON.
        const bool launch = line.find("\"PucksControl.OnPuckLaunch\"") != std::string::npos;
        const bool win = line.find("\"GameManager.OnWinGame\"") != std::string::npos;
        const bool lost = line.find("\"FailController.OnGameOver\"") != std::string::npos;
        // Counted from the text alone. Because the function returns at the first win or loss,
        // anything broken or released on later lines is left out.
        if (line.find("\"IceObstacle.OnDestroyObstacleCounter\"") != std::string::npos) ++r.obstaclesBroken;
        if (line.find("\"Pyramid.ReleaseTopPuck\"") != std::string::npos) ++r.pyramidsReleased;
        // Only the first load of the "Game" scene sets the start; once levelStart is 0 or more,
        // later loads do not move it.
        const bool scene = levelStart < 0 && line.find("\"kind\":\"scene\"") != std::string::npos &&
                           line.find("\"name\":\"Game\"") != std::string::npos;
        if (!launch && !win && !lost && !scene) continue;
        // Parsing without exceptions lets a broken line, such as the cut-off last line of a killed
        // child, be skipped instead of ending the whole run.
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("t")) continue;
        const double t = j["t"].get<double>();
        if (scene) levelStart = t;
        if (launch) ++r.moves;
        if (win || lost) {
            // With the scene at t = 2.5 and the win at t = 62.5 the level time is 60. If no scene
            // line was seen, levelStart is still -1 and the time counts from 0.
            r.levelTime = t - std::max(levelStart, 0.0);
            // The limit is inclusive: with maxMoves 300, a win after launch 300 is Won and one
            // after launch 301 is Unfinished.
            r.outcome = r.moves > maxMoves ? Outcome::Unfinished : win ? Outcome::Won : Outcome::Lost;
            return r;
        }
    }
    return r;
}

// One game to play. Launch fills in dir, pid and started; until then pid is -1.
struct Job {
    int layout = 0;
    int seed = 0;
    fs::path dir;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

// Makes the game's temporary folder, then forks and executes this same binary. True means only
// that the fork worked: if the exec fails, the child exits with 127 and the parent later counts
// the game as crashed.
bool Launch(Job& job, const std::string& self) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/puckmerge-playtest-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    job.dir = pattern;
    const std::vector<std::string> argv = {self,
                                           "sim",
                                           "--bot",
                                           "--level",
                                           std::to_string(job.layout),
                                           "--levels",
                                           "1",
                                           "--seed",
                                           std::to_string(job.seed),
                                           "--seconds",
                                           std::to_string(static_cast<int>(GAME_SECONDS_BOUND)),
                                           "--data-dir",
                                           (job.dir / "data").string(),
                                           "--trace",
                                           (job.dir / "trace.jsonl").string()};
    job.started = std::chrono::steady_clock::now();
    job.pid = fork();
    if (job.pid < 0) return false;
    if (job.pid == 0) {
        // The child's log goes to its data folder; the table is all this command prints.
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), STDOUT_FILENO);
            dup2(fileno(null), STDERR_FILENO);
        }
        std::vector<char*> raw;
        // The pointers refer to the strings in argv, which stays alive until execv replaces the
        // process. execv needs the closing null pointer added below.
        for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
        raw.push_back(nullptr);
        execv(self.c_str(), raw.data());
        // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
        // copied from the parent, which would otherwise run or be flushed twice.
        _exit(127);
    }
    return true;
}

// Sums over the seeds of one layout. games counts every outcome, while timed counts only wins and
// losses.
struct LayoutRow {
    int layout = 0;
    int wins = 0, losses = 0, unfinished = 0, crashed = 0;
    std::vector<int> movesToWin;
    double timeSum = 0;
    int timed = 0;
    int games = 0, obstaclesBroken = 0, pyramidsReleased = 0;

    // Sorts a copy, so the stored order stays. For an even count it averages the middle two: 12,
    // 20, 31, 45 gives (20 + 31) / 2.0 = 25.5. Without a win it is 0.
    double MedianMovesToWin() const {
        if (movesToWin.empty()) return 0;
        std::vector<int> m = movesToWin;
        std::sort(m.begin(), m.end());
        const size_t n = m.size();
        return n % 2 ? m[n / 2] : (m[n / 2 - 1] + m[n / 2]) / 2.0;
    }
    // The mean over decided games only; a layout with none gives 0 instead of dividing by zero.
    double MeanLevelTime() const { return timed ? timeSum / timed : 0; }
    // The mean over all games, so unfinished games add what they broke and crashed ones add zero.
    double MeanObstaclesBroken() const { return games ? static_cast<double>(obstaclesBroken) / games : 0; }
};

// Accepts "3-7" or a single layout, where "5" means 5 to 5. "-3" fails because the text before the
// dash is empty and stoi throws; "7-3" fails the order check. The outputs may already be changed
// when it returns false.
bool ParseRange(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    try {
        first = std::stoi(text.substr(0, dash));
        last = dash == std::string::npos ? first : std::stoi(text.substr(dash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return first >= 1 && last <= LAYOUT_COUNT && first <= last;
}

void PrintTable(const std::vector<LayoutRow>& rows, int seeds) {
    std::printf("layout  wins  median moves to win  losses  unfinished  mean level time (s)\n");
    int won = 0;
    for (const LayoutRow& r : rows) {
        // The unfinished column includes crashed games and a note marks the row; PrintJson reports
        // the two numbers separately.
        std::printf("%6d  %4d  %19.1f  %6d  %10d  %19.1f%s\n", r.layout, r.wins, r.MedianMovesToWin(), r.losses,
                    r.unfinished + r.crashed, r.MeanLevelTime(), r.crashed ? "  (child crashed)" : "");
        // Adds 1 per layout with a win, however many of its seeds were won.
        won += r.wins > 0;
    }
    std::printf("%d of %zu layouts won at least once in %d seeds\n", won, rows.size(), seeds);
}

void PrintJson(const std::vector<LayoutRow>& rows, int seeds) {
    json out = json::array();
    for (const LayoutRow& r : rows)
        out.push_back({{"layout", r.layout},
                       {"seeds", seeds},
                       {"wins", r.wins},
                       {"medianMovesToWin", r.MedianMovesToWin()},
                       {"losses", r.losses},
                       {"unfinished", r.unfinished},
                       {"crashed", r.crashed},
                       {"meanLevelTime", r.MeanLevelTime()},
                       {"obstaclesBroken", r.obstaclesBroken},
                       {"meanObstaclesBroken", r.MeanObstaclesBroken()},
                       {"pyramidsReleased", r.pyramidsReleased}});
    std::printf("%s\n", out.dump(2).c_str());
}

// Checks the arguments, queues one job per layout and seed, then starts and polls the children
// from a single loop. Returns 2 for bad arguments, 1 when the binary cannot be found or a child
// cannot be started, and 0 once the report is printed, whatever the bot achieved.
int RunPlaytest(const std::vector<std::string>& args) {
    App::Options opts;
    std::string error;
    if (!opts.Parse(args, {"seeds", "levels", "moves", "jobs"}, {"json"}, error)) {
        std::fprintf(stderr, "puckmerge playtest: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    int64_t seeds = 1, maxMoves = 300, jobs = 2;
    // hardware_concurrency may return 0 when the count is unknown, so the upper limit for --jobs
    // is at least 1.
    const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
    if (!opts.NoPositional(error) || !opts.Whole("seeds", seeds, error, 1, 10000) ||
        !opts.Whole("moves", maxMoves, error, 1, 100000) || !opts.Whole("jobs", jobs, error, 1, cores)) {
        std::fprintf(stderr, "puckmerge playtest: %s\n", error.c_str());
        return 2;
    }
    int first = 1, last = LAYOUT_COUNT;
    if (opts.Has("levels") && !ParseRange(opts.Get("levels"), first, last)) {
        std::fprintf(stderr, "puckmerge playtest: --levels must be A-B within 1-%d, not \"%s\"\n", LAYOUT_COUNT,
                     opts.Get("levels").c_str());
        return 2;
    }
    std::error_code ec;
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        std::fprintf(stderr, "puckmerge playtest: cannot find the running binary\n");
        return 1;
    }

    std::vector<Job> pending;
    for (int layout = first; layout <= last; ++layout)
        for (int seed = 1; seed <= static_cast<int>(seeds); ++seed) pending.push_back({layout, seed, {}, -1, {}});
    // Jobs are taken from the back, so reversing makes them start in reading order: layout 1 seed
    // 1, layout 1 seed 2, then layout 2.
    std::reverse(pending.begin(), pending.end());
    std::map<int, LayoutRow> rows;
    // Every requested layout gets its row up front. The map is ordered by layout, so the report
    // does not depend on which child ends first.
    for (int layout = first; layout <= last; ++layout) rows[layout].layout = layout;

    std::vector<Job> running;
    // Adds one ended game to its layout's row and deletes its folder. With exited false the trace
    // is not read at all, so a crashed game adds no moves, time or broken obstacles.
    auto finish = [&](Job& job, bool exited) {
        GameResult r = exited ? ReadTrace(job.dir / "trace.jsonl", static_cast<int>(maxMoves)) : GameResult{};
        if (!exited) r.outcome = Outcome::Crashed;
        LayoutRow& row = rows[job.layout];
        switch (r.outcome) {
            case Outcome::Won: ++row.wins, row.movesToWin.push_back(r.moves); break;
            case Outcome::Lost: ++row.losses; break;
            case Outcome::Unfinished: ++row.unfinished; break;
            case Outcome::Crashed: ++row.crashed; break;
        }
        // An unfinished game may carry a level time too, when it was decided after the move limit;
        // it is kept out of the mean.
        if (r.outcome == Outcome::Won || r.outcome == Outcome::Lost) row.timeSum += r.levelTime, ++row.timed;
        ++row.games, row.obstaclesBroken += r.obstaclesBroken, row.pyramidsReleased += r.pyramidsReleased;
        fs::remove_all(job.dir, ec);
    };
    while (!pending.empty() || !running.empty()) {
        // Fills the free slots before each poll, so at most `jobs` children exist at a time.
        while (!pending.empty() && running.size() < static_cast<size_t>(jobs)) {
            Job job = pending.back();
            pending.pop_back();
            if (!Launch(job, self)) {
                std::fprintf(stderr, "puckmerge playtest: cannot start a game child\n");
                return 1;
            }
            running.push_back(job);
        }
        bool reaped = false;
        for (size_t i = 0; i < running.size(); ++i) {
            int status = 0;
            Job& job = running[i];
            // WNOHANG keeps the loop from blocking: 0 means the child still runs, its pid means it
            // has ended and is now reaped.
            const pid_t done = waitpid(job.pid, &status, WNOHANG);
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
            if (done == 0 && wall > WALL_SECONDS_BOUND) {
                kill(job.pid, SIGKILL);
                // The blocking wait reaps the killed child and makes sure it has stopped writing
                // before its trace is read and its folder removed.
                waitpid(job.pid, &status, 0);
                finish(job, true);  // what it played so far counts; no outcome means unfinished
            } else if (done == job.pid) {
                // Only a normal exit with code 0 lets the trace count; a signal or any other code
                // makes the game a crash.
                finish(job, WIFEXITED(status) && WEXITSTATUS(status) == 0);
            } else {
                continue;
            }
            // job refers into this vector, so finish has to run before the erase. The indexes
            // shift afterwards, which is why the scan stops here and starts over once the free
            // slot is refilled.
            running.erase(running.begin() + static_cast<long>(i));
            reaped = true;
            break;
        }
        // Sleeps 20 ms only when no child ended, so waiting does not keep a core busy.
        if (!reaped) usleep(20000);
    }

    std::vector<LayoutRow> table;
    for (auto& [layout, row] : rows) table.push_back(row);
    if (opts.Flag("json")) PrintJson(table, static_cast<int>(seeds));
    else PrintTable(table, static_cast<int>(seeds));
    return 0;
}

REGISTER_COMMAND("playtest", "the bot plays every layout per seed and prints wins, moves and losses", RunPlaytest,
                 std::string(USAGE) + OPTIONS);

}  // namespace

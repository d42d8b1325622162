// `puckmerge playtest --seeds N [--levels A-B] [--json] [--report FILE.html]`: the bot plays
// every layout from its start once per seed and player (with `--bot-clears N` it may use the
// field clear when warned), each game in its own `puckmerge sim`
// child with a fresh data folder, and the outcome is read back from the child's trace. `--jobs`
// children run at once (two by default). The report adds a picture of each layout's start,
// taken by one more child per layout.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Command.h"
#include "app/Options.h"
#include "app/commands/PlaytestOrder.h"
#include "app/commands/PlaytestReport.h"
#include "engine/core/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* USAGE =
    "usage: puckmerge playtest --seeds N [--levels A-B] [--json] [--report FILE.html] [--moves M]\n"
    "                          [--jobs J (1 to the number of cores)] [--bot-skill careful|loose|both]\n"
    "                          [--bot-threads T (per game, default 1)] [--bot-clears N]\n";

constexpr const char* OPTIONS =
    "\nRuns one `puckmerge sim --bot` per layout and seed and reports wins, moves and losses.\n\n"
    "  --seeds N     seeds per layout (default 1)\n"
    "  --levels A-B  the layouts to play (default 1-33)\n"
    "  --json        print the report as JSON\n"
    "  --moves M     a level not decided after M launches counts as unfinished (default 300)\n"
    "  --jobs J      games run at the same time (default 2)\n"
    "  --bot-clears N  times a level the bot presses the field clear when warned (default 0)\n";

// The highest layout ParseRange accepts, and the last one played when no range is given.
constexpr int LAYOUT_COUNT = 33;
// Game seconds a child may run: 300 moves need about 1.2 s each (respawn delay and the drag).
constexpr double GAME_SECONDS_BOUND = 900.0;
// Real seconds, unlike the bound above. A child that runs longer is killed, and what its trace
// holds by then is still read.
constexpr double WALL_SECONDS_BOUND = 300.0;
// A layout's picture: after the control lock, before anything has moved.
constexpr double THUMBNAIL_SECONDS = 1.6;
constexpr int THUMBNAIL_WIDTH = 108;  // the page shows 72 across; the rest is for dense screens
constexpr int GAVE_UP_STATUS = 3;  // the bot's: the level made no progress within its moves

// Failed: the child ended with an error status of its own (a level it could not build);
// crashed: a signal ended it.
enum class Outcome { Won, Lost, Unfinished, Failed, Crashed };

struct GameResult {
    Outcome outcome = Outcome::Unfinished;
    int moves = 0;           // launches before the outcome
    double levelTime = 0;    // game seconds from the "Game" scene load to the outcome
    int obstaclesBroken = 0; // counting obstacles (the second goal) broken before the outcome
    int pyramidsReleased = 0;
    int fieldClears = 0;
    int pucksOutside = 0;    // pucks beyond the field's walls when the game ended
};

// Reads one child's trace: launches, the win, game over. A win or loss after `maxMoves`
// launches counts as unfinished, as does a run that stopped at its time bound.
GameResult ReadTrace(const fs::path& trace, int maxMoves) {
    GameResult r;
    std::istringstream in(Engine::ReadWholeFile(trace.string()).value_or(""));  // 50 KB a level
    std::string line;
    double levelStart = -1;
    while (std::getline(in, line)) {
        const bool launch = line.find("\"PucksControl.OnPuckLaunch\"") != std::string::npos;
        const bool win = line.find("\"GameManager.OnWinGame\"") != std::string::npos;
        const bool lost = line.find("\"FailController.OnGameOver\"") != std::string::npos;
        if (line.find("\"IceObstacle.OnDestroyObstacleCounter\"") != std::string::npos) ++r.obstaclesBroken;
        if (line.find("\"Pyramid.ReleaseTopPuck\"") != std::string::npos) ++r.pyramidsReleased;
        if (line.find("\"ClearField.OnGetPuckValues\"") != std::string::npos) ++r.fieldClears;
        const bool scene = levelStart < 0 && line.find("\"kind\":\"scene\"") != std::string::npos &&
                           line.find("\"name\":\"Game\"") != std::string::npos;
        if (!launch && !win && !lost && !scene) continue;
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("t")) continue;
        const double t = j["t"].get<double>();
        if (scene) levelStart = t;
        if (launch) ++r.moves;
        if (win || lost) {
            r.levelTime = t - std::max(levelStart, 0.0);
            r.outcome = r.moves > maxMoves ? Outcome::Unfinished : win ? Outcome::Won : Outcome::Lost;
            return r;
        }
    }
    return r;
}

// The inside of the field's walls (docs/levels.md): a puck whose centre lies beyond it has left.
constexpr double FIELD_HALF_WIDTH = 5.0, FIELD_TOP = 26.0;

// Pucks in the child's final field dump that left the field; 0 when there is no dump.
int CountPucksOutside(const fs::path& dump) {
    const json field = json::parse(Engine::ReadWholeFile(dump.string()).value_or(""), nullptr, false);
    if (field.is_discarded() || !field.contains("pucks") || !field["pucks"].is_array()) return 0;
    int outside = 0;
    for (const json& puck : field["pucks"]) {
        const json& at = puck.value("position", json::array());
        if (!at.is_array() || at.size() < 2 || !at[0].is_number() || !at[1].is_number()) continue;
        const double x = at[0].get<double>(), y = at[1].get<double>();
        outside += x < -FIELD_HALF_WIDTH || x > FIELD_HALF_WIDTH || y < 0 || y > FIELD_TOP;
    }
    return outside;
}

// One child process, from waiting to finished. While it waits the folder is empty and the pid is
// -1; Launch fills in both, and the finish step in RunPlaytest removes the folder.
struct Job {
    int layout = 0;
    int seed = 0;
    std::string skill;  // empty: the layout's picture, not a game
    fs::path dir;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point started;
};

bool Launch(Job& job, const std::string& self, int maxMoves, int botThreads, int botClears) {
    char pattern[] = "/tmp/puckmerge-playtest-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    job.dir = pattern;
    std::vector<std::string> argv = {self, "sim", "--level", std::to_string(job.layout), "--data-dir", (job.dir / "data").string()};
    if (job.skill.empty()) {
        argv.insert(argv.end(), {"--seconds", std::to_string(THUMBNAIL_SECONDS), "--screenshot", (job.dir / "start.png").string(),
                                 "--screenshot-width", std::to_string(THUMBNAIL_WIDTH)});
    } else {
        // The bot gives up at the move bound, so a game that cannot end costs no more than that.
        argv.insert(argv.end(), {"--bot", "--bot-skill", job.skill, "--bot-moves", std::to_string(maxMoves), "--bot-threads",
                                 std::to_string(botThreads), "--levels", "1", "--seed", std::to_string(job.seed), "--seconds",
                                 std::to_string(static_cast<int>(GAME_SECONDS_BOUND)), "--trace", (job.dir / "trace.jsonl").string(),
                                 "--dump", (job.dir / "field.json").string()});
        if (botClears > 0) argv.insert(argv.end(), {"--bot-clears", std::to_string(botClears)});
    }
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
        for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
        raw.push_back(nullptr);
        execv(self.c_str(), raw.data());
        _exit(127);
    }
    return true;
}

using App::PlaytestRow;

// "5-9" gives 5 and 9, and "7" alone gives 7 to 7. "9-5", "0-3", "1-40" and text without a number
// are refused. The two outputs may already have changed when it returns false.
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

void PrintTable(const std::vector<PlaytestRow>& rows, int seeds, int botClears) {
    std::printf("layout  player   wins  median moves to win  losses  unfinished  mean level time (s)\n");
    int won = 0;
    for (const PlaytestRow& r : rows) {
        std::printf("%6d  %-7s  %4d  %19.1f  %6d  %10d  %19.1f%s\n", r.layout, r.skill.c_str(), r.wins, r.MedianMovesToWin(), r.losses,
                    r.unfinished + r.failed + r.crashed, r.MeanLevelTime(),
                    r.crashed ? "  (child crashed)" : r.failed ? "  (child failed)" : "");
        won += r.wins > 0;
    }
    std::printf("%d of %zu rows won at least once in %d seeds\n", won, rows.size(), seeds);
    int outside = 0;
    for (const PlaytestRow& r : rows) outside += r.pucksOutside;
    std::printf("%d pucks outside the field when the games ended\n", outside);
    if (botClears == 0) return;
    int clears = 0;
    for (const PlaytestRow& r : rows) clears += r.fieldClears;
    std::printf("%d field clears used (up to %d per level, pressed when warned)\n", clears, botClears);
}

void PrintJson(const std::vector<PlaytestRow>& rows, int seeds) {
    json out = json::array();
    for (const PlaytestRow& r : rows)
        out.push_back({{"layout", r.layout},
                       {"skill", r.skill},
                       {"seeds", seeds},
                       {"wins", r.wins},
                       {"medianMovesToWin", r.MedianMovesToWin()},
                       {"losses", r.losses},
                       {"unfinished", r.unfinished},
                       {"failed", r.failed},
                       {"crashed", r.crashed},
                       {"meanLevelTime", r.MeanLevelTime()},
                       {"obstaclesBroken", r.obstaclesBroken},
                       {"meanObstaclesBroken", r.MeanObstaclesBroken()},
                       {"pyramidsReleased", r.pyramidsReleased},
                       {"fieldClears", r.fieldClears},
                       {"pucksOutside", r.pucksOutside},
                       {"movesToWin", r.movesToWin}});
    std::printf("%s\n", out.dump(2).c_str());
}

int RunPlaytest(const std::vector<std::string>& args) {
    App::Options opts;
    std::string error;
    if (!opts.Parse(args, {"seeds", "levels", "moves", "jobs", "report", "bot-skill", "bot-threads", "bot-clears"}, {"json"}, error)) {
        std::fprintf(stderr, "puckmerge playtest: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    int64_t seeds = 1, maxMoves = 300, jobs = 2, botThreads = 1, botClears = 0;
    const int64_t cores = std::max(1u, std::thread::hardware_concurrency());
    if (!opts.NoPositional(error) || !opts.Whole("seeds", seeds, error, 1, 10000) ||
        !opts.Whole("moves", maxMoves, error, 1, 100000) || !opts.Whole("jobs", jobs, error, 1, cores) ||
        !opts.Whole("bot-threads", botThreads, error, 1, 16) || !opts.Whole("bot-clears", botClears, error, 0, 1000) ||
        !opts.OutputPath("report", error)) {
        std::fprintf(stderr, "puckmerge playtest: %s\n", error.c_str());
        return 2;
    }
    // The report is written after the whole run, which a missing folder would waste.
    std::error_code folderError;
    if (const fs::path folder = fs::path(opts.Get("report")).parent_path();
        opts.Has("report") && !folder.empty() && !fs::is_directory(folder, folderError)) {
        std::fprintf(stderr, "puckmerge playtest: --report: cannot write %s: its folder %s does not exist\n",
                     opts.Get("report").c_str(), folder.c_str());
        return 2;
    }
    int first = 1, last = LAYOUT_COUNT;
    if (opts.Has("levels") && !ParseRange(opts.Get("levels"), first, last)) {
        std::fprintf(stderr, "puckmerge playtest: --levels must be A-B within 1-%d, not \"%s\"\n", LAYOUT_COUNT,
                     opts.Get("levels").c_str());
        return 2;
    }
    // The report shows both players unless told otherwise; the table and JSON the careful one.
    const std::string skill = opts.Get("bot-skill", opts.Has("report") ? "both" : "careful");
    std::vector<std::string> skills;
    if (skill == "both") skills = {"careful", "loose"};
    else if (skill == "careful" || skill == "loose") skills = {skill};
    else {
        std::fprintf(stderr, "puckmerge playtest: --bot-skill must be careful, loose or both, not \"%s\"\n", skill.c_str());
        return 2;
    }
    std::error_code ec;
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        std::fprintf(stderr, "puckmerge playtest: cannot find the running binary\n");
        return 1;
    }

    std::vector<App::PlaytestGame> games;
    for (int layout = first; layout <= last; ++layout) {
        if (opts.Has("report")) games.push_back({layout, 0, ""});
        for (const std::string& s : skills)
            for (int seed = 1; seed <= static_cast<int>(seeds); ++seed) games.push_back({layout, seed, s});
    }
    App::LongestFirst(games);
    std::vector<Job> pending;  // taken from the back
    for (auto g = games.rbegin(); g != games.rend(); ++g) pending.push_back({g->layout, g->seed, g->skill, {}, -1, {}});
    std::map<std::pair<std::string, int>, PlaytestRow> rows;
    for (const std::string& s : skills)
        for (int layout = first; layout <= last; ++layout) rows[{s, layout}].layout = layout, rows[{s, layout}].skill = s;
    std::map<int, std::string> thumbnails;

    std::vector<Job> running;
    auto finish = [&](Job& job, bool exited, bool signaled) {
        if (job.skill.empty()) {
            if (auto png = exited ? Engine::ReadWholeFile((job.dir / "start.png").string()) : std::nullopt)
                thumbnails[job.layout] = std::move(*png);
            else
                std::fprintf(stderr, "puckmerge playtest: no picture of layout %d's start\n", job.layout);
            fs::remove_all(job.dir, ec);
            return;
        }
        GameResult r = exited ? ReadTrace(job.dir / "trace.jsonl", static_cast<int>(maxMoves)) : GameResult{};
        if (!exited) r.outcome = signaled ? Outcome::Crashed : Outcome::Failed;
        else r.pucksOutside = CountPucksOutside(job.dir / "field.json");
        PlaytestRow& row = rows[{job.skill, job.layout}];
        switch (r.outcome) {
            case Outcome::Won: ++row.wins, row.movesToWin.push_back(r.moves); break;
            case Outcome::Lost: ++row.losses; break;
            case Outcome::Unfinished: ++row.unfinished; break;
            case Outcome::Failed: ++row.failed; break;
            case Outcome::Crashed: ++row.crashed; break;
        }
        if (r.outcome == Outcome::Won || r.outcome == Outcome::Lost) row.timeSum += r.levelTime, ++row.timed;
        ++row.games, row.obstaclesBroken += r.obstaclesBroken, row.pyramidsReleased += r.pyramidsReleased;
        row.fieldClears += r.fieldClears, row.gamesCleared += r.fieldClears > 0;
        row.pucksOutside += r.pucksOutside;
        fs::remove_all(job.dir, ec);
    };
    while (!pending.empty() || !running.empty()) {
        while (!pending.empty() && running.size() < static_cast<size_t>(jobs)) {
            Job job = pending.back();
            pending.pop_back();
            if (!Launch(job, self, static_cast<int>(maxMoves), static_cast<int>(botThreads), static_cast<int>(botClears))) {
                std::fprintf(stderr, "puckmerge playtest: cannot start a game child\n");
                return 1;
            }
            running.push_back(job);
        }
        bool reaped = false;
        for (size_t i = 0; i < running.size(); ++i) {
            int status = 0;
            Job& job = running[i];
            const pid_t done = waitpid(job.pid, &status, WNOHANG);
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - job.started).count();
            if (done == 0 && wall > WALL_SECONDS_BOUND) {
                kill(job.pid, SIGKILL);
                waitpid(job.pid, &status, 0);
                finish(job, true, false);  // what it played so far counts; no outcome means unfinished
            } else if (done == job.pid) {
                finish(job, WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == GAVE_UP_STATUS),
                       WIFSIGNALED(status));
            } else {
                continue;
            }
            running.erase(running.begin() + static_cast<long>(i));
            reaped = true;
            break;
        }
        if (!reaped) usleep(20000);
    }

    std::vector<PlaytestRow> table;
    for (const std::string& s : skills)
        for (int layout = first; layout <= last; ++layout) table.push_back(rows[{s, layout}]);
    if (opts.Has("report")) {
        App::PlaytestReport report;
        report.command = "puckmerge playtest";
        for (const std::string& a : args) report.command += " " + a;
        report.seeds = static_cast<int>(seeds);
        report.skills = skills;
        report.botClears = static_cast<int>(botClears);
        report.rows = table;
        report.thumbnails = std::move(thumbnails);
        if (!report.Write(opts.Get("report"), error)) {
            std::fprintf(stderr, "puckmerge playtest: cannot write the report: %s\n", error.c_str());
            return 1;
        }
    }
    if (opts.Flag("json")) PrintJson(table, static_cast<int>(seeds));
    else PrintTable(table, static_cast<int>(seeds), static_cast<int>(botClears));
    int broken = 0;
    for (const PlaytestRow& r : table) broken += r.failed + r.crashed;
    if (broken == 0) return 0;
    std::fprintf(stderr, "puckmerge playtest: %d of %d games failed or crashed\n", broken,
                 static_cast<int>(table.size() * seeds));
    return 1;
}

REGISTER_COMMAND("playtest", "the bot plays every layout per seed and prints wins, moves and losses", RunPlaytest,
                 std::string(USAGE) + OPTIONS);

}  // namespace

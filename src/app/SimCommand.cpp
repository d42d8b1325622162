// `puckmerge sim`: the game headless, driven by a script or the bot, with a fixed frame time
// and a virtual real-time clock, so a run is a pure function of its inputs and seed.
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/ButtonNames.h"
#include "app/Command.h"
#include "app/FieldDump.h"
#include "app/GameSession.h"
#include "app/LanguageOption.h"
#include "app/Options.h"
#include "engine/core/CommandLine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "game/bot/ShotPlanner.h"
#include "game/level/LevelGoals.h"

namespace App {

using namespace Engine;

namespace {

constexpr const char* USAGE =
    "usage: puckmerge sim [--data-dir DIR] [--level L | --layout FILE] [--script FILE | --bot [--bot-candidates N]]\n"
    "                     [--seed S] [--seconds T] [--levels N] [--trace FILE] [--screenshot FILE] [--dump FILE]\n"
    "                     [--frame-time SECONDS] [--attribution FILE] [--language CODE] [--ads FILE]\n";

constexpr const char* OPTIONS =
    "\nRuns the game without a window at a fixed frame time and a virtual clock, so a run is a pure\n"
    "function of its inputs and seed.\n\n"
    "  --data-dir DIR         data folder of the run (default $XDG_DATA_HOME/puckmerge)\n"
    "  --level L              start at layout L (1 to 33); continuing moves on from there\n"
    "  --layout FILE          play this layout file instead of the stored level's\n"
    "  --script FILE          play the timed input steps of FILE\n"
    "  --bot                  let the playtest bot play\n"
    "  --bot-candidates N     shots the bot tries per move instead of its full grid\n"
    "  --seed S               seed of the run's random draws (default 1)\n"
    "  --seconds T            game seconds to run (default: a bot until its levels are played, a script\n"
    "                         until 3 s after its last step, else 10)\n"
    "  --levels N             levels the bot plays before the run ends\n"
    "  --trace FILE           write every event, call, log line and input as JSON lines\n"
    "  --screenshot FILE      write a PNG of the last frame\n"
    "  --dump FILE            write the field at the end as JSON: pucks with their drawn sizes, colliders\n"
    "  --frame-time SECONDS   the fixed frame time (default 1/60)\n"
    "  --attribution FILE     install-attribution conversion data to deliver\n"
    "  --language CODE        device language: a name (German) or a locale (de_DE)\n"
    "  --ads FILE             how the stand-in ad network behaves (latency, fill rate, errors)\n";

// The planner's candidate shots per move: a whole number in its range, and only with the bot.
bool CheckBotCandidates(const Options& opts, std::string& error) {
    if (!opts.Has("bot-candidates")) return true;
    uint64_t n = 0;
    if (!opts.Flag("bot")) error = "--bot-candidates needs --bot";
    else if (!opts.Unsigned("bot-candidates", n, error)) return false;
    else if (n < 1 || n > static_cast<uint64_t>(ShotPlanner::MAX_CANDIDATES))
        error = "--bot-candidates must be from 1 to " + std::to_string(ShotPlanner::MAX_CANDIDATES);
    else return true;
    return false;
}

}  // namespace

int RunSim(const std::vector<std::string>& args) {
    Options opts;
    std::string error;
    if (!opts.Parse(args, {"data-dir", "level", "layout", "script", "seed", "seconds", "levels", "trace", "screenshot",
                           "frame-time", "attribution", "language", "ads", "bot-candidates", "dump"},
                    {"bot"}, error)) {
        std::fprintf(stderr, "puckmerge sim: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    double frameTime = 1.0 / 60.0, seconds = -1;
    uint64_t seed = 1;
    int64_t level = 0, levels = 0;
    if (!opts.NoPositional(error) || !opts.NotEmpty("data-dir", error) || !opts.NotEmpty("trace", error) ||
        !opts.NotEmpty("screenshot", error) || !opts.Number("frame-time", frameTime, error, 1e-4, 0.5) || !opts.Number("seconds", seconds, error, 0, 1e7) ||
        !opts.Unsigned("seed", seed, error) || !opts.Whole("level", level, error, 1, LevelGoals::LAYOUT_COUNT) ||
        !opts.Whole("levels", levels, error, 1, 1000000) || !CheckBotCandidates(opts, error) ||
        !CheckLanguage(opts, error)) {
        std::fprintf(stderr, "puckmerge sim: %s\n", error.c_str());
        return 2;
    }
    std::vector<ScriptStep> steps;
    if (opts.Has("script")) {
        std::vector<std::string> errors;
        const std::set<std::string> buttons = ButtonNames(GameSession::AssetsDir());
        if (!ScriptedInput::ParseFile(opts.Get("script"), steps, errors, &buttons)) {
            for (auto& e : errors) std::fprintf(stderr, "puckmerge sim: %s\n", e.c_str());
            return 2;
        }
    }
    CommandLine::Clear();
    CommandLine::Set("headless", "1");
    for (const char* key : {"level", "layout", "levels", "attribution", "language", "ads", "bot-candidates"})
        if (opts.Has(key)) CommandLine::Set(key, opts.Get(key));
    if (opts.Flag("bot")) CommandLine::Set("bot", "1");

    SessionOptions so;
    so.dataDir = opts.Get("data-dir");
    so.seed = seed;
    so.traceFile = opts.Get("trace");
    GameSession session(so);
    if (!session.ok()) return 1;
    session.Start();
    auto script = std::make_unique<ScriptedInput>(std::move(steps));

    if (opts.Flag("bot")) {
        GameObject* bot = session.runtime().CreateObject("[Bot]");
        session.runtime().DontDestroyOnLoad(bot);
        if (!ComponentRegistry::Instance().Add(*bot, "PlaytestBot")) {
            std::fprintf(stderr, "puckmerge sim: this build has no playtest bot\n");
            return 1;
        }
    }
    // Without a bound: a script runs to its last step and three seconds more; the bot runs
    // until it has played its levels; a bare run shows ten seconds.
    if (seconds < 0) seconds = opts.Flag("bot") ? 1e7 : opts.Has("script") ? script->LastStepTime() + 3.0 : 10.0;
    const long frames = std::lround(seconds / frameTime);
    for (long i = 0; i < frames && !session.runtime().quitRequested(); ++i) session.Frame(static_cast<float>(frameTime));

    int rc = 0;
    if (opts.Has("screenshot") && !Renderer::SaveScreenshot(opts.Get("screenshot"))) {
        std::fprintf(stderr, "puckmerge sim: cannot write the screenshot %s\n", opts.Get("screenshot").c_str());
        rc = 1;
    }
    if (opts.Has("dump")) {
        if (const std::string failed = WriteFieldDump(opts.Get("dump")); !failed.empty()) {
            std::fprintf(stderr, "puckmerge sim: cannot write the dump %s: %s\n", opts.Get("dump").c_str(), failed.c_str());
            rc = 1;
        }
    }
    script.reset();
    session.End();
    return rc;
}

REGISTER_COMMAND("sim", "run the game headless (script, bot, trace, screenshot)", RunSim, std::string(USAGE) + OPTIONS);

}  // namespace App

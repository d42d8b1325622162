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
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "game/bot/PlaytestBot.h"
#include "game/bot/ShotPlanner.h"
#include "game/level/LevelGoals.h"
#include "platform/ads/AdNetwork.h"

namespace App {

using namespace Engine;

namespace {

// Printed by itself after a parse error; the registration at the end joins it with OPTIONS for the
// full help.
constexpr const char* USAGE =
    "usage: puckmerge sim [--data-dir DIR] [--level L | --layout FILE] [--script FILE | --bot [BOT OPTIONS]]\n"
    "                     [--seed S] [--seconds T] [--levels N] [--trace FILE] [--screenshot FILE] [--dump FILE]\n"
    "                     [--screenshot-width PIXELS]\n"
    "                     [--frame-time SECONDS] [--attribution FILE] [--language CODE] [--ads FILE]\n"
    "bot options: [--bot-candidates N] [--bot-threads N] [--bot-skill careful|loose] [--bot-moves N]\n"
    "             [--bot-clears N]\n";

constexpr const char* OPTIONS =
    "\nRuns the game without a window at a fixed frame time and a virtual clock, so a run is a pure\n"
    "function of its inputs and seed.\n\n"
    "  --data-dir DIR         data folder of the run (default $XDG_DATA_HOME/net.puckmerge.game)\n"
    "  --level L              start at layout L (1 to 33); continuing moves on from there\n"
    "  --layout FILE          play this layout file instead of the stored level's\n"
    "  --script FILE          play the timed input steps of FILE\n"
    "  --bot                  let the playtest bot play\n"
    "  --bot-candidates N     shots the bot tries per move instead of its full grid\n"
    "  --bot-threads N        threads that try them (default up to 4; the choice is the same)\n"
    "  --bot-skill careful|loose  how the bot aims: every candidate, or a few with a loose hand\n"
    "  --bot-moves N          moves after which the bot gives up a level (default 500; exit 3)\n"
    "  --bot-clears N         times a level the bot presses the field clear when warned (default 0)\n"
    "  --seed S               seed of the run's random draws (default 1)\n"
    "  --seconds T            game seconds to run (default: a bot until its levels are played, a script\n"
    "                         until 3 s after its last step, else 10)\n"
    "  --levels N             levels the bot plays before the run ends\n"
    "  --trace FILE           write every event, call, log line and input as JSON lines\n"
    "  --screenshot FILE      write a PNG of the last frame\n"
    "  --screenshot-width PIXELS  shrink that PNG to this width, for a thumbnail\n"
    "  --dump FILE            write the field at the end as JSON: pucks with their drawn sizes, colliders\n"
    "  --frame-time SECONDS   the fixed frame time (default 1/60)\n"
    "  --attribution FILE     install-attribution conversion data to deliver\n"
    "  --language CODE        device language: a name (German) or a locale (de_DE)\n"
    "  --ads FILE             how the stand-in ad network behaves (latency, fill rate, errors)\n";

// The bot's options: whole numbers in their ranges, a known skill, and only with the bot.
bool CheckBotOptions(const Options& opts, std::string& error) {
    // Both bounds are allowed values.
    struct Range {
        const char* key;
        uint64_t least, most;
    };
    for (const Range r : {Range{"bot-candidates", 1, ShotPlanner::MAX_CANDIDATES}, Range{"bot-threads", 1, ShotWorkers::MAX_THREADS},
                          Range{"bot-moves", 1, 1000000}, Range{"bot-clears", 0, 1000}}) {
        if (!opts.Has(r.key)) continue;
        uint64_t n = 0;
        // The tests run from the missing --bot to the malformed number to the range. A failing one
        // leaves its message in `error` and ends at the return below; only a number within its
        // range reaches `continue`. So "--bot-clears 0" passes with --bot, while "--bot-moves 0"
        // does not.
        if (!opts.Flag("bot")) error = std::string("--") + r.key + " needs --bot";
        else if (!opts.Unsigned(r.key, n, error)) return false;
        else if (n < r.least || n > r.most)
            error = std::string("--") + r.key + " must be from " + std::to_string(r.least) + " to " + std::to_string(r.most);
        else continue;
        return false;
    }
    // Filled only to test the word; the game gets the option's text through the run options.
    BotSkill skill;
    if (!opts.Has("bot-skill")) return true;
    if (!opts.Flag("bot")) error = "--bot-skill needs --bot";
    else if (!PlaytestBot::ParseSkill(opts.Get("bot-skill"), skill)) error = "--bot-skill must be careful or loose";
    else return true;
    return false;
}

}  // namespace

// Checks the whole command line and the script before a session exists, so a bad one ends with
// status 2 before the data folder is opened. A failed set-up, a missing bot or an output that
// cannot be written gives 1; otherwise the status is the one the runtime was asked to quit with.
int RunSim(const std::vector<std::string>& args) {
    Options opts;
    std::string error;
    if (!opts.Parse(args, {"data-dir", "level", "layout", "script", "seed", "seconds", "levels", "trace", "screenshot",
                           "frame-time", "attribution", "language", "ads", "bot-candidates", "bot-threads", "bot-skill",
                           "bot-moves", "bot-clears", "dump", "screenshot-width"},
                    {"bot"}, error)) {
        std::fprintf(stderr, "puckmerge sim: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    // These defaults stand when an option is absent. The -1 lies outside the accepted 0 to 1e7
    // seconds, so further down a negative value can only mean that --seconds was not given.
    double frameTime = 1.0 / 60.0, seconds = -1;
    uint64_t seed = 1;
    int64_t level = 0, levels = 0, screenshotWidth = 0;
    // The chain stops at the first failure, so `error` holds that one message. `level` and
    // `levels` are parsed just for their ranges: the game reads the text of both from so.run.
    if (!opts.NoPositional(error) || !opts.NotEmpty("data-dir", error) || !opts.OutputPath("trace", error) ||
        !opts.OutputPath("screenshot", error) || !opts.OutputPath("dump", error) || !opts.Number("frame-time", frameTime, error, 1e-4, 0.5) || !opts.Number("seconds", seconds, error, 0, 1e7) ||
        !opts.Unsigned("seed", seed, error) || !opts.Whole("level", level, error, 1, LevelGoals::LAYOUT_COUNT) ||
        !opts.Whole("levels", levels, error, 1, 1000000) || !opts.Whole("screenshot-width", screenshotWidth, error, 1, 100000) ||
        !CheckBotOptions(opts, error) ||
        !CheckLanguage(opts, error)) {
        std::fprintf(stderr, "puckmerge sim: %s\n", error.c_str());
        return 2;
    }
    std::vector<ScriptStep> steps;
    // The known button names go to the parser along with the file. Its errors come as a list, so
    // all it reports are printed at once.
    if (opts.Has("script")) {
        std::vector<std::string> errors;
        const std::set<std::string> buttons = ButtonNames(GameSession::AssetsDir());
        if (!ScriptedInput::ParseFile(opts.Get("script"), steps, errors, &buttons)) {
            for (auto& e : errors) std::fprintf(stderr, "puckmerge sim: %s\n", e.c_str());
            return 2;
        }
    }
    SessionOptions so;
    so.dataDir = opts.Get("data-dir");
    so.seed = seed;
    so.traceFile = opts.Get("trace");
    // The options that the game's components read themselves, passed on as text; seed, time and
    // output files are used here or in the session.
    so.run = opts.RunOptionsOf({"level", "layout", "levels", "attribution", "language", "ads", "bot", "bot-candidates",
                                "bot-threads", "bot-skill", "bot-moves", "bot-clears"});
    // The session's scene loaders ask whether the run is headless, and if so quit with status 1
    // when a scene cannot be loaded, so a broken run does not idle to its last frame.
    so.run.Set("headless", "1");
    GameSession session(so);
    if (!session.ok()) return 1;
    session.Start();
    // Made even without --script, then with no steps. The steps are moved into it, so the script's
    // length has to be asked of this object later. Ad outcomes named in the script are queued at
    // the ad network.
    auto script = std::make_unique<ScriptedInput>(
        std::move(steps), [](const std::string& outcome) { Platform::Ads::AdNetwork::QueueAdOutcome(outcome); });

    if (opts.Flag("bot")) {
        GameObject* bot = session.runtime().CreateObject("[Bot]");
        // Each level is a load of the "Game" scene, which would otherwise take the bot's object
        // away with the scene before it.
        session.runtime().DontDestroyOnLoad(bot);
        if (!ComponentRegistry::ProcessWide().Add(*bot, "PlaytestBot")) {
            std::fprintf(stderr, "puckmerge sim: this build has no playtest bot\n");
            return 1;
        }
    }
    // Without a bound: a script runs to its last step and three seconds more; the bot runs
    // until it has played its levels; a bare run shows ten seconds.
    if (seconds < 0) seconds = opts.Flag("bot") ? 1e7 : opts.Has("script") ? script->LastStepTime() + 3.0 : 10.0;
    // Rounded, since a quotient a hair below a whole number would lose a frame if cut: 10 s at
    // 1/60 s is 600 frames. The bot's 1e7 s come to 600 million, a bound meant to be cut short by
    // a quit request.
    const long frames = std::lround(seconds / frameTime);
    // The quit request is looked at between frames, so the frame that makes it is still finished.
    for (long i = 0; i < frames && !session.runtime().quitRequested(); ++i) session.Frame(static_cast<float>(frameTime));

    // Read before the outputs are written: a failed screenshot or dump replaces it with 1, and the
    // dump is still tried after a failed screenshot. Both are taken before session.End() shuts the
    // runtime down.
    int rc = session.runtime().quitStatus();
    if (opts.Has("screenshot") && !Renderer::SaveScreenshot(opts.Get("screenshot"), static_cast<int>(screenshotWidth))) {
        std::fprintf(stderr, "puckmerge sim: cannot write the screenshot %s\n", opts.Get("screenshot").c_str());
        rc = 1;
    }
    if (opts.Has("dump")) {
        if (const std::string failed = WriteFieldDump(opts.Get("dump")); !failed.empty()) {
            std::fprintf(stderr, "puckmerge sim: cannot write the dump %s: %s\n", opts.Get("dump").c_str(), failed.c_str());
            rc = 1;
        }
    }
    // Dropped before the session ends, the same order the early return above gets from destroying
    // locals in reverse.
    script.reset();
    session.End();
    return rc;
}

REGISTER_COMMAND("sim", "run the game headless (script, bot, trace, screenshot)", RunSim, std::string(USAGE) + OPTIONS);

}  // namespace App

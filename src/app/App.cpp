/*
 * Turns the command line into an exit code. Main first looks for a command name and hands the
 * remaining arguments to its entry in the command table; otherwise it answers help or version, and
 * only then starts the game through RunGame. RunGame checks the options and the renderer name
 * before anything opens, then either passes the run to RunSim when no window can be had, or builds
 * a GameSession and drives it through RunWindowed. Usage mistakes return 2, and a session that
 * cannot be set up returns 1.
 */
#include "app/App.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/GameSession.h"
#include "app/LanguageOption.h"
#include "app/Options.h"
#include "app/WindowedRun.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace App {

// Declared outside the unnamed namespace: inside it, this would name a different function, private
// to this file.
int RunSim(const std::vector<std::string>& args);

namespace {

// To stdout when asked for, to stderr after a mistake.
void PrintUsage(FILE* to = stderr) {
    std::fprintf(to, "usage: puckmerge [--data-dir DIR] [--seconds T] [--screenshot FILE] [--seed S] [--language CODE]\n"
                     "                 [--renderer auto|software|accelerated] [--verbose]\n"
                     "       puckmerge COMMAND [ARGS...]\n\ncommands:\n");
    // The table is a std::map, so the commands come out sorted by name; shorter names are padded
    // to ten columns.
    for (auto& [name, entry] : ProcessWideCommands()) std::fprintf(to, "  %-10s %s\n", name.c_str(), entry.summary.c_str());
}

void PrintHelp() {
    std::printf("Puckmerge: a slingshot merge-puck physics puzzle.\n\n");
    PrintUsage(stdout);
    std::printf(
        "\nWithout a command the game opens its window (without a display it plays headless with the bot).\n"
        "Drag away from the puck and let go to shoot, or aim with the arrow keys (A/D, W/S) and shoot with\n"
        "Space or Enter, or a game controller's stick and A; F11 toggles fullscreen, Escape opens the settings,\n"
        "C (a controller's Y) presses CLEAR.\n\n"
        "options:\n"
        "  --data-dir DIR     keep progress, settings and logs in DIR\n"
        "  --seconds T        close the game after T seconds\n"
        "  --screenshot FILE  write a PNG of the last frame when the game closes\n"
        "  --seed S           replay the random draws of seed S\n"
        "  --language CODE    play in this language: a name (German) or a locale (de_DE)\n"
        "  --renderer KIND    auto (the default), software or accelerated\n"
        "  --verbose          also show the debug lines (what the SDKs report) on stderr\n"
        "  -h, --help         show this help (COMMAND --help: the options of a command)\n"
        "  -V, --version      show the version and the assets folder in use\n"
        "  --                 ends the options\n\n"
        "environment:\n"
        "  XDG_DATA_HOME          the data folder is $XDG_DATA_HOME/net.puckmerge.game (else ~/.local/share/...)\n"
        "  XDG_STATE_HOME         the log and crash reports are in $XDG_STATE_HOME/net.puckmerge.game\n"
        "                         (else ~/.local/state/...) unless --data-dir is given\n"
        "  PUCKMERGE_ASSETS       another assets folder\n"
        "  PUCKMERGE_GAME_ID      the publisher kit's game identifier\n"
        "  PUCKMERGE_APP_TOKEN    the kit's app token (never logged)\n"
        "  PUCKMERGE_CONFIG_HOST  base URL of the remote configuration host (empty: the bundled one)\n"
        "  PUCKMERGE_CA_FILE      certificates the configuration request trusts (also SSL_CERT_FILE, SSL_CERT_DIR)\n"
        "  PUCKMERGE_RENDERER     the window's renderer, as --renderer\n\n"
        "See puckmerge(6).\n");
}

// Non-zero when the game could not run: its assets are missing.
int PrintVersion() {
    // Printed before the assets are looked at, so the version appears even when the result is 1.
    std::printf("puckmerge %s\n", PUCKMERGE_VERSION);
    std::string problem = Engine::AssetFolder::Problem();
    const std::string assets = Engine::AssetFolder::Path();
    // PUCKMERGE_ASSETS is taken as given; a folder without the build settings holds no assets.
    if (problem.empty() && !Engine::FileExists(assets + "/build_settings.json"))
        problem = "no assets in " + assets + " (PUCKMERGE_ASSETS)";
    if (!problem.empty()) {
        std::fprintf(stderr, "puckmerge: %s\n", problem.c_str());
        return 1;
    }
    std::printf("assets: %s\n", assets.c_str());
    return 0;
}

// Options stop at "--": what follows is an argument even when it looks like an option. An empty
// argument is no short option: `--data-dir ""` must reach the option checks.
bool AsksFor(const std::vector<std::string>& args, const char* option, const char* shortOption = nullptr) {
    for (const auto& a : args) {
        if (a == "--") return false;
        // Compares whole arguments, so "--help=x" does not match and "-hV" is not split into two
        // options.
        if (a == option || (shortOption && a == shortOption)) return true;
    }
    return false;
}

int RunGame(const std::vector<std::string>& args) {
    Options opts;
    std::string error;
    // Names in the first list take a value, those in the second are plain flags.
    if (!opts.Parse(args, {"data-dir", "seconds", "screenshot", "seed", "language", "renderer"}, {"verbose"}, error)) {
        std::fprintf(stderr, "puckmerge: %s\n", error.c_str());
        PrintUsage();
        return 2;
    }
    Engine::Log::SetVerbose(opts.Flag("verbose"));
    double seconds = 0;
    // A player's game draws differently each time (and each installation gets its own
    // identifiers); --seed replays one.
    uint64_t seed = std::random_device{}();
    // The chain stops at the first check that fails, so the message printed belongs to that one.
    // Seconds must lie between 0 and 1e7.
    if (!opts.NoPositional(error) || !opts.NotEmpty("data-dir", error) || !opts.OutputPath("screenshot", error) ||
        !opts.Number("seconds", seconds, error, 0, 1e7) || !opts.Unsigned("seed", seed, error) ||
        !CheckLanguage(opts, error)) {
        std::fprintf(stderr, "puckmerge: %s\n", error.c_str());
        return 2;
    }
    // The command line wins over the environment; a typo in either is an error, not a guess.
    const char* envRenderer = std::getenv("PUCKMERGE_RENDERER");
    // A variable that is set but empty counts as unset and gives "auto".
    const std::string renderer = opts.Get("renderer", envRenderer && *envRenderer ? envRenderer : "auto");
    // Only the verdict is used here; the window gets the name itself. Checking before the display
    // test means a mistyped name returns 2 on a machine without a display too.
    if (Engine::RendererChoice choice; !Engine::ParseRendererChoice(renderer, choice)) {
        std::fprintf(stderr, "puckmerge: unknown renderer '%s' (auto, software or accelerated)\n",
                     Options::Quoted(renderer).c_str());
        return 2;
    }
    if (!CanOpenWindow()) {
        std::printf("No display found; playing headless with the bot.\n");
        // Only options the player gave are handed on: `--seed 5` becomes `--bot --seed 5`, while
        // the seed drawn above is not passed. The renderer stays behind, and verbose has already
        // been applied to the log.
        std::vector<std::string> simArgs = {"--bot"};
        for (const char* key : {"data-dir", "seconds", "screenshot", "seed", "language"})
            if (opts.Has(key)) { simArgs.push_back(std::string("--") + key); simArgs.push_back(opts.Get(key)); }
        return RunSim(simArgs);
    }
    SessionOptions so;
    so.dataDir = opts.Get("data-dir");
    so.seed = seed;
    // The language travels with the run options; the other settings have fields of their own.
    so.run = opts.RunOptionsOf({"language"});
    GameSession session(so);
    // Every failed session returns 1, but only a folder in use brings up the message box.
    if (!session.ok()) {
        // Started from a menu, a player sees no log: the window that does not open says why.
        if (session.folderInUse()) {
            const std::string text = "Puckmerge is already running with the data folder " + session.dataFolder() +
                                     ".\nSwitch to that window; this start ends here.";
            if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Puckmerge", text.c_str(), nullptr) != 0)
                Engine::Log::Info(std::string("The message box could not be shown: ") + SDL_GetError());
        }
        return 1;
    }
    WindowedOptions wo;
    wo.seconds = seconds;
    wo.screenshot = opts.Get("screenshot");
    wo.renderer = renderer;
    // Start is handed over as a callback, so RunWindowed decides when it runs. The lambda holds
    // the session by reference, which is sound because the session outlives this call.
    int rc = RunWindowed(wo, [&session] { session.Start(); });
    // Ends the session whatever the window returned; that result is still the exit code.
    session.End();
    return rc;
}

}  // namespace

int Main(int argc, char** argv) {
    // Skips the program name, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // `help COMMAND` is `COMMAND --help`.
    if (args.size() >= 2 && args[0] == "help") args = {args[1], "--help"};
    // A leading dash means the game's own options. An empty first argument has none, so it is
    // looked up as a command and refused as unknown.
    if (!args.empty() && args[0].rfind("-", 0) != 0 && args[0] != "help") {
        auto it = ProcessWideCommands().find(args[0]);
        if (it == ProcessWideCommands().end()) {
            std::fprintf(stderr, "puckmerge: unknown command '%s'\n", args[0].c_str());
            PrintUsage();
            return 2;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // Answered before the command runs, so a command sees a help option only after "--".
        if (AsksFor(rest, "--help", "-h")) {
            const CommandEntry& entry = it->second;
            if (entry.help.empty()) std::printf("puckmerge %s: %s\n", it->first.c_str(), entry.summary.c_str());
            else std::printf("%s", entry.help.c_str());
            return 0;
        }
        return it->second.run(rest);
    }
    // Only a bare `help` or `help help` gets here; with any other name it was rewritten above.
    if (!args.empty() && args[0] == "help") args = {"--help"};
    // Help and version come before the options are parsed, so `--seed x --help` prints the help
    // instead of an error about the seed.
    if (AsksFor(args, "--help", "-h")) {
        PrintHelp();
        return 0;
    }
    if (AsksFor(args, "--version", "-V")) return PrintVersion();
    return RunGame(args);
}

}  // namespace App

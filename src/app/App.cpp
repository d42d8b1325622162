#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/Command.h"
#include "app/GameSession.h"
#include "app/LanguageOption.h"
#include "app/Options.h"
#include "app/windowed_run.h"
#include "engine/core/CommandLine.h"
#include "engine/render/Renderer.h"

namespace App {

int RunSim(const std::vector<std::string>& args);

namespace {

void PrintUsage() {
    std::printf("usage: puckmerge [--data-dir DIR] [--seconds T] [--screenshot FILE] [--seed S] [--language CODE]\n"
                "                 [--renderer auto|software|accelerated]\n"
                "       puckmerge COMMAND [ARGS...]\n\ncommands:\n");
    for (auto& [name, entry] : Commands()) std::printf("  %-10s %s\n", name.c_str(), entry.summary.c_str());
}

int RunGame(const std::vector<std::string>& args) {
    Options opts;
    std::string error;
    if (!opts.Parse(args, {"data-dir", "seconds", "screenshot", "seed", "language", "renderer"}, {}, error)) {
        std::fprintf(stderr, "puckmerge: %s\n", error.c_str());
        PrintUsage();
        return 2;
    }
    double seconds = 0;
    // A player's game draws differently each time (and each installation gets its own
    // identifiers); --seed replays one.
    uint64_t seed = std::random_device{}();
    if (!opts.NoPositional(error) || !opts.NotEmpty("data-dir", error) || !opts.NotEmpty("screenshot", error) ||
        !opts.Number("seconds", seconds, error, 0, 1e7) || !opts.Unsigned("seed", seed, error) ||
        !CheckLanguage(opts, error)) {
        std::fprintf(stderr, "puckmerge: %s\n", error.c_str());
        return 2;
    }
    // The command line wins over the environment; a typo in either is an error, not a guess.
    const char* envRenderer = std::getenv("PUCKMERGE_RENDERER");
    const std::string renderer = opts.Get("renderer", envRenderer && *envRenderer ? envRenderer : "auto");
    if (Engine::RendererChoice choice; !Engine::ParseRendererChoice(renderer, choice)) {
        std::fprintf(stderr, "puckmerge: unknown renderer '%s' (auto, software or accelerated)\n", renderer.c_str());
        return 2;
    }
    if (!CanOpenWindow()) {
        std::printf("No display found; playing headless with the bot.\n");
        std::vector<std::string> simArgs = {"--bot"};
        for (const char* key : {"data-dir", "seconds", "screenshot", "seed", "language"})
            if (opts.Has(key)) { simArgs.push_back(std::string("--") + key); simArgs.push_back(opts.Get(key)); }
        return RunSim(simArgs);
    }
    Engine::CommandLine::Clear();
    if (opts.Has("language")) Engine::CommandLine::Set("language", opts.Get("language"));
    SessionOptions so;
    so.dataDir = opts.Get("data-dir");
    so.seed = seed;
    GameSession session(so);
    if (!session.ok()) return 1;
    WindowedOptions wo;
    wo.seconds = seconds;
    wo.screenshot = opts.Get("screenshot");
    wo.renderer = renderer;
    int rc = RunWindowed(wo, [&session] { session.Start(); });
    session.End();
    return rc;
}

}  // namespace

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        PrintUsage();
        return 0;
    }
    if (!args.empty() && args[0].rfind("--", 0) != 0) {
        auto it = Commands().find(args[0]);
        if (it == Commands().end()) {
            std::fprintf(stderr, "puckmerge: unknown command '%s'\n", args[0].c_str());
            PrintUsage();
            return 2;
        }
        return it->second.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    return RunGame(args);
}

}  // namespace App

// `puckmerge icon --size N --out FILE [--value V]`: the game's icon, a puck drawn by the game's
// own renderer on a transparent square. The build draws the desktop's icons with it.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Command.h"
#include "app/GameIcon.h"
#include "app/Options.h"
#include "engine/render/Screenshot.h"

namespace App {

namespace {

constexpr const char* USAGE = "usage: puckmerge icon --size N --out FILE [--value V]\n";

// Exit status 2 means the command line was refused before anything was drawn, 1 that drawing or
// writing failed, 0 that the PNG was written.
int RunIcon(const std::vector<std::string>& args) {
    Options opts;
    std::string error;
    uint64_t size = 0, value = GAME_ICON_VALUE;
    if (!opts.Parse(args, {"size", "out", "value"}, {}, error) || !opts.Unsigned("size", size, error) ||
        !opts.Unsigned("value", value, error) || !opts.OutputPath("out", error)) {
        std::fprintf(stderr, "puckmerge icon: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    // Errors found while parsing are named above; a missing required option or a stray positional
    // argument gets just the usage line.
    if (!opts.Has("size") || !opts.Has("out") || !opts.positional().empty()) {
        std::fprintf(stderr, "%s", USAGE);
        return 2;
    }
    // A power of two shares no bit with the number below it: 64 & 63 is 0 and passes, 96 & 95 is
    // 64 and is refused. These bounds also keep both narrowing casts below lossless.
    if (size < 16 || size > 1024 || value < 2 || value > 2048 || (value & (value - 1)) != 0) {
        std::fprintf(stderr, "puckmerge icon: --size must be from 16 to 1024, --value a power of two from 2 to 2048\n");
        return 2;
    }
    Engine::SurfacePtr icon = DrawGameIcon(static_cast<int>(size), static_cast<int>(value));
    // An empty string means success. A null icon skips WritePng and reports SDL's error instead.
    const std::string failure =
        icon ? Engine::WritePng(icon.get(), opts.Get("out")) : std::string("cannot draw the icon: ") + SDL_GetError();
    if (!failure.empty()) {
        std::fprintf(stderr, "puckmerge icon: %s\n", failure.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// The default in this help is literal text, so it must change together with GAME_ICON_VALUE.
REGISTER_COMMAND("icon", "draw the game's icon: icon --size N --out FILE [--value V]", RunIcon,
                 std::string(USAGE) +
                     "\nDraws a puck on a transparent square and writes it as a PNG.\n\n"
                     "  --size N    width and height in pixels (16 to 1024)\n"
                     "  --out FILE  the PNG to write\n"
                     "  --value V   the puck's value (default 64)\n");

}  // namespace App

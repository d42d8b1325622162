// `puckmerge icon --size N --out FILE [--value V]`: the game's icon, a puck drawn by the game's
// own renderer on a transparent square. The build draws the desktop's icons with it.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/Command.h"
#include "app/Options.h"
#include "engine/core/AssetFolder.h"
#include "engine/render/Canvas.h"
#include "engine/render/PictureBook.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextRenderer.h"

namespace App {

namespace {

constexpr const char* USAGE = "usage: puckmerge icon --size N --out FILE [--value V]\n";

// The renderer fills spans without anti-aliasing; drawing this many times larger and
// averaging down gives the smooth edges an icon needs at 16 pixels.
constexpr int OVERSAMPLE = 4;
// The first goal a player meets, and a colour that reads on light and dark desktops.
constexpr uint64_t DEFAULT_VALUE = 64;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface DrawPuck(int size, int value) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    if (!renderer) return nullptr;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    {
        Engine::Canvas canvas(renderer);
        Engine::TextRenderer text(renderer);
        Engine::PictureBook pictures(renderer, Engine::AssetFolder::Path() + "/ui");
        // A new surface is transparent; the canvas's clear would make it opaque.
        // A margin of 1/16 each side, as icon themes expect of a round icon.
        const float margin = static_cast<float>(size) / 16;
        const float side = static_cast<float>(size) - 2 * margin;
        pictures.Draw(canvas, text, "puck:" + std::to_string(value), margin, margin, side, side, {1, 1, 1, 1}, true);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

// Box filter over premultiplied colour, so transparent pixels do not darken the edge.
Surface Downsample(SDL_Surface* big, int factor) {
    const int size = big->w / factor;
    Surface small(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!small) return nullptr;
    const int n = factor * factor;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(big->pixels) +
                                                                  (y * factor + dy) * big->pitch);
                for (int dx = 0; dx < factor; ++dx) {
                    const Uint32 p = row[x * factor + dx];
                    const unsigned pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xff) * pa;
                    g += ((p >> 8) & 0xff) * pa;
                    b += (p & 0xff) * pa;
                }
            }
            Uint32 out = 0;
            if (a > 0) out = (a / n) << 24 | (r / a) << 16 | (g / a) << 8 | (b / a);
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(small->pixels) + y * small->pitch)[x] = out;
        }
    return small;
}

int RunIcon(const std::vector<std::string>& args) {
    Options opts;
    std::string error;
    uint64_t size = 0, value = DEFAULT_VALUE;
    if (!opts.Parse(args, {"size", "out", "value"}, {}, error) || !opts.Unsigned("size", size, error) ||
        !opts.Unsigned("value", value, error)) {
        std::fprintf(stderr, "puckmerge icon: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    if (!opts.Has("size") || !opts.Has("out") || !opts.positional().empty()) {
        std::fprintf(stderr, "%s", USAGE);
        return 2;
    }
    if (size < 16 || size > 1024 || value < 2 || value > 2048 || (value & (value - 1)) != 0) {
        std::fprintf(stderr, "puckmerge icon: --size must be from 16 to 1024, --value a power of two from 2 to 2048\n");
        return 2;
    }
    const int pixels = static_cast<int>(size);
    Surface big = DrawPuck(pixels * OVERSAMPLE, static_cast<int>(value));
    Surface icon = big ? Downsample(big.get(), OVERSAMPLE) : nullptr;
    const std::string failure = icon ? Engine::WritePng(icon.get(), opts.Get("out")) : SDL_GetError();
    if (!failure.empty()) {
        std::fprintf(stderr, "puckmerge icon: cannot write %s: %s\n", opts.Get("out").c_str(), failure.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

REGISTER_COMMAND("icon", "draw the game's icon: icon --size N --out FILE [--value V]", RunIcon,
                 std::string(USAGE) +
                     "\nDraws a puck on a transparent square and writes it as a PNG.\n\n"
                     "  --size N    width and height in pixels (16 to 1024)\n"
                     "  --out FILE  the PNG to write\n"
                     "  --value V   the puck's value (default 64)\n");

}  // namespace App

// `puckmerge icon --size N --out FILE [--value V]`: the game's icon, a puck drawn by the game's
// own renderer on a transparent square. The build draws the desktop's icons with it.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/Command.h"
#include "app/Options.h"
#include "engine/core/AssetFolder.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/ImageStore.h"
#include "engine/render/PictureBook.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SurfacePtr.h"
#include "engine/render/TextRenderer.h"

namespace App {

namespace {

constexpr const char* USAGE = "usage: puckmerge icon --size N --out FILE [--value V]\n";

// The renderer fills spans without anti-aliasing; drawing this many times larger and
// averaging down gives the smooth edges an icon needs at 16 pixels.
constexpr int OVERSAMPLE = 4;
// The first goal a player meets, and a colour that reads on light and dark desktops.
constexpr uint64_t DEFAULT_VALUE = 64;

using Surface = Engine::SurfacePtr;

// The renderer draws frames over an opaque background, so the puck is drawn twice, over black
// and over white: where the two differ the puck lets the background through, which gives its
// alpha (and, over black, its colour already multiplied by that alpha).
Surface DrawPuck(int size, int value, Engine::Color background) {
    Engine::DrawList list;
    Engine::ImageStore images;
    Engine::Canvas canvas(list, images);
    Engine::TextRenderer text(canvas);
    Engine::PictureBook pictures(Engine::AssetFolder::Path() + "/ui");
    list.Begin(size, size, background);
    // A margin of 1/16 each side, as icon themes expect of a round icon.
    const float margin = static_cast<float>(size) / 16;
    const float side = static_cast<float>(size) - 2 * margin;
    pictures.Draw(canvas, text, "puck:" + std::to_string(value), margin, margin, side, side, {1, 1, 1, 1}, true);
    list.EndItem();
    auto target = Engine::DrawTarget::Software(size, size);
    if (!target) return nullptr;
    target->Draw(list, images);
    return Surface(target->ReadPixels());
}

Uint32 Pixel(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Averages `factor` x `factor` blocks of premultiplied colour, so the edge neither darkens nor
// lightens, and turns the pair of drawings into one picture with alpha.
Surface Combine(const SDL_Surface* overBlack, const SDL_Surface* overWhite, int factor) {
    const int size = overBlack->w / factor;
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    const unsigned n = static_cast<unsigned>(factor * factor);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned a = 0, rgb[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const Uint32 b = Pixel(overBlack, x * factor + dx, y * factor + dy);
                    const Uint32 w = Pixel(overWhite, x * factor + dx, y * factor + dy);
                    unsigned through = 0;
                    for (int c = 0; c < 3; ++c) {
                        const unsigned bc = (b >> (16 - 8 * c)) & 0xff, wc = (w >> (16 - 8 * c)) & 0xff;
                        through += wc > bc ? wc - bc : 0;
                        rgb[c] += bc;
                    }
                    a += 255 - through / 3;
                }
            Uint32 pixel = 0;
            if (a > 0) {
                pixel = (a / n) << 24;
                for (int c = 0; c < 3; ++c) pixel |= std::min(255u, rgb[c] * 255 / a) << (16 - 8 * c);
            }
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch)[x] = pixel;
        }
    return out;
}

int RunIcon(const std::vector<std::string>& args) {
    Options opts;
    std::string error;
    uint64_t size = 0, value = DEFAULT_VALUE;
    if (!opts.Parse(args, {"size", "out", "value"}, {}, error) || !opts.Unsigned("size", size, error) ||
        !opts.Unsigned("value", value, error) || !opts.OutputPath("out", error)) {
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
    Surface overBlack = DrawPuck(pixels * OVERSAMPLE, static_cast<int>(value), {0, 0, 0, 1});
    Surface overWhite = DrawPuck(pixels * OVERSAMPLE, static_cast<int>(value), {1, 1, 1, 1});
    Surface icon = overBlack && overWhite ? Combine(overBlack.get(), overWhite.get(), OVERSAMPLE) : nullptr;
    const std::string failure =
        icon ? Engine::WritePng(icon.get(), opts.Get("out")) : std::string("cannot draw the icon: ") + SDL_GetError();
    if (!failure.empty()) {
        std::fprintf(stderr, "puckmerge icon: %s\n", failure.c_str());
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

#include "app/GameIcon.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/AssetFolder.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/ImageStore.h"
#include "engine/render/PictureBook.h"
#include "engine/render/TextRenderer.h"

namespace App {
namespace {

using Surface = Engine::SurfacePtr;

// The renderer fills spans without anti-aliasing; drawing this many times larger and
// averaging down gives the smooth edges an icon needs at 16 pixels.
constexpr int OVERSAMPLE = 4;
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

}  // namespace

Engine::SurfacePtr DrawGameIcon(int size, int value) {
    Surface overBlack = DrawPuck(size * OVERSAMPLE, value, {0, 0, 0, 1});
    Surface overWhite = DrawPuck(size * OVERSAMPLE, value, {1, 1, 1, 1});
    return overBlack && overWhite ? Combine(overBlack.get(), overWhite.get(), OVERSAMPLE) : nullptr;
}

}  // namespace App

/*
 * Box-filters an image to a smaller width. For each output row it adds up the channels of the
 * source rows that fall to it, one set of sums per output column, then divides by the pixel
 * counts. Working on an ARGB copy lets the same byte shifts serve any source format.
 */
#include "engine/render/Downscale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine {

SurfacePtr ScaledToWidth(SDL_Surface* source, int width) {
    if (!source || width < 1 || width > source->w) return nullptr;
    // The product is taken in 64 bits so large pictures do not overflow. A 1000 x 3 source at
    // width 100 would get height 0, which is raised to 1.
    const int height = std::max(1, static_cast<int>(static_cast<long long>(source->h) * width / source->w));
    SurfacePtr in(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!in || !out) return nullptr;
    // Source rows and columns [i * size / n, (i + 1) * size / n) make output pixel i: every
    // source pixel counts once, and blocks differ by at most one pixel when sizes do not divide.
    std::vector<uint64_t> sum(static_cast<size_t>(width) * 4);
    std::vector<uint32_t> count(width);
    for (int oy = 0; oy < height; ++oy) {
        std::fill(sum.begin(), sum.end(), 0);
        std::fill(count.begin(), count.end(), 0);
        const int y0 = oy * in->h / height, y1 = (oy + 1) * in->h / height;
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(in->pixels) + y * in->pitch);
            for (int ox = 0; ox < width; ++ox) {
                // Ten columns into four give blocks 0-2, 2-5, 5-7 and 7-10, ends excluded. As the
                // output is never wider than the source, no block is empty and the later division
                // by the count holds.
                const int x0 = ox * in->w / width, x1 = (ox + 1) * in->w / width;
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 4; ++c) sum[ox * 4 + c] += (row[x] >> (8 * c)) & 0xFF;
                count[ox] += x1 - x0;
            }
        }
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + oy * out->pitch);
        for (int ox = 0; ox < width; ++ox) {
            uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c)
                pixel |= static_cast<uint32_t>((sum[ox * 4 + c] + count[ox] / 2) / count[ox]) << (8 * c);
            dst[ox] = pixel;
        }
    }
    return out;
}

}  // namespace Engine

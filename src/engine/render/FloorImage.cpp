/*
 * Paints an opaque floor picture pixel by pixel and keeps it in the image store under a key made
 * of colour and size, so a repeated request returns the stored id. Bad sizes and a failed surface
 * give 0, the id for no image.
 */
#include "engine/render/FloorImage.h"

#include "engine/render/PixelRound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Engine::FloorImage {

ImageId Get(ImageStore& images, Color base, int width, int height) {
    if (width < 1 || height < 1) return 0;
    const SDL_Color k = ToSdl(base);
    char key[64];
    // The key holds the colour rounded to bytes, so shades that round alike share one picture.
    // Alpha is left out because the floor is opaque.
    std::snprintf(key, sizeof key, "floor|%02x%02x%02x|%dx%d", k.r, k.g, k.b, width, height);
    if (const ImageId id = images.Find(key)) return id;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return 0;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    auto* row = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < height; ++y, row += s->pitch) {
        auto* px = reinterpret_cast<Uint32*>(row);
        const float v = (static_cast<float>(y) + 0.5f) / h;
        for (int x = 0; x < width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / w;
            // A broad light above the upper middle of the field, darker towards the corners.
            const float dx = (u - 0.5f) * 1.5f, dy = v - 0.38f;
            // Brightest at 1.16 where u is 0.5 and v 0.38. At a bottom corner the sum is about
            // 1.06, capped at 1, which gives 0.74; a top corner gets about 0.85.
            const float light = 1.16f - 0.42f * std::min(1.0f, dx * dx + dy * dy * 1.3f);
            // Grain: a fixed hash of the pixel, a fraction of one level either way.
            const uint32_t n = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u);
            // The unsigned product wraps and its top 8 bits become an offset from -0.006 to 0.006,
            // the same for a pixel each time.
            const float grain = (static_cast<float>((n * 2654435761u) >> 24) / 255.0f - 0.5f) * 0.012f;
            auto byte = [&](float c) { return static_cast<Uint32>(RoundByte(c * light + grain)); };
            px[x] = 0xFF000000u | (byte(base.r) << 16) | (byte(base.g) << 8) | byte(base.b);
        }
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return images.Add(key, s);
}

}  // namespace Engine::FloorImage

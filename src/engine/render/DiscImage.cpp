#include "engine/render/DiscImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/Palette.h"
#include "engine/render/PixelRound.h"

namespace Engine::DiscImage {
namespace {

Uint32 Argb(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<Uint32>(RoundByte(v)); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

SDL_Surface* Blank(int size) { return SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888); }

// Alpha of a soft shadow of radius `r` at distance `dist` from its centre.
float ShadowAlpha(float dist, float r) {
    // `t` is 1 out to 0.62 r and falls to 0 at r, smoothed at both ends. Halfway, at 0.81 r, t =
    // 0.5 gives an alpha of 0.25; the darkest value is 0.5.
    const float t = std::clamp((r - dist) / (0.38f * r), 0.0f, 1.0f);
    return 0.5f * t * t * (3 - 2 * t);
}

constexpr float SHADOW_SCALE = 1.3f;  // a shadow's diameter over its disc's
constexpr uint64_t LIT_KIND = 1, SHADOW_KIND = 2;  // the first byte of a key
constexpr float DARK_FACE = 0.07f;     // relative luminance below which a face gets a light rim

}  // namespace

int Padding(int diameter, float shadowX, float shadowY) {
    if (shadowX == 0 && shadowY == 0) return 0;
    // Room for the shadow's larger radius plus its larger offset. A disc 100 across with offset
    // (4, 6) needs 15 + 6 = 21 pixels on a side; the same padding all round keeps the disc
    // centred.
    const float spread = 0.5f * (SHADOW_SCALE - 1) * static_cast<float>(diameter);
    return static_cast<int>(std::ceil(spread + std::max(std::fabs(shadowX), std::fabs(shadowY))));
}

ImageId Lit(ImageStore& images, Color face, int diameter, float rim, float shadowX, float shadowY) {
    if (diameter < 1 || diameter > MAX_DIAMETER) return 0;
    shadowX = std::round(shadowX * 2) / 2, shadowY = std::round(shadowY * 2) / 2;
    const SDL_Color k = ToSdl(face);
    // The picture is drawn from the rim in tenths of a pixel and the shadow in halves (the
    // rounding above); those and the colour and size make the key.
    const auto tenths = static_cast<uint64_t>(std::lround(std::clamp(rim, 0.0f, 100000.0f) * 10)) & 0xFFFFFF;
    const auto halves = [](float v) { return static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 2)))); };
    const ImageNumber key{(uint64_t{LIT_KIND} << 56) | (tenths << 32) | (uint64_t{k.r} << 24) | (uint64_t{k.g} << 16) |
                              (uint64_t{k.b} << 8) | k.a,
                          (static_cast<uint64_t>(diameter) << 48) ^ (halves(shadowX) << 24 & 0xFFFFFF000000ull) ^ (halves(shadowY) & 0xFFFFFF)};
    if (const ImageId id = images.Find(key)) return id;
    const int pad = Padding(diameter, shadowX, shadowY), size = diameter + 2 * pad;
    SDL_Surface* s = Blank(size);
    if (!s) return 0;
    const float r = 0.5f * static_cast<float>(diameter), mid = 0.5f * static_cast<float>(size);
    const float inner = rim > 0 ? std::max(0.0f, r - rim) : r;
    const bool shadow = pad > 0;
    const bool dark = Palette::Luminance(face) < DARK_FACE;
    auto* row = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < size; ++y, row += s->pitch) {
        auto* px = reinterpret_cast<Uint32*>(row);
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - mid, dy = static_cast<float>(y) + 0.5f - mid;
            const float dist = std::sqrt(dx * dx + dy * dy);
            const float cover = std::clamp(r - dist + 0.5f, 0.0f, 1.0f) * face.a;
            const float under = shadow ? ShadowAlpha(std::hypot(dx - shadowX, dy - shadowY), SHADOW_SCALE * r) : 0;
            if (cover <= 0) {
                px[x] = Argb(0, 0, 0, under);
                continue;
            }
            const float u = dx / r, v = dy / r;
            // Light from the top left: the face brightens towards it, the far side darkens a
            // little; a soft highlight sits off the middle, where the number is not.
            const float slope = -(0.6f * u + 0.8f * v);
            const float lit = 1 + 0.09f * slope;
            const float hx = u + 0.36f, hy = v + 0.42f;
            const float spot = 0.26f * std::exp(-(hx * hx + hy * hy) / 0.09f);
            float fr = Mix(face.r * lit, 1, spot), fg = Mix(face.g * lit, 1, spot), fb = Mix(face.b * lit, 1, spot);
            if (rim > 0) {
                // The rim: the disc's darker edge, its lit side catching light. A face as dark
                // as the floor gets a light rim instead, or it would sink into the floor.
                const float t = std::clamp(dist - inner + 0.5f, 0.0f, 1.0f);
                if (dark) {
                    const float w = 0.42f + 0.14f * slope;
                    fr = Mix(fr, Mix(face.r, 1, w), t), fg = Mix(fg, Mix(face.g, 1, w), t), fb = Mix(fb, Mix(face.b, 1, w), t);
                } else {
                    const float edge = 0.56f + 0.16f * slope;
                    fr = Mix(fr, face.r * edge, t), fg = Mix(fg, face.g * edge, t), fb = Mix(fb, face.b * edge, t);
                }
            }
            // The disc over its shadow: black below shows only through the disc's soft edge.
            const float alpha = cover + under * (1 - cover);
            const float k2 = cover / alpha;
            px[x] = Argb(fr * k2, fg * k2, fb * k2, alpha);
        }
    }
    return images.Add(key, s);
}

ImageId Shadow(ImageStore& images, int diameter) {
    if (diameter < 2 || diameter > MAX_DIAMETER) return 0;
    const ImageNumber key{uint64_t{SHADOW_KIND} << 56, static_cast<uint64_t>(diameter)};
    if (const ImageId id = images.Find(key)) return id;
    SDL_Surface* s = Blank(diameter);
    if (!s) return 0;
    const float r = 0.5f * static_cast<float>(diameter);
    auto* row = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < diameter; ++y, row += s->pitch) {
        auto* px = reinterpret_cast<Uint32*>(row);
        for (int x = 0; x < diameter; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            px[x] = Argb(0, 0, 0, ShadowAlpha(std::sqrt(dx * dx + dy * dy), r));
        }
    }
    return images.Add(key, s);
}

}  // namespace Engine::DiscImage

#include "engine/render/DiscImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Engine::DiscImage {
namespace {

Uint32 Argb(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

SDL_Surface* Blank(int size) { return SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888); }

}  // namespace

ImageId Puck(ImageStore& images, Color face, int diameter, float rim) {
    if (diameter < 1 || diameter > MAX_DIAMETER) return 0;
    const SDL_Color k = ToSdl(face);
    char key[80];
    std::snprintf(key, sizeof key, "puck|%02x%02x%02x%02x|%d|%.1f", k.r, k.g, k.b, k.a, diameter, rim);
    if (const ImageId id = images.Find(key)) return id;
    SDL_Surface* s = Blank(diameter);
    if (!s) return 0;
    const float r = 0.5f * static_cast<float>(diameter);
    const float inner = rim > 0 ? std::max(0.0f, r - rim) : r;
    auto* row = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < diameter; ++y, row += s->pitch) {
        auto* px = reinterpret_cast<Uint32*>(row);
        for (int x = 0; x < diameter; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const float dist = std::sqrt(dx * dx + dy * dy);
            const float cover = std::clamp(r - dist + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) { px[x] = 0; continue; }
            const float u = dx / r, v = dy / r;
            // Light from the top left: the face brightens towards it, the far side darkens a
            // little; a soft highlight sits off the middle, where the number is not.
            const float slope = -(0.6f * u + 0.8f * v);
            const float lit = 1 + 0.09f * slope;
            const float hx = u + 0.36f, hy = v + 0.42f;
            const float spot = 0.26f * std::exp(-(hx * hx + hy * hy) / 0.09f);
            float fr = Mix(face.r * lit, 1, spot), fg = Mix(face.g * lit, 1, spot), fb = Mix(face.b * lit, 1, spot);
            if (rim > 0) {
                // The rim: the puck's darker edge, its lit side catching light.
                const float edge = 0.56f + 0.16f * slope;
                const float t = std::clamp(dist - inner + 0.5f, 0.0f, 1.0f);
                fr = Mix(fr, face.r * edge, t), fg = Mix(fg, face.g * edge, t), fb = Mix(fb, face.b * edge, t);
            }
            px[x] = Argb(fr, fg, fb, cover * face.a);
        }
    }
    return images.Add(key, s);
}

ImageId Shadow(ImageStore& images, int diameter) {
    if (diameter < 2 || diameter > MAX_DIAMETER) return 0;
    const std::string key = "shadow|" + std::to_string(diameter);
    if (const ImageId id = images.Find(key)) return id;
    SDL_Surface* s = Blank(diameter);
    if (!s) return 0;
    const float r = 0.5f * static_cast<float>(diameter);
    auto* row = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < diameter; ++y, row += s->pitch) {
        auto* px = reinterpret_cast<Uint32*>(row);
        for (int x = 0; x < diameter; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const float t = std::clamp((r - std::sqrt(dx * dx + dy * dy)) / (0.38f * r), 0.0f, 1.0f);
            px[x] = Argb(0, 0, 0, 0.5f * t * t * (3 - 2 * t));
        }
    }
    return images.Add(key, s);
}

}  // namespace Engine::DiscImage

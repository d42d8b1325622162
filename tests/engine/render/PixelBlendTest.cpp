// The software frame's own blending against SDL's, which draws the layer beneath: every source
// alpha over a spread of colours and target alphas, pixel for pixel; copies and fills.
#include "engine/render/PixelBlend.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Pixels of SDL's surface unlike ours (a row of `ours` per surface row); the first few reported
// with `where` names them.
int Differing(const SDL_Surface& sdl, const std::vector<uint32_t>& ours, const std::function<std::string(int x, int y)>& where) {
    // Returns the full count of unlike pixels, though only three are reported. `ours` has no
    // padding between its rows and must hold w * h pixels.
    int differing = 0;
    for (int y = 0; y < sdl.h; ++y) {
        // The pitch is in bytes and may exceed four per pixel, so the row is found by byte
        // arithmetic before the cast.
        const auto* t = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sdl.pixels) + y * sdl.pitch);
        for (int x = 0; x < sdl.w; ++x) {
            const uint32_t mine = ours[static_cast<size_t>(y) * static_cast<size_t>(sdl.w) + static_cast<size_t>(x)];
            // The counter is raised only on a mismatch, because && skips it otherwise. ADD_FAILURE
            // does not stop the loop, so the count goes on after the third report.
            if (t[x] != mine && ++differing <= 3) ADD_FAILURE() << where(x, y) << std::hex << ": SDL " << t[x] << ", ours " << mine;
        }
    }
    return differing;
}

// Both sides start from the same target pixels: SDL draws a texture over its surface, BlendRun
// works on a plain vector, and the results must be equal in every bit.
TEST(PixelBlend, MatchesSdlSoftwareRendererToTheBit) {
    constexpr int W = 256;  // one column per source alpha
    std::vector<int> shades;
    // Steps of 17 reach both ends: 0, 17, ... 255 are 16 shades, which makes 16 * 16 = 256 rows.
    for (int v = 0; v < 256; v += 17) shades.push_back(v);
    const int H = static_cast<int>(shades.size() * shades.size());  // rows: target colour x target alpha
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(src && sdl);
    SDL_SetSurfaceBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    for (int sourceShade : {0, 40, 128, 201, 255}) {
        std::vector<uint32_t> ours(static_cast<size_t>(W) * H);
        for (int y = 0; y < H; ++y) {
            // The colour changes with every row and the alpha every 16 rows: row 35 takes
            // shades[3] = 51 as its colour and shades[2] = 34 as its alpha.
            const uint32_t d = static_cast<uint32_t>(shades[static_cast<size_t>(y) % shades.size()]);
            const uint32_t da = static_cast<uint32_t>(shades[static_cast<size_t>(y) / shades.size()]);
            auto* s = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
            auto* t = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch);
            for (int x = 0; x < W; ++x) {
                const auto c = static_cast<uint32_t>(sourceShade);
                // Channels apart so that a swapped channel shows.
                s[x] = (static_cast<uint32_t>(x) << 24) | (c << 16) | ((255 - c) << 8) | (c / 2);
                t[x] = (da << 24) | (d << 16) | ((d / 3) << 8) | (255 - d);
                // Must be copied before SDL draws, while the surface still holds the unblended
                // target.
                ours[static_cast<size_t>(y) * W + static_cast<size_t>(x)] = t[x];
            }
            // Odd lengths and offsets reach the single-pixel tail as well as the wide loop.
            uint32_t* row = &ours[static_cast<size_t>(y) * W];
            Engine::BlendRun(s, row, 3);
            Engine::BlendRun(s + 3, row + 3, W - 3);
        }
        // A texture holds its own copy of the pixels, so it is made anew once `src` is filled for
        // this shade.
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, src);
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Null rectangles mean the whole texture onto the whole target; both are W x H, so no
        // scaling alters a pixel.
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        // The renderer may queue its commands. The flush makes it write the pixels before they are
        // compared here and overwritten directly in the next round.
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(texture);
        const int differing = Differing(*sdl, ours, [&](int x, int) { return "alpha " + std::to_string(x) + ", source shade " +
                                                                            std::to_string(sourceShade); });
        EXPECT_EQ(differing, 0) << "source shade " << sourceShade;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl);
    SDL_FreeSurface(src);
}

// A row per fill alpha, a column per target shade; each colour's channels apart.
TEST(PixelBlend, FillsMatchSdlSoftwareRendererToTheBit) {
    constexpr int W = 256, H = 256;
    SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(sdl, nullptr);
    SDL_SetSurfaceBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdl);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // Fills follow the renderer's draw blend mode, which starts as none; without this line SDL
    // would replace the target instead of blending.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x10A0F7u, 0x7F8081u})
        for (uint32_t targetAlpha : {0u, 99u, 255u}) {
            std::vector<uint32_t> ours(static_cast<size_t>(W) * H);
            for (int y = 0; y < H; ++y) {
                auto* t = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sdl->pixels) + y * sdl->pitch);
                // One assignment fills both targets alike; column 90 gets red 90, green 165 and
                // blue 30.
                for (uint32_t x = 0; x < W; ++x) t[x] = ours[static_cast<size_t>(y) * W + x] = (targetAlpha << 24) | (x << 16) | ((255 - x) << 8) | (x / 3);
                // The casts keep the low byte of each shift, so 0x10A0F7 splits into 10, A0 and
                // F7. The row number is the fill's alpha, hence 256 rows.
                SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8), static_cast<Uint8>(colour),
                                       static_cast<Uint8>(y));
                const SDL_Rect row{0, y, W, 1};
                SDL_RenderFillRect(renderer, &row);
                // Takes the same colour as one ARGB value, with the alpha in the top byte.
                Engine::FillRun((static_cast<uint32_t>(y) << 24) | colour, &ours[static_cast<size_t>(y) * W], W);
            }
            // One flush is enough for all rows: a queued fill touches only its own row, whose
            // target pixels were written before it was queued.
            SDL_RenderFlush(renderer);
            const int differing = Differing(*sdl, ours, [&](int x, int y) {
                return "colour " + std::to_string(colour) + ", alpha " + std::to_string(y) + ", target " + std::to_string(x);
            });
            EXPECT_EQ(differing, 0) << std::hex << "colour " << colour << ", target alpha " << targetAlpha;
        }
    // The renderer draws into `sdl`, so it goes before the surface does.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(sdl);
}

}  // namespace

/*
 * Checks that ScaledToWidth shrinks a surface by averaging, picks the height that keeps the
 * proportions, and returns null for a width it cannot serve. Sources are filled with known colours
 * so that the expected pixels can be worked out by hand.
 */
#include "engine/render/Downscale.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

Engine::SurfacePtr Filled(int w, int h, uint32_t argb) {
    Engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, argb);
    return s;
}

uint32_t At(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which may be more than the width needs, so the row is found in
    // bytes and only then indexed by pixel.
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

TEST(Downscale, EachPixelIsTheAverageOfTheBlockItCovers) {
    // 6 x 4 black, with a one-pixel white line through the left half: nearest sampling would
    // keep or lose it whole.
    Engine::SurfacePtr src = Filled(6, 4, 0xFF000000);
    // Width 6 to 2 makes blocks 3 wide, and height 4 becomes 1, so the left block holds 12 pixels,
    // 3 of them white: 63.75 rounds to 64, or 0x40.
    SDL_Rect line{0, 1, 3, 1};
    SDL_FillRect(src.get(), &line, 0xFFFFFFFF);
    Engine::SurfacePtr out = Engine::ScaledToWidth(src.get(), 2);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->w, 2);
    EXPECT_EQ(out->h, 1);
    EXPECT_EQ(At(out.get(), 0, 0), 0xFF404040u) << "a quarter of the block is white: 255 / 4 rounded";
    EXPECT_EQ(At(out.get(), 1, 0), 0xFF000000u);
}

TEST(Downscale, SizesThatDoNotDivideUseEverySourcePixelOnce) {
    Engine::SurfacePtr src = Filled(540, 960, 0x80336699);
    Engine::SurfacePtr out = Engine::ScaledToWidth(src.get(), 108);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->w, 108);
    EXPECT_EQ(out->h, 192);
    // A flat colour must come back exactly, alpha included, at both edges and in the middle; a
    // wrong weight would shift it.
    for (int y : {0, 95, 191})
        for (int x : {0, 53, 107}) EXPECT_EQ(At(out.get(), x, y), 0x80336699u) << x << "," << y;
    // Here a block is 7/3 pixels wide, so its borders cut through source pixels.
    Engine::SurfacePtr odd = Engine::ScaledToWidth(Filled(7, 3, 0xFF112233).get(), 3);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->h, 1);
    EXPECT_EQ(At(odd.get(), 2, 0), 0xFF112233u);
}

TEST(Downscale, AWidthOutsideTheSourceIsRefused) {
    Engine::SurfacePtr src = Filled(10, 10, 0xFF000000);
    EXPECT_EQ(Engine::ScaledToWidth(src.get(), 0), nullptr);
    EXPECT_EQ(Engine::ScaledToWidth(src.get(), 11), nullptr);
    EXPECT_EQ(Engine::ScaledToWidth(nullptr, 5), nullptr);
}

}  // namespace

/*
 * Blends runs of 32-bit pixels in place, either from a source run or from one colour. BlendRun
 * takes four pixels per step and leaves the last zero to three to Blend, so both paths must give
 * the same bits. FillRun divides by 255 where those two shift by 8, so its rounding differs and
 * the formulas are not interchangeable.
 */
#include "engine/render/PixelBlend.h"

#include <emmintrin.h>

namespace Engine {
namespace {

// The product of two bytes is at most 65025 and fits 16 bits, so red and blue can be multiplied in
// one word without touching.
constexpr uint32_t LANES = 0x00FF00FFu;

// One pixel; red and blue go through in one word.
uint32_t Blend(uint32_t p, uint32_t q) {
    const uint32_t a = p >> 24;
    // Both ends need their own exit because the shift loses a little: 255 * 255 >> 8 is 254.
    if (a == 0) return q;
    if (a == 255) return p;
    const uint32_t inv = 255 - a;
    const uint32_t rb = ((((p & LANES) * a) >> 8) & LANES) + ((((q & LANES) * inv) >> 8) & LANES);
    const uint32_t g = ((((p >> 8) & 0xFFu) * a) >> 8) + ((((q >> 8) & 0xFFu) * inv) >> 8);
    // At alpha 128 an opaque target ends at 127 + 126 = 253, not 255.
    const uint32_t alpha = ((255 * a) >> 8) + (((q >> 24) * inv) >> 8);
    return (alpha << 24) | rb | (g << 8);
}

}  // namespace

void BlendRun(const uint32_t* src, uint32_t* dst, int n) {
    // Four pixels at a time in 16-bit lanes (SSE2, which every x86-64 has); every product fits.
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i all255 = _mm_set1_epi16(255), alpha255 = _mm_set1_epi32(255);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i a = _mm_srli_epi32(p, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i solid = _mm_cmpeq_epi32(a, alpha255);
        // Spreads each alpha over its pixel's four 16-bit lanes, two pixels per register.
        const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i aLow = _mm_unpacklo_epi32(a16, a16), aHigh = _mm_unpackhi_epi32(a16, a16);
        // The source's alpha byte counts as 255 in the formula's alpha channel.
        const __m128i s = _mm_or_si128(p, opaque);
        const auto half = [&](__m128i sw, __m128i dw, __m128i aw) {
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sw, aw), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(all255, aw)), 8));
        };
        const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(q, zero), aLow),
                                               half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(q, zero), aHigh));
        // Picks per pixel what Blend's early exits pick: target, source or mix.
        const __m128i out = _mm_or_si128(_mm_or_si128(_mm_and_si128(clear, q), _mm_and_si128(solid, p)),
                                         _mm_andnot_si128(_mm_or_si128(clear, solid), mixed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
    for (; x < n; ++x) dst[x] = Blend(src[x], dst[x]);
}

void FillRun(uint32_t argb, uint32_t* dst, int n) {
    const uint32_t a = argb >> 24;
    if (a == 255) {
        for (int x = 0; x < n; ++x) dst[x] = argb;
        return;
    }
    if (a == 0) return;
    const uint32_t inv = 255 - a;
    // The colour's share is computed once for the run. At alpha 128, 200 over 100 gives 100 + 49 =
    // 149; the shares reach at most 128 + 127 = 255, so no channel carries into its neighbour.
    const uint32_t r = ((argb >> 16) & 0xFFu) * a / 255, g = ((argb >> 8) & 0xFFu) * a / 255, b = (argb & 0xFFu) * a / 255;
    for (int x = 0; x < n; ++x) {
        const uint32_t q = dst[x];
        dst[x] = (((q >> 24) * inv / 255 + a) << 24) | ((((q >> 16) & 0xFFu) * inv / 255 + r) << 16) |
                 ((((q >> 8) & 0xFFu) * inv / 255 + g) << 8) | ((q & 0xFFu) * inv / 255 + b);
    }
}

}  // namespace Engine

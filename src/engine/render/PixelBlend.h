#pragma once
// Straight-alpha ARGB8888 pixels blended over others exactly as SDL's software renderer blends
// a texture copy: each channel (s a >> 8) + (d (255 - a) >> 8), the alpha (255 a >> 8) +
// (da (255 - a) >> 8); a transparent pixel leaves the target, an opaque one replaces it. The
// software frame blends its stored pictures with this, and the layer beneath them is drawn by
// SDL, so both must agree to the bit.
#include <cstdint>

namespace Engine {

// `n` pixels of `src` over `dst`.
void BlendRun(const uint32_t* src, uint32_t* dst, int n);

// `n` pixels of one straight-alpha colour over `dst`, as SDL's software renderer fills a
// rectangle with blending: each channel d (255 - a) / 255 + c a / 255, the alpha
// da (255 - a) / 255 + a (whole divisions, unlike the copy's shifts). Opaque replaces.
void FillRun(uint32_t argb, uint32_t* dst, int n);

}  // namespace Engine

/*
 * Breaks shapes down into pixel rectangles or triangles and hands them to the draw list. Triangles
 * gather through `Vertex` and leave in `Flush`; round shapes gather one-pixel-high rows in
 * `_rects` and leave in `Spans`. Both empty their buffer after handing it over, so a shape must
 * finish with its own call or its geometry joins the next shape and takes that one's colour or
 * blend mode.
 */
#include "engine/render/Canvas.h"

#include "engine/render/PixelRound.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Up to 1 the channels scale towards black; above 1 they move towards white by `f - 1`, reaching
// it at 2. With f = 1.5 a channel of 0.4 becomes 0.4 + 0.6 * 0.5 = 0.7.
Color Shade(Color c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    const float t = std::min(1.0f, f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Color Tinted(Color base, Color tint) { return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a}; }

int Canvas::Segments(float radius) { return std::clamp(static_cast<int>(8 + radius * 0.6f), 10, 72); }

void Canvas::Vertex(Vector2 p, Color c) {
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = ToSdl(c);
    v.tex_coord = {0, 0};
    // One translucent vertex makes the whole batch blend.
    _opaque = _opaque && v.color.a == 255;
    _vertices.push_back(v);
}

void Canvas::Flush() {
    // Opaque fills skip per-pixel blending, which the software renderer pays for dearly.
    _list.Geometry(_vertices.data(), _vertices.size(), _opaque);
    _vertices.clear();
    // Without this reset, one translucent shape would leave every later one blended.
    _opaque = true;
}

void Canvas::FillRect(float x, float y, float w, float h, Color c) {
    // Edges are rounded, not the size, so rectangles that share an edge meet without a gap or
    // overlap.
    const int x0 = RoundPixel(x), y0 = RoundPixel(y);
    const SDL_Rect r{x0, y0, RoundPixel(x + w) - x0, RoundPixel(y + h) - y0};
    _list.Rects(&r, 1, c);
}

void Canvas::Image(ImageId image, SDL_Rect dst, Color tint) { _list.Image(image, dst, tint); }

void Canvas::FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    Vertex(a, color);
    Vertex(b, color);
    Vertex(c, color);
    Flush();
}

void Canvas::FillPolygon(const Vector2* p, int count, Color c) {
    // A fan around p[0]: four points give 0-1-2 and 0-2-3; fewer than three give no triangle.
    for (int i = 1; i + 1 < count; ++i) {
        Vertex(p[0], c);
        Vertex(p[i], c);
        Vertex(p[i + 1], c);
    }
    Flush();
}

void Canvas::Spans(Color c) {
    _list.Rects(_rects.data(), _rects.size(), c);
    _rects.clear();
}

// Round shapes are filled as one span per pixel row: the software renderer fills spans far
// faster than it rasterizes the thin triangles of a fan.
void Canvas::FillCircle(Vector2 center, float radius, Color c) {
    if (radius <= 0.3f) return;
    const int y0 = static_cast<int>(std::floor(center.y - radius)), y1 = static_cast<int>(std::ceil(center.y + radius));
    for (int y = y0; y < y1; ++y) {
        // Sampled at the row's middle: centre 10 and radius 2 give row 8 a dy of -1.5 and a half
        // width of sqrt(1.75), about 1.32.
        const float dy = static_cast<float>(y) + 0.5f - center.y;
        const float d2 = radius * radius - dy * dy;
        if (d2 <= 0) continue;
        const float half = std::sqrt(d2);
        const int x0 = RoundPixel(center.x - half), x1 = RoundPixel(center.x + half);
        if (x1 > x0) _rects.push_back({x0, y, x1 - x0, 1});
    }
    Spans(c);
}

void Canvas::Ring(Vector2 center, float radius, float width, Color c) {
    if (radius <= 0.3f || width <= 0) return;
    const float inner = std::max(0.0f, radius - width);
    const int y0 = static_cast<int>(std::floor(center.y - radius)), y1 = static_cast<int>(std::ceil(center.y + radius));
    for (int y = y0; y < y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - center.y;
        const float o2 = radius * radius - dy * dy;
        if (o2 <= 0) continue;
        const float outer = std::sqrt(o2);
        const float i2 = inner * inner - dy * dy;
        const int ox0 = RoundPixel(center.x - outer), ox1 = RoundPixel(center.x + outer);
        // The row misses the hole, so one span crosses it. Other rows get a piece on either side.
        // A width of at least the radius makes `inner` 0 and fills the disc.
        if (i2 <= 0) {
            if (ox1 > ox0) _rects.push_back({ox0, y, ox1 - ox0, 1});
            continue;
        }
        const float in = std::sqrt(i2);
        const int ix0 = RoundPixel(center.x - in), ix1 = RoundPixel(center.x + in);
        if (ix0 > ox0) _rects.push_back({ox0, y, ix0 - ox0, 1});
        if (ox1 > ix1) _rects.push_back({ix1, y, ox1 - ix1, 1});
    }
    Spans(c);
}

void Canvas::Line(Vector2 a, Vector2 b, float width, Color c) {
    const Vector2 d = b - a;
    const float len = d.Magnitude();
    if (len < 1e-3f) return;
    // Perpendicular to the line and half its width long; the length check above keeps the division
    // finite. From (0,0) to (10,0) at width 4 it is (0,2).
    const Vector2 n = Vector2{-d.y, d.x} * (0.5f * std::max(width, 1.0f) / len);
    const Vector2 p[4] = {a + n, b + n, b - n, a - n};
    FillPolygon(p, 4, c);
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const int top = RoundPixel(y), bottom = RoundPixel(y + h);
    for (int row = top; row < bottom; ++row) {
        const float cy = static_cast<float>(row) + 0.5f;
        float inset = 0;
        // How far the row's middle reaches into a corner band, 0 between the bands. At radius 10
        // the top row has d = 9.5 and an inset of about 6.9.
        const float d = cy < y + radius ? y + radius - cy : cy > y + h - radius ? cy - (y + h - radius) : 0;
        if (d > 0) inset = radius - std::sqrt(std::max(0.0f, radius * radius - d * d));
        const int x0 = RoundPixel(x + inset), x1 = RoundPixel(x + w - inset);
        if (x1 > x0) _rects.push_back({x0, row, x1 - x0, 1});
    }
    Spans(c);
}

}  // namespace Engine

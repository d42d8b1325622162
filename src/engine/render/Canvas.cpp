#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Color Shade(Color c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    const float t = std::min(1.0f, f - 1);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

int Canvas::Segments(float radius) { return std::clamp(static_cast<int>(8 + radius * 0.6f), 10, 72); }

void Canvas::Vertex(Vector2 p, Color c) {
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = {static_cast<Uint8>(std::clamp(c.r, 0.0f, 1.0f) * 255), static_cast<Uint8>(std::clamp(c.g, 0.0f, 1.0f) * 255),
               static_cast<Uint8>(std::clamp(c.b, 0.0f, 1.0f) * 255), static_cast<Uint8>(std::clamp(c.a, 0.0f, 1.0f) * 255)};
    v.tex_coord = {0, 0};
    _vertices.push_back(v);
}

void Canvas::Flush() {
    if (!_vertices.empty()) SDL_RenderGeometry(_r, nullptr, _vertices.data(), static_cast<int>(_vertices.size()), nullptr, 0);
    _vertices.clear();
}

void Canvas::Clear(Color c) {
    SDL_SetRenderDrawColor(_r, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255), 255);
    SDL_RenderClear(_r);
    SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_BLEND);
}

void Canvas::FillRect(float x, float y, float w, float h, Color c) {
    const Vector2 p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    FillPolygon(p, 4, c);
}

void Canvas::FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    Vertex(a, color);
    Vertex(b, color);
    Vertex(c, color);
    Flush();
}

void Canvas::FillPolygon(const Vector2* p, int count, Color c) {
    for (int i = 1; i + 1 < count; ++i) {
        Vertex(p[0], c);
        Vertex(p[i], c);
        Vertex(p[i + 1], c);
    }
    Flush();
}

void Canvas::FillCircle(Vector2 center, float radius, Color c) {
    if (radius <= 0.3f) return;
    const int n = Segments(radius);
    Vector2 prev{center.x + radius, center.y};
    for (int i = 1; i <= n; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
        const Vector2 next{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
        Vertex(center, c);
        Vertex(prev, c);
        Vertex(next, c);
        prev = next;
    }
    Flush();
}

void Canvas::Ring(Vector2 center, float radius, float width, Color c) {
    if (radius <= 0.3f || width <= 0) return;
    const float inner = std::max(0.0f, radius - width);
    const int n = Segments(radius);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
        const float a1 = 2 * PI * static_cast<float>(i + 1) / static_cast<float>(n);
        const Vector2 o0{center.x + radius * std::cos(a0), center.y + radius * std::sin(a0)};
        const Vector2 o1{center.x + radius * std::cos(a1), center.y + radius * std::sin(a1)};
        const Vector2 i0{center.x + inner * std::cos(a0), center.y + inner * std::sin(a0)};
        const Vector2 i1{center.x + inner * std::cos(a1), center.y + inner * std::sin(a1)};
        Vertex(o0, c); Vertex(o1, c); Vertex(i1, c);
        Vertex(o0, c); Vertex(i1, c); Vertex(i0, c);
    }
    Flush();
}

void Canvas::Line(Vector2 a, Vector2 b, float width, Color c) {
    const Vector2 d = b - a;
    const float len = d.Magnitude();
    if (len < 1e-3f) return;
    const Vector2 n = Vector2{-d.y, d.x} * (0.5f * std::max(width, 1.0f) / len);
    const Vector2 p[4] = {a + n, b + n, b - n, a - n};
    FillPolygon(p, 4, c);
}

void Canvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (radius < 1) { FillRect(x, y, w, h, c); return; }
    const int quarter = std::max(3, Canvas::Segments(radius) / 4);
    const Vector2 centers[4] = {{x + w - radius, y + radius}, {x + w - radius, y + h - radius},
                                {x + radius, y + h - radius}, {x + radius, y + radius}};
    std::vector<Vector2> pts;
    pts.reserve(static_cast<size_t>(4 * (quarter + 1)));
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= quarter; ++i) {
            const float a = (-0.5f + 0.5f * static_cast<float>(k)) * PI + 0.5f * PI * static_cast<float>(i) / static_cast<float>(quarter);
            pts.push_back({centers[k].x + radius * std::cos(a), centers[k].y + radius * std::sin(a)});
        }
    }
    FillPolygon(pts.data(), static_cast<int>(pts.size()), c);
}

}  // namespace Engine

#pragma once
// Filled shapes on an SDL renderer, in view pixels: the primitives every pass draws with.
// Round shapes and rectangles are row spans, polygons triangle lists, each one call to SDL;
// the buffers are reused, so drawing does not allocate in steady state.
#include <vector>

#include <SDL.h>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer) : _r(renderer) {}
    SDL_Renderer* sdl() const { return _r; }

    void Clear(Color c);
    void FillRect(float x, float y, float w, float h, Color c);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void FillCircle(Vector2 center, float radius, Color c);
    void Ring(Vector2 center, float radius, float width, Color c);
    // Convex polygon, points in order.
    void FillPolygon(const Vector2* points, int count, Color c);
    void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    void Line(Vector2 a, Vector2 b, float width, Color c);

    // Segments for a circle of this pixel radius: round at every size, cheap when small.
    static int Segments(float radius);

private:
    void Vertex(Vector2 p, Color c);
    void Flush();
    void Spans(Color c);  // fills the collected row spans

    SDL_Renderer* _r;
    std::vector<SDL_Vertex> _vertices;
    std::vector<SDL_Rect> _rects;
    bool _opaque = true;
};

Color Shade(Color c, float factor);  // factor < 1 darker, > 1 lighter, alpha kept
Color WithAlpha(Color c, float alpha);

}  // namespace Engine

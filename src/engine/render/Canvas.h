#pragma once
// Filled shapes and pictures in view pixels, recorded into the frame's draw list: the
// primitives every pass draws with. Round shapes and rectangles are row spans, polygons
// triangle lists; the buffers are reused, so drawing does not allocate in steady state.
#include <vector>

#include <SDL.h>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageStore.h"

namespace Engine {

class Canvas {
public:
    Canvas(DrawList& list, ImageStore& images) : _list(list), _images(images) {}
    DrawList& list() { return _list; }
    ImageStore& images() { return _images; }

    // What one component or widget draws, so that frames can be compared item by item.
    void BeginItem() { _list.BeginItem(); }
    void EndItem() { _list.EndItem(); }
    // What is drawn from now on adds its light to what is below (sparks, waves).
    void SetAdditive(bool additive) { _list.SetAdditive(additive); }

    void FillRect(float x, float y, float w, float h, Color c);
    void FillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void FillCircle(Vector2 center, float radius, Color c);
    void Ring(Vector2 center, float radius, float width, Color c);
    // Convex polygon, points in order.
    void FillPolygon(const Vector2* points, int count, Color c);
    void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    void Line(Vector2 a, Vector2 b, float width, Color c);
    // A stored image into a rectangle (scaled to it), its colour multiplied by `tint`.
    void Image(ImageId image, SDL_Rect dst, Color tint = {1, 1, 1, 1});

    // Segments for a circle of this pixel radius: round at every size, cheap when small.
    static int Segments(float radius);

private:
    void Vertex(Vector2 p, Color c);
    void Flush();
    void Spans(Color c);  // fills the collected row spans

    DrawList& _list;
    ImageStore& _images;
    std::vector<SDL_Vertex> _vertices;
    std::vector<SDL_Rect> _rects;
    bool _opaque = true;
};

Color Shade(Color c, float factor);  // factor < 1 darker, > 1 lighter, alpha kept
Color WithAlpha(Color c, float alpha);
Color Tinted(Color base, Color tint);  // component by component

}  // namespace Engine

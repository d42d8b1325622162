#pragma once
// One frame's drawing as data. The passes record into it through a Canvas; a DrawTarget
// replays it onto an SDL renderer, software or accelerated, so both paths draw the same list.
// Drawing is grouped into items (one shape, text or widget each), each with its bounding box
// in view pixels and a hash of exactly what it draws: two frames' items tell which pixels
// changed, and an item that stays the same can live in a cached layer.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/core/Color.h"

namespace Engine {

using ImageId = uint32_t;  // an ImageStore entry; 0 is none

struct DrawCommand {
    enum class Kind : uint8_t { Rects, Geometry, Image };
    Kind kind = Kind::Rects;
    enum class Blend : uint8_t { None, Alpha, Add };
    Blend blend = Blend::Alpha;  // None: the pixels are opaque, copied without blending; Add: glow
    SDL_Color color{};       // Rects: the fill; Image: colour and alpha modulation
    uint32_t first = 0, count = 0;  // Rects: into rects(); Geometry: into vertices()
    ImageId image = 0;
    SDL_Rect dst{};          // Image: where, in view pixels (scaled when it differs from the image)
};

struct DrawItem {
    uint64_t hash = 0;
    SDL_Rect bounds{};       // every pixel the item may touch; w == 0 when it draws nothing
    uint32_t first = 0, count = 0;  // into commands()
};

class DrawList {
public:
    // Starts a frame of this view size over `background`.
    void Begin(int width, int height, Color background);

    // Commands between BeginItem and EndItem form one item; commands outside any form items
    // of their own.
    void BeginItem();
    void EndItem();

    void Rects(const SDL_Rect* rects, size_t count, Color c);
    void Geometry(const SDL_Vertex* vertices, size_t count, bool opaque);
    void Image(ImageId image, SDL_Rect dst, Color tint);
    // Commands recorded from now on add their light to what is below (glowing effects).
    void SetAdditive(bool additive) { _additive = additive; }

    int width() const { return _width; }
    int height() const { return _height; }
    SDL_Color background() const { return _background; }
    const std::vector<DrawItem>& items() const { return _items; }
    const std::vector<DrawCommand>& commands() const { return _commands; }
    const std::vector<SDL_Rect>& rects() const { return _rects; }
    const std::vector<SDL_Vertex>& vertices() const { return _vertices; }

private:
    void Add(const DrawCommand& c, const SDL_Rect& bounds);

    int _width = 0, _height = 0;
    SDL_Color _background{};
    bool _open = false, _implicit = false, _additive = false;
    std::vector<DrawItem> _items;
    std::vector<DrawCommand> _commands;
    std::vector<SDL_Rect> _rects;
    std::vector<SDL_Vertex> _vertices;
};

SDL_Color ToSdl(Color c);
bool Overlaps(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace Engine

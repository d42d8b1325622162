/*
 * Records a frame's drawing into flat arrays and sums up each item as a hash and a bounding box.
 * Begin empties the arrays; the drawing calls drop input that would show nothing, store their
 * points, and pass a command to Add, which folds it into the open item or makes an item for that
 * command alone. Commands and items refer to their data by index, so the arrays can grow while a
 * frame is recorded.
 */
#include "engine/render/DrawList.h"

#include "engine/render/PixelRound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {
namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    // The running hash is shifted into the step, so order counts: the same two values mixed the
    // other way round give another result.
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

uint64_t MixBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // memcpy lets the data start at any alignment. Three 20-byte vertices, 60 bytes, go in as
    // seven words; the last 4 bytes are zero-padded and mixed with their count.
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = Mix(h, v);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    return Mix(h, tail ^ size);
}

uint32_t Pack(SDL_Color c) { return (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | c.a; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    // A width of 0 marks an empty box, which must not pull the union towards the origin.
    // {10,20,5,5} with {12,18,10,4} gives {10,18,12,7}.
    if (a.w <= 0) return b;
    if (b.w <= 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(RoundByte(v)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && b.w > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void DrawList::Begin(int width, int height, Color background) {
    _width = width;
    _height = height;
    _background = ToSdl(background);
    _background.a = 255;
    _open = _implicit = _additive = false;
    _items.clear();
    _commands.clear();
    _rects.clear();
    _vertices.clear();
}

void DrawList::BeginItem() {
    EndItem();
    // The fixed seed makes items with equal commands hash alike from frame to frame.
    _items.push_back({0x51ED270B27F9D3A1ull, {}, static_cast<uint32_t>(_commands.size()), 0});
    _open = true;
}

void DrawList::EndItem() {
    if (_open && _items.back().count == 0) _items.pop_back();  // drew nothing
    _open = _implicit = false;
}

void DrawList::Add(const DrawCommand& c, const SDL_Rect& bounds) {
    if (!_open) {
        BeginItem();
        _implicit = true;
    }
    DrawItem& item = _items.back();
    // c.first stays out of the hash: it shifts when an earlier item records more points, though
    // this one draws the same. The points themselves are hashed below, so callers must store them
    // before calling Add, with a count above 0.
    uint64_t h = Mix(item.hash, (uint64_t{static_cast<uint8_t>(c.kind)} << 40) | (uint64_t{static_cast<uint8_t>(c.blend)} << 32) | Pack(c.color));
    h = Mix(h, (uint64_t{c.image} << 32) | c.count);
    switch (c.kind) {
        case DrawCommand::Kind::Rects: h = MixBytes(h, &_rects[c.first], c.count * sizeof(SDL_Rect)); break;
        case DrawCommand::Kind::Geometry: h = MixBytes(h, &_vertices[c.first], c.count * sizeof(SDL_Vertex)); break;
        case DrawCommand::Kind::Image: h = MixBytes(h, &c.dst, sizeof c.dst); break;
    }
    item.hash = h;
    item.bounds = Union(item.bounds, bounds);
    ++item.count;
    _commands.push_back(c);
    // A command outside BeginItem/EndItem is an item of its own.
    if (_implicit) EndItem();
}

void DrawList::Rects(const SDL_Rect* rects, size_t count, Color color) {
    if (count == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rects;
    c.color = ToSdl(color);
    c.blend = _additive ? DrawCommand::Blend::Add : c.color.a != 255 ? DrawCommand::Blend::Alpha : DrawCommand::Blend::None;
    if (c.color.a == 0) return;
    c.first = static_cast<uint32_t>(_rects.size());
    c.count = static_cast<uint32_t>(count);
    SDL_Rect bounds{};
    for (size_t i = 0; i < count; ++i) {
        if (rects[i].w <= 0 || rects[i].h <= 0) continue;
        _rects.push_back(rects[i]);
        bounds = Union(bounds, rects[i]);
    }
    // Skipped rectangles make this smaller than the caller's count; with none left, nothing is
    // recorded.
    c.count = static_cast<uint32_t>(_rects.size()) - c.first;
    if (c.count) Add(c, bounds);
}

void DrawList::Geometry(const SDL_Vertex* vertices, size_t count, bool opaque) {
    if (count < 3) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Geometry;
    c.blend = _additive ? DrawCommand::Blend::Add : opaque ? DrawCommand::Blend::None : DrawCommand::Blend::Alpha;
    c.first = static_cast<uint32_t>(_vertices.size());
    c.count = static_cast<uint32_t>(count);
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (size_t i = 0; i < count; ++i) {
        const SDL_FPoint p = vertices[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;  // a degenerate projection draws nothing
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Stored after all points have passed the finite check, so a rejected call leaves no stray
    // vertices behind.
    _vertices.insert(_vertices.end(), vertices, vertices + count);
    // A pixel's worth of margin for the rasterizer's rounding on either path.
    const float lim = 1e6f;
    // Converting a float beyond int's range is undefined, so the clamp comes before the casts.
    // With x from 10.2 to 20.5, bx is 9 and the width 22 - 9 = 13.
    x0 = std::clamp(x0, -lim, lim), x1 = std::clamp(x1, -lim, lim), y0 = std::clamp(y0, -lim, lim), y1 = std::clamp(y1, -lim, lim);
    const int bx = static_cast<int>(std::floor(x0)) - 1, by = static_cast<int>(std::floor(y0)) - 1;
    Add(c, {bx, by, static_cast<int>(std::ceil(x1)) + 1 - bx, static_cast<int>(std::ceil(y1)) + 1 - by});
}

void DrawList::Image(ImageId image, SDL_Rect dst, Color tint) {
    if (image == 0 || dst.w <= 0 || dst.h <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Image;
    c.color = ToSdl(tint);
    if (c.color.a == 0) return;
    c.image = image;
    c.dst = dst;
    if (_additive) c.blend = DrawCommand::Blend::Add;
    // The hash covers the image id and not its pixels, so an id has to keep standing for the same
    // picture for an equal hash to mean equal drawing.
    Add(c, {dst.x - 1, dst.y - 1, dst.w + 2, dst.h + 2});
}

}  // namespace Engine

/*
 * Turns a draw list into pixels, repainting just the rectangles that the change plan names. Draw
 * first refreshes the cached layer where it is stale, then goes through the dirty rectangles of
 * the frame, laying down the layer or the background and replaying the items that overlap, in list
 * order. On the software frame, plain fills and unscaled pictures are written straight into the
 * surface while the rest goes through SDL's queue, so that queue has to be flushed before each
 * direct write that follows queued work. Textures and row spans are cached by image id and stamped
 * with the frame that last used them.
 */
#include "engine/render/DrawTarget.h"

#include <algorithm>
#include <cstring>

#include "engine/render/PixelBlend.h"

namespace Engine {
namespace {

// Textures of images no frame has drawn for this many frames are let go.
constexpr uint64_t TEXTURE_IDLE_FRAMES = 600;

// The device name of the current OpenGL context ("llvmpipe (LLVM 15...)", a GPU's name).
std::string GlDevice() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    // Looked up at run time, so nothing here links against OpenGL. It needs a current context,
    // which SDL's OpenGL renderer has when it has just been created; without a name the result is
    // empty.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* s = get ? get(GL_RENDERER_NAME) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

SDL_BlendMode Mode(DrawCommand::Blend b) {
    return b == DrawCommand::Blend::None ? SDL_BLENDMODE_NONE : b == DrawCommand::Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

// Per row: where its visible pixels begin and end, and its longest opaque run, which is copied
// whole. A disc's picture is half transparent corners and shadow-free padding, and its face opaque.
const std::vector<DrawTarget::RowSpan>& DrawTarget::Spans(ImageId id, const SDL_Surface& pixels) {
    // The spans are worked out once per id and reused, so an id must keep its pixels for as long
    // as it is cached.
    auto it = _spans.find(id);
    if (it != _spans.end()) {
        it->second.used = _frameNo;
        return it->second.rows;
    }
    std::vector<RowSpan> rows(static_cast<size_t>(pixels.h));
    for (int y = 0; y < pixels.h; ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels.pixels) + y * pixels.pitch);
        // Alphas 0, 128, 255, 255, 0 give first 1 and last 4, with the opaque run from 2 to 4.
        // runStart moves past each pixel that is not opaque, and of two equally long runs the
        // first is kept.
        int first = pixels.w, last = 0, runStart = 0, bestStart = 0, bestLength = 0;
        for (int x = 0; x < pixels.w; ++x) {
            const uint32_t a = p[x] >> 24;
            if (a != 0) first = std::min(first, x), last = x + 1;
            if (a != 255) runStart = x + 1;
            else if (x + 1 - runStart > bestLength) bestStart = runStart, bestLength = x + 1 - runStart;
        }
        // A fully transparent row still has first at the width and last at 0; both become 0, an
        // empty span that BlendOver skips.
        if (first >= last) first = last = 0;
        rows[static_cast<size_t>(y)] = {static_cast<uint16_t>(first), static_cast<uint16_t>(last), static_cast<uint16_t>(bestStart),
                                        static_cast<uint16_t>(bestStart + bestLength)};
    }
    // References into an unordered_map survive later insertions, so the returned rows stay valid
    // until the entry is erased.
    return _spans.emplace(id, SpanCache{std::move(rows), _frameNo}).first->second.rows;
}

// `src` drawn at its own size at `at` over the frame, inside the clip.
void DrawTarget::BlendOver(ImageId id, const SDL_Surface& src, SDL_Rect at) {
    SDL_Rect area;
    if (!SDL_IntersectRect(&at, &_clip, &area)) return;
    const std::vector<RowSpan>& spans = Spans(id, src);
    // With the picture at x 100 and the visible area starting at 110 and 20 wide, these are
    // columns 10 to 30.
    const int left = area.x - at.x, right = left + area.w;  // in the picture's columns
    for (int y = area.y; y < area.y + area.h; ++y) {
        const RowSpan& row = spans[static_cast<size_t>(y - at.y)];
        const int from = std::max<int>(left, row.first), to = std::min<int>(right, row.last);
        if (from >= to) continue;
        const auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src.pixels) + (y - at.y) * src.pitch);
        // Moved by at.x so that one column index serves both s and d. at.x may be negative; the
        // pointer is used from column `from` on, which lies inside the clip.
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch) + at.x;
        // Fits the opaque run into the visible columns. For columns 10 to 30 and a run from 4 to
        // 20, 10 to 20 are copied and 20 to 30 blended; a run wholly outside shrinks to nothing
        // and the whole stretch is blended.
        const int solidFrom = std::clamp<int>(row.solidFrom, from, to), solidTo = std::clamp<int>(row.solidTo, solidFrom, to);
        BlendRun(s + from, d + from, solidFrom - from);
        std::memcpy(d + solidFrom, s + solidFrom, static_cast<size_t>(solidTo - solidFrom) * sizeof(uint32_t));
        BlendRun(s + solidTo, d + solidTo, to - solidTo);
    }
}

// Rectangles of one colour over the frame, inside the clip.
void DrawTarget::FillOver(const SDL_Rect* rects, uint32_t count, SDL_Color color) {
    // Packed in the surface's own ARGB8888 layout, alpha in the top byte.
    const uint32_t argb = (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    for (uint32_t i = 0; i < count; ++i) {
        SDL_Rect area;
        if (!SDL_IntersectRect(&rects[i], &_clip, &area)) continue;
        for (int y = area.y; y < area.y + area.h; ++y)
            FillRun(argb, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(_surface->pixels) + y * _surface->pitch) + area.x, area.w);
    }
}

std::unique_ptr<DrawTarget> DrawTarget::Software(int width, int height) {
    std::unique_ptr<DrawTarget> t(new DrawTarget());
    t->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (t->_surface) {
        SDL_SetSurfaceBlendMode(t->_surface, SDL_BLENDMODE_NONE);  // copied out as it is
        t->_r = SDL_CreateSoftwareRenderer(t->_surface);
    }
    // _r is also null when the surface could not be made, so this one test covers both failures.
    // The destructor releases whatever was created.
    if (!t->_r || !t->Init(width, height)) return nullptr;
    t->_name = "software";
    return t;
}

std::unique_ptr<DrawTarget> DrawTarget::Accelerated(SDL_Window* window, int width, int height, std::string& why) {
    std::unique_ptr<DrawTarget> t(new DrawTarget());
    t->_kind = Kind::Accelerated;
    t->_r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!t->_r) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(t->_r, &info);
    // Looks at what the renderer reports about itself: without target textures neither the frame
    // nor the layer could be kept.
    if (!(info.flags & SDL_RENDERER_ACCELERATED) || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
        why = std::string(info.name ? info.name : "?") + " draws neither accelerated nor into textures";
        return nullptr;
    }
    t->_name = info.name ? info.name : "accelerated";
    if (t->_name.rfind("opengl", 0) == 0)
        if (const std::string device = GlDevice(); !device.empty()) t->_name += " on " + device;
    if (info.flags & SDL_RENDERER_PRESENTVSYNC) t->_name += ", vsync";
    // The frame lives in a texture because a window's back buffer is undefined after a present,
    // while Draw repaints parts and relies on the rest still being there.
    t->_frame = SDL_CreateTexture(t->_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t->_frame || !t->Init(width, height)) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(t->_frame, SDL_BLENDMODE_NONE);
    return t;
}

// Needs _r to exist already. The size stored here is the one Draw compares each list with.
bool DrawTarget::Init(int width, int height) {
    _width = width;
    _height = height;
    _layer = SDL_CreateTexture(_r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!_layer) return false;
    SDL_SetTextureBlendMode(_layer, SDL_BLENDMODE_NONE);
    return true;
}

DrawTarget::~DrawTarget() {
    // Destroying a renderer also frees its textures, so they go first, while their pointers are
    // still good. The surface goes last because the software renderer draws into it.
    for (auto& [id, c] : _textures) SDL_DestroyTexture(c.texture);
    if (_layer) SDL_DestroyTexture(_layer);
    if (_frame) SDL_DestroyTexture(_frame);
    if (_r) SDL_DestroyRenderer(_r);
    if (_surface) SDL_FreeSurface(_surface);
}

SDL_Texture* DrawTarget::Texture(ImageId id, const ImageStore& images) {
    auto it = _textures.find(id);
    if (it != _textures.end()) {
        it->second.used = _frameNo;
        return it->second.texture;
    }
    // A missing picture or a failed upload is not cached, so the next use tries again.
    SDL_Surface* pixels = images.Pixels(id);
    if (!pixels) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(_r, pixels);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    _textures.emplace(id, Cached{tex, _frameNo});
    return tex;
}

void DrawTarget::DropUnusedTextures() {
    // The sweep runs on each 120th frame, so an entry goes 601 to 720 frames after its last use.
    // One last used in frame 100 survives the sweep at 600 and is dropped at 720. A picture that
    // sits unchanged in the layer also ages out, and is uploaded again if the layer has to redraw
    // it.
    if (_frameNo % 120 != 0) return;
    std::erase_if(_spans, [this](const auto& entry) { return _frameNo - entry.second.used > TEXTURE_IDLE_FRAMES; });
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (_frameNo - it->second.used > TEXTURE_IDLE_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void DrawTarget::Replay(const DrawList& list, const DrawItem& item, const ImageStore& images) {
    const auto& commands = list.commands();
    for (uint32_t i = item.first; i < item.first + item.count; ++i) {
        const DrawCommand& c = commands[i];
        switch (c.kind) {
            case DrawCommand::Kind::Rects:
                // Row spans of discs and panels: a thousand fills a frame, each cheaper done here
                // than queued through SDL.
                if (_blendOwn && c.blend != DrawCommand::Blend::Add) {
                    // SDL may still hold earlier commands in its queue. Unless they are carried
                    // out now, they would land on top of this fill and reverse the drawing order.
                    if (_queued) SDL_RenderFlush(_r), _queued = false;
                    FillOver(&list.rects()[c.first], c.count, c.color);
                    break;
                }
                _queued = true;
                SDL_SetRenderDrawBlendMode(_r, Mode(c.blend));
                SDL_SetRenderDrawColor(_r, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRects(_r, &list.rects()[c.first], static_cast<int>(c.count));
                break;
            case DrawCommand::Kind::Geometry:
                _queued = true;
                SDL_SetRenderDrawBlendMode(_r, Mode(c.blend));
                // Without an index array, each three vertices in a row make one triangle; their
                // colours are in the vertices, so the draw colour plays no part.
                SDL_RenderGeometry(_r, nullptr, &list.vertices()[c.first], static_cast<int>(c.count), nullptr, 0);
                break;
            case DrawCommand::Kind::Image:
                // The software frame blends stored pictures drawn at their own size itself: most of
                // a frame's copies, each too small for SDL's queue and blitter set-up to pay off.
                if (_blendOwn && c.blend == DrawCommand::Blend::Alpha && c.color.r == 255 && c.color.g == 255 && c.color.b == 255 &&
                    c.color.a == 255) {
                    const SDL_Surface* pixels = images.Pixels(c.image);
                    // A picture that needs scaling fails this test and falls through to SDL's copy
                    // below.
                    if (pixels && pixels->w == c.dst.w && pixels->h == c.dst.h) {
                        if (_queued) SDL_RenderFlush(_r), _queued = false;
                        BlendOver(c.image, *pixels, c.dst);
                        break;
                    }
                }
                _queued = true;
                if (SDL_Texture* tex = Texture(c.image, images)) {
                    // The texture is shared by all commands using this image and keeps its last
                    // settings, so blend mode, colour and alpha are set before each copy.
                    SDL_SetTextureBlendMode(tex, c.blend == DrawCommand::Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
                    SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
                    SDL_SetTextureAlphaMod(tex, c.color.a);
                    SDL_RenderCopy(_r, tex, nullptr, &c.dst);
                }
                break;
        }
    }
}

void DrawTarget::Draw(const DrawList& list, const ImageStore& images) {
    ++_frameNo;
    _changed.clear();
    _redrawnItems = 0;
    // A list of another size draws nothing, and changed() stays empty.
    if (list.width() != _width || list.height() != _height) return;
    _changes.Plan(list);
    const auto& items = list.items();
    const SDL_Color bg = list.background();

    // The layer is brought up to date before the frame copies from it. _blendOwn is still false
    // here: direct writes go to _surface, and the layer is a texture.
    if (_changes.layerUsed() && (_changes.layerFull() || !_changes.layerDirty().empty())) {
        SDL_SetRenderTarget(_r, _layer);
        const SDL_Rect whole{0, 0, _width, _height};
        for (const SDL_Rect& r : _changes.layerFull() ? std::vector<SDL_Rect>{whole} : _changes.layerDirty()) {
            // The clip keeps an item that reaches outside the rectangle from being blended a
            // second time over pixels that are not being repainted.
            SDL_RenderSetClipRect(_r, &r);
            SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_r, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(_r, &r);
            for (size_t i = 0; i < items.size(); ++i)
                if (_changes.inLayer(i) && Overlaps(items[i].bounds, r)) Replay(list, items[i], images);
        }
    }
    SDL_SetRenderTarget(_r, _frame);  // nullptr on the software path: its surface
    _blendOwn = _surface != nullptr;
    _overLayer.clear();
    // Collected once in list order, so each dirty rectangle stacks its items the same way.
    for (size_t i = 0; i < items.size(); ++i)
        if (!_changes.inLayer(i)) _overLayer.push_back(static_cast<uint32_t>(i));
    for (const SDL_Rect& r : _changes.dirty()) {
        SDL_RenderSetClipRect(_r, &r);
        const SDL_Rect whole{0, 0, _width, _height};
        if (!SDL_IntersectRect(&r, &whole, &_clip)) _clip = {};  // our own drawing stays inside the frame
        // The layer copy or background fill below is queued by SDL, so the first direct write in
        // this rectangle has to flush it.
        _queued = true;
        if (_changes.layerUsed()) {
            SDL_RenderCopy(_r, _layer, &r, &r);
        } else {
            SDL_SetRenderDrawBlendMode(_r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_r, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(_r, &r);
        }
        for (uint32_t i : _overLayer) {
            if (!Overlaps(items[i].bounds, r)) continue;
            Replay(list, items[i], images);
            // Counted per rectangle: an item that overlaps two dirty rectangles adds 2.
            ++_redrawnItems;
        }
        _changed.push_back(r);
    }
    SDL_RenderSetClipRect(_r, nullptr);
    // Finishes SDL's remaining work, so the surface holds the complete frame when Draw returns.
    SDL_RenderFlush(_r);
    _queued = false;
    _blendOwn = false;
    // Runs after the replay, when no texture or span reference from the caches is still in use.
    DropUnusedTextures();
}

SDL_Surface* DrawTarget::ReadPixels() const {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (_kind == Kind::Software) {
        // The surface's blend mode is NONE, so alpha is copied along with the colours.
        SDL_BlitSurface(_surface, nullptr, out, nullptr);
        return out;
    }
    // PresentAccelerated leaves the window as the target, so the frame is selected again before
    // reading.
    SDL_SetRenderTarget(_r, _frame);
    if (SDL_RenderReadPixels(_r, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

void DrawTarget::PresentAccelerated(const SDL_Rect& at) {
    if (_kind != Kind::Accelerated) return;
    // Draw selects its own targets again, and _frame is only read here, so the next Draw can build
    // on it.
    SDL_SetRenderTarget(_r, nullptr);
    SDL_RenderSetClipRect(_r, nullptr);
    SDL_SetRenderDrawColor(_r, 0, 0, 0, 255);
    SDL_RenderClear(_r);
    SDL_RenderCopy(_r, _frame, nullptr, &at);
    SDL_RenderPresent(_r);
}

}  // namespace Engine

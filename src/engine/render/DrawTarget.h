#pragma once
// Where a draw list lands: an SDL renderer, either the software one drawing into a surface or
// an accelerated one drawing into a texture of the window's renderer. Both replay the same
// list the same way: the cached layer, then the items over it, only where something changed.
// A frame in which nothing changed draws nothing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/DrawList.h"
#include "engine/render/FrameChanges.h"
#include "engine/render/ImageStore.h"

namespace Engine {

class DrawTarget {
public:
    enum class Kind { Software, Accelerated };

    // Software: draws into a surface of this size.
    static std::unique_ptr<DrawTarget> Software(int width, int height);
    // Accelerated: a renderer on `window` with vsync, drawing into a texture of this size;
    // nullptr (with `why`) when the system offers none.
    static std::unique_ptr<DrawTarget> Accelerated(SDL_Window* window, int width, int height, std::string& why);
    ~DrawTarget();
    DrawTarget(const DrawTarget&) = delete;
    DrawTarget& operator=(const DrawTarget&) = delete;

    Kind kind() const { return _kind; }
    // What drives it ("software", "opengl", ... and the device for an accelerated one).
    const std::string& name() const { return _name; }
    int width() const { return _width; }
    int height() const { return _height; }

    // Draws the changes of `list` (of this target's size) with pixels from `images`.
    void Draw(const DrawList& list, const ImageStore& images);
    // The rectangles the last Draw changed (empty when nothing changed).
    const std::vector<SDL_Rect>& changed() const { return _changed; }
    // The next Draw draws everything.
    void Invalidate() { _changes.Invalidate(); }

    // A copy of the drawn frame (ARGB8888), or nullptr; the caller frees it.
    SDL_Surface* ReadPixels() const;
    // Software: the surface drawn into.
    SDL_Surface* surface() const { return _surface; }
    // Accelerated: shows the frame in the window at `at`, black around it.
    void PresentAccelerated(const SDL_Rect& at);

    // Counters for benchmarks and tests.
    size_t lastRedrawnItems() const { return _redrawnItems; }
    size_t textureCount() const { return _textures.size(); }

private:
    DrawTarget() = default;
    bool Init(int width, int height);
    SDL_Texture* Texture(ImageId id, const ImageStore& images);
    void Replay(const DrawList& list, const DrawItem& item, const ImageStore& images);
    void DropUnusedTextures();

    Kind _kind = Kind::Software;
    std::string _name;
    int _width = 0, _height = 0;
    SDL_Surface* _surface = nullptr;    // software: the frame
    SDL_Renderer* _r = nullptr;
    SDL_Texture* _frame = nullptr;      // accelerated: the frame
    SDL_Texture* _layer = nullptr;
    FrameChanges _changes;
    std::vector<SDL_Rect> _changed;
    struct Cached {
        SDL_Texture* texture;
        uint64_t used;
    };
    std::unordered_map<ImageId, Cached> _textures;
    struct RowSpan {
        uint16_t first, last;         // visible columns [first, last)
        uint16_t solidFrom, solidTo;  // its longest opaque run
    };
    struct SpanCache {
        std::vector<RowSpan> rows;
        uint64_t used;
    };
    std::unordered_map<ImageId, SpanCache> _spans;  // software: the pictures blended here
    const std::vector<RowSpan>& Spans(ImageId id, const SDL_Surface& pixels);
    void BlendOver(ImageId id, const SDL_Surface& src, SDL_Rect at);
    void FillOver(const SDL_Rect* rects, uint32_t count, SDL_Color color);
    uint64_t _frameNo = 0;
    size_t _redrawnItems = 0;
    std::vector<uint32_t> _overLayer;  // items drawn over the layer, this frame
    // Software frame pass: pictures at their own size and rectangle fills are drawn here, not by SDL, inside
    // `_clip`; SDL's queued work is flushed first when `_queued`.
    bool _blendOwn = false, _queued = false;
    SDL_Rect _clip{};
};

}  // namespace Engine

#pragma once
// Compares each frame's draw list with the one before. Items that have drawn exactly the same
// pixels for a while (the floor, walls, obstacles, pucks at rest, the interface) go into the
// cached layer, unless something that changes is drawn beneath them; the rest is drawn on top
// of it, and only where the items that changed were or are now.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/DrawList.h"

namespace Engine {

class FrameChanges {
public:
    // Frames an item must stay the same before it joins the layer.
    static constexpr int STABLE_FRAMES = 10;
    // Frames between two redraws of the layer that only add items to it.
    static constexpr int JOIN_FRAMES = 120;

    // Plans `list`: which items are in the layer and which pixels to draw again.
    void Plan(const DrawList& list);
    // The next plan redraws the whole view (the target lost its pixels).
    void Invalidate() { _invalid = true; }

    bool inLayer(size_t item) const { return _inLayer[item] != 0; }
    bool layerUsed() const { return _layerUsed; }
    // The layer's content differs from what the target holds: draw it again.
    bool layerChanged() const { return _layerChanged; }
    // Disjoint rectangles to draw again, in view pixels; the whole view after a full change.
    const std::vector<SDL_Rect>& dirty() const { return _dirty; }
    bool full() const { return _full; }

private:
    void MergeDirty(int width, int height);

    std::unordered_map<uint64_t, int> _seen, _seenNext;
    std::unordered_set<uint64_t> _members;  // hashes of the items in the layer
    std::vector<char> _inLayer;
    struct Drawn {
        uint64_t hash;
        SDL_Rect bounds;
    };
    std::vector<Drawn> _drawn, _drawnNext;  // items drawn over the layer, sorted by hash
    std::vector<SDL_Rect> _dirty, _laterDynamic;
    uint64_t _layerKey = 0;
    int _sinceJoin = JOIN_FRAMES;
    bool _layerUsed = false, _layerChanged = false, _full = true, _invalid = true;
    int _width = 0, _height = 0, _layerWidth = 0, _layerHeight = 0;
    SDL_Color _background{};
};

}  // namespace Engine

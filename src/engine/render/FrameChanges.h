#pragma once
// Compares each frame's draw list with the one before. Items that have drawn exactly the same
// pixels for a while (the floor, walls, obstacles, pucks at rest, the interface) go into the
// cached layer, unless something that changes is drawn beneath them; the rest is drawn on top
// of it. Only the pixels of items that changed, joined or left the layer are drawn again.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace Engine {

class FrameChanges {
public:
    // Frames an item must stay the same before it joins the layer.
    static constexpr int STABLE_FRAMES = 10;
    // Frames between two changes of the layer that only add items to it.
    static constexpr int JOIN_FRAMES = 120;

    // Plans `list`: which items are in the layer and which pixels to draw again.
    void Plan(const DrawList& list);
    // The next plan redraws the whole view (the target lost its pixels).
    void Invalidate() { _invalid = true; }

    bool inLayer(size_t item) const { return _inLayer[item] != 0; }
    bool layerUsed() const { return _layerUsed; }
    // The layer must be drawn again entirely, or else in layerDirty() only.
    bool layerFull() const { return _layerFull; }
    const std::vector<SDL_Rect>& layerDirty() const { return _layerDirty; }
    // Disjoint rectangles of the view to draw again; the whole view after a full change.
    const std::vector<SDL_Rect>& dirty() const { return _dirty; }
    bool full() const { return _full; }

private:
    struct Drawn {
        uint64_t hash;
        SDL_Rect bounds;
        bool operator<(const Drawn& o) const { return hash < o.hash; }
    };
    std::pair<uint64_t, size_t> Assign(const DrawList& list, bool joining);
    bool IsMember(uint64_t hash) const;
    // Adds the bounds of entries found in only one of two lists sorted by hash.
    static void Difference(const std::vector<Drawn>& a, const std::vector<Drawn>& b, std::vector<SDL_Rect>& out);
    static void Merge(std::vector<SDL_Rect>& rects);

    std::unordered_map<uint64_t, int> _seen, _seenNext;
    std::vector<char> _inLayer;
    std::vector<Drawn> _members, _membersNext;  // the layer's items, sorted by hash
    std::vector<Drawn> _drawn, _drawnNext;      // items drawn over the layer, sorted by hash
    std::vector<SDL_Rect> _dirty, _layerDirty, _laterDynamic;
    uint64_t _layerKey = 0;
    int _sinceJoin = JOIN_FRAMES;
    bool _layerUsed = false, _layerFull = false, _full = true, _invalid = true, _layerValid = false;
    int _width = 0, _height = 0;
    SDL_Color _background{};
};

}  // namespace Engine

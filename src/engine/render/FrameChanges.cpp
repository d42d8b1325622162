#include "engine/render/FrameChanges.h"

#include <algorithm>

namespace Engine {
namespace {

// Beyond this share of the view a single full redraw is cheaper than many clipped ones.
constexpr double FULL_SHARE = 0.45;

SDL_Rect Clip(SDL_Rect r, int width, int height) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(width, r.x + r.w), y1 = std::min(height, r.y + r.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

}  // namespace

bool FrameChanges::IsMember(uint64_t hash) const {
    auto it = std::lower_bound(_members.begin(), _members.end(), Drawn{hash, {}});
    return it != _members.end() && it->hash == hash;
}

// The layer: stable items with nothing changing drawn before them in their place. Returns the
// layer's key (its items in order) and their count.
std::pair<uint64_t, size_t> FrameChanges::Assign(const DrawList& list, bool joining) {
    const auto& items = list.items();
    const SDL_Color bg = list.background();
    uint64_t key = 0x2545F4914F6CDD1Dull ^ ((uint64_t{bg.r} << 16) | (uint64_t{bg.g} << 8) | bg.b);
    _laterDynamic.clear();
    size_t layered = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        bool still = _seen[item.hash] >= STABLE_FRAMES && (joining || IsMember(item.hash));
        for (size_t d = 0; still && d < _laterDynamic.size(); ++d) still = !Overlaps(_laterDynamic[d], item.bounds);
        _inLayer[i] = still;
        if (still) {
            ++layered;
            key = (key ^ item.hash) * 0x100000001B3ull;
        } else {
            _laterDynamic.push_back(item.bounds);
        }
    }
    return {key, layered};
}

void FrameChanges::Difference(const std::vector<Drawn>& a, const std::vector<Drawn>& b, std::vector<SDL_Rect>& out) {
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j == b.size() || (i < a.size() && a[i].hash < b[j].hash)) out.push_back(a[i++].bounds);
        else if (i == a.size() || b[j].hash < a[i].hash) out.push_back(b[j++].bounds);
        else ++i, ++j;
    }
}

void FrameChanges::Plan(const DrawList& list) {
    const auto& items = list.items();
    _inLayer.assign(items.size(), 0);
    const int width = list.width(), height = list.height();
    const SDL_Color bg = list.background();

    // Stability: how many frames in a row each drawn hash has been seen.
    _seenNext.clear();
    for (const DrawItem& item : items) {
        auto it = _seen.find(item.hash);
        _seenNext[item.hash] = it == _seen.end() ? 1 : std::min(it->second + 1, 1 << 20);
    }
    _seen.swap(_seenNext);

    // Items leave the layer as soon as they change; new ones join only now and then, or when
    // the layer changes anyway, so pucks coming to rest one by one do not redraw it each frame.
    auto [key, layered] = Assign(list, false);
    if ((layered > 0 && key != _layerKey) || layered == 0 || ++_sinceJoin >= JOIN_FRAMES) {
        std::tie(key, layered) = Assign(list, true);
        if (key != _layerKey) _sinceJoin = 0;
    }
    // With nothing stable (a shaking camera) the old layer is kept for when the view settles.
    _layerUsed = layered > 0;
    const bool resized = width != _width || height != _height;
    const bool recoloured = bg.r != _background.r || bg.g != _background.g || bg.b != _background.b;
    if (_invalid || resized || recoloured) _layerValid = false;
    _layerFull = false;
    _layerDirty.clear();
    if (_layerUsed && (!_layerValid || key != _layerKey)) {
        _membersNext.clear();
        for (size_t i = 0; i < items.size(); ++i)
            if (_inLayer[i]) _membersNext.push_back({items[i].hash, Clip(items[i].bounds, width, height)});
        std::sort(_membersNext.begin(), _membersNext.end());
        if (_layerValid) Difference(_members, _membersNext, _layerDirty);
        // Only the pixels of items that joined or left change; the same items in a new order
        // (or a layer that never held these pixels) are drawn again whole.
        _layerFull = !_layerValid || _layerDirty.empty();
        Merge(_layerDirty);
        _members.swap(_membersNext);
        _layerKey = key;
        _layerValid = true;
    }
    _full = _invalid || resized || recoloured || _layerFull;
    _width = width;
    _height = height;
    _background = bg;
    _invalid = false;

    // Items drawn over the layer, matched with the last frame's by hash.
    _drawnNext.clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (!_inLayer[i]) _drawnNext.push_back({items[i].hash, Clip(items[i].bounds, width, height)});
    std::sort(_drawnNext.begin(), _drawnNext.end());
    _dirty.clear();
    if (!_full) {
        Difference(_drawn, _drawnNext, _dirty);
        _dirty.insert(_dirty.end(), _layerDirty.begin(), _layerDirty.end());
        Merge(_dirty);
        long long area = 0;
        for (const SDL_Rect& r : _dirty) area += Area(r);
        _full = static_cast<double>(area) > FULL_SHARE * static_cast<double>(width) * height;
    }
    _drawn.swap(_drawnNext);
    if (_full) _dirty.assign(1, SDL_Rect{0, 0, width, height});
}

void FrameChanges::Merge(std::vector<SDL_Rect>& rects) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }), rects.end());
    // Overlapping rectangles become their union until none overlap, so no pixel is drawn twice.
    // A pass grows each rectangle over every later one it meets; passes repeat while a union
    // made earlier ones meet again (rarely more than two).
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                if (!Overlaps(rects[i], rects[j])) {
                    ++j;
                    continue;
                }
                SDL_Rect u;
                SDL_UnionRect(&rects[i], &rects[j], &u);
                rects[i] = u;
                rects[j] = rects.back();
                rects.pop_back();
                merged = true;
                j = i + 1;  // the grown rectangle may meet those already passed
            }
    }
}

}  // namespace Engine

#include "engine/render/FrameChanges.h"

#include <algorithm>
#include <tuple>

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

void FrameChanges::Plan(const DrawList& list) {
    const auto& items = list.items();
    _inLayer.assign(items.size(), 0);

    // Stability: how many frames in a row each drawn hash has been seen.
    _seenNext.clear();
    for (const DrawItem& item : items) {
        auto it = _seen.find(item.hash);
        const int frames = it == _seen.end() ? 1 : it->second + 1;
        _seenNext[item.hash] = std::min(frames, 1 << 20);
    }
    _seen.swap(_seenNext);

    // The layer: stable items with nothing changing drawn before them in their place. Items
    // leave it as soon as they change; new ones join only now and then (or when it is drawn
    // anyway), so a field of pucks coming to rest does not redraw it at every frame.
    const SDL_Color bg = list.background();
    auto assign = [&](bool joining) {
        uint64_t key = 0x2545F4914F6CDD1Dull ^ ((uint64_t{bg.r} << 16) | (uint64_t{bg.g} << 8) | bg.b);
        _laterDynamic.clear();
        size_t layered = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const DrawItem& item = items[i];
            bool still = _seen[item.hash] >= STABLE_FRAMES && (joining || _members.count(item.hash));
            for (size_t d = 0; still && d < _laterDynamic.size(); ++d) still = !Overlaps(_laterDynamic[d], item.bounds);
            _inLayer[i] = still;
            if (still) {
                ++layered;
                key = (key ^ item.hash) * 0x100000001B3ull;
            } else {
                _laterDynamic.push_back(item.bounds);
            }
        }
        return std::pair{key, layered};
    };
    if (_invalid) _layerKey = 0;  // the target lost the layer's pixels too
    auto [key, layered] = assign(false);
    const bool left = layered > 0 && key != _layerKey;
    if (left || layered == 0 || ++_sinceJoin >= JOIN_FRAMES) {
        std::tie(key, layered) = assign(true);
        if (key != _layerKey) _sinceJoin = 0;
    }
    // With nothing stable (a shaking camera) the old layer is kept for when the view settles.
    const bool used = layered > 0;
    const bool sizeChanged = list.width() != _width || list.height() != _height;
    const bool bgChanged = bg.r != _background.r || bg.g != _background.g || bg.b != _background.b;
    _layerChanged = used && (key != _layerKey || list.width() != _layerWidth || list.height() != _layerHeight);
    if (_layerChanged) {
        _layerKey = key;
        _members.clear();
        for (size_t i = 0; i < items.size(); ++i)
            if (_inLayer[i]) _members.insert(items[i].hash);
        _layerWidth = list.width();
        _layerHeight = list.height();
    }
    _full = _invalid || sizeChanged || bgChanged || _layerChanged || used != _layerUsed;
    _layerUsed = used;
    _width = list.width();
    _height = list.height();
    _background = bg;
    _invalid = false;

    // Items drawn over the layer, matched with the last frame's by hash.
    _drawnNext.clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (!_inLayer[i]) _drawnNext.push_back({items[i].hash, Clip(items[i].bounds, _width, _height)});
    std::sort(_drawnNext.begin(), _drawnNext.end(), [](const Drawn& a, const Drawn& b) { return a.hash < b.hash; });
    _dirty.clear();
    if (!_full) {
        size_t a = 0, b = 0;
        while (a < _drawn.size() || b < _drawnNext.size()) {
            if (b == _drawnNext.size() || (a < _drawn.size() && _drawn[a].hash < _drawnNext[b].hash)) {
                _dirty.push_back(_drawn[a++].bounds);  // gone, or drawn elsewhere now
            } else if (a == _drawn.size() || _drawnNext[b].hash < _drawn[a].hash) {
                _dirty.push_back(_drawnNext[b++].bounds);  // new
            } else {
                ++a, ++b;
            }
        }
        MergeDirty(_width, _height);
    }
    _drawn.swap(_drawnNext);
    if (_full) _dirty.assign(1, SDL_Rect{0, 0, _width, _height});
}

void FrameChanges::MergeDirty(int width, int height) {
    _dirty.erase(std::remove_if(_dirty.begin(), _dirty.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }), _dirty.end());
    // Overlapping rectangles become their union until none overlap, so no pixel is drawn twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < _dirty.size() && !merged; ++i)
            for (size_t j = i + 1; j < _dirty.size(); ++j) {
                const SDL_Rect a = _dirty[i], b = _dirty[j];
                if (!Overlaps(a, b)) continue;
                SDL_Rect u;
                SDL_UnionRect(&a, &b, &u);
                _dirty[i] = u;
                _dirty[j] = _dirty.back();
                _dirty.pop_back();
                merged = true;
                break;
            }
    }
    long long area = 0;
    for (const SDL_Rect& r : _dirty) area += Area(r);
    if (static_cast<double>(area) > FULL_SHARE * static_cast<double>(width) * height) {
        _full = true;
    }
}

}  // namespace Engine

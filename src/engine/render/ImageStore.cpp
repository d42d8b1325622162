/*
 * Owns surfaces through two maps that must change together: key to id, and id to the entry holding
 * the pixels. Find and Add stamp an entry from a growing counter, and Trim evicts the lowest
 * stamps first. Reading through Pixels, Width or Height does not refresh the stamp.
 */
#include "engine/render/ImageStore.h"

#include <algorithm>
#include <vector>

namespace Engine {

ImageStore::~ImageStore() {
    for (auto& [id, e] : _byId) SDL_FreeSurface(e.surface);
}

ImageId ImageStore::Find(const std::string& key) {
    auto it = _byKey.find(key);
    if (it == _byKey.end()) return 0;
    _byId[it->second].used = ++_clock;
    return it->second;
}

ImageId ImageStore::Add(const std::string& key, SDL_Surface* surface) {
    if (!surface) return 0;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // The source is freed even when conversion fails, because Add owns it from the call on.
        SDL_FreeSurface(surface);
        if (!converted) return 0;
        surface = converted;
    }
    // Replacing a key retires the old id as well, so a holder of that id gets nullptr, not
    // different pixels.
    if (auto old = _byKey.find(key); old != _byKey.end()) {
        _bytes -= static_cast<size_t>(_byId[old->second].surface->pitch) * static_cast<size_t>(_byId[old->second].surface->h);
        SDL_FreeSurface(_byId[old->second].surface);
        _byId.erase(old->second);
    }
    const ImageId id = _next++;
    _byKey[key] = id;
    _byId[id] = {key, surface, ++_clock};
    _bytes += static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    Trim();
    return id;
}

void ImageStore::Trim() {
    if (_bytes <= _budget) return;
    // Drop the older half by last use: rare, and cheaper than keeping an ordered index.
    std::vector<std::pair<uint64_t, ImageId>> byAge;
    byAge.reserve(_byId.size());
    for (auto& [id, e] : _byId) byAge.emplace_back(e.used, id);
    std::sort(byAge.begin(), byAge.end());
    // Going down to half the budget leaves room for further Adds before the next sort.
    for (size_t i = 0; i < byAge.size() && _bytes > _budget / 2; ++i) {
        Entry& e = _byId[byAge[i].second];
        _bytes -= static_cast<size_t>(e.surface->pitch) * static_cast<size_t>(e.surface->h);
        SDL_FreeSurface(e.surface);
        // The key lives inside the entry, so it must be used before the entry is erased.
        _byKey.erase(e.key);
        _byId.erase(byAge[i].second);
    }
}

SDL_Surface* ImageStore::Pixels(ImageId id) const {
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second.surface;
}

int ImageStore::Width(ImageId id) const {
    const SDL_Surface* s = Pixels(id);
    return s ? s->w : 0;
}

int ImageStore::Height(ImageId id) const {
    const SDL_Surface* s = Pixels(id);
    return s ? s->h : 0;
}

}  // namespace Engine

/*
 * Holds surfaces by id in one map, with two more maps leading from a string or a number key to
 * that id. Adding converts the surface, drops what the key held before, stores the new entry and
 * then trims. A counter that rises with each successful find and each store dates the entries, and
 * trimming removes the oldest first. The store owns its surfaces, so a pointer from Pixels lasts
 * only until that image is dropped.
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
    // A key must have its entry in _byId: for a missing one, operator[] would create an entry with
    // a null surface.
    _byId[it->second].used = ++_clock;
    return it->second;
}

ImageId ImageStore::Find(const ImageNumber& key) {
    auto it = _byNumber.find(key);
    if (it == _byNumber.end()) return 0;
    _byId[it->second].used = ++_clock;
    return it->second;
}

SDL_Surface* ImageStore::Argb(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // The original is freed even when the conversion fails, so the caller gives up the surface
    // whatever Add returns.
    SDL_FreeSurface(surface);
    return converted;
}

ImageId ImageStore::Add(const std::string& key, SDL_Surface* surface) {
    surface = Argb(surface);
    if (!surface) return 0;
    if (auto old = _byKey.find(key); old != _byKey.end()) Forget(old->second);
    const ImageId id = Store({key, {}, false, surface, 0});
    _byKey[key] = id;
    Trim();
    return id;
}

ImageId ImageStore::Add(const ImageNumber& key, SDL_Surface* surface) {
    surface = Argb(surface);
    if (!surface) return 0;
    if (auto old = _byNumber.find(key); old != _byNumber.end()) Forget(old->second);
    const ImageId id = Store({{}, key, true, surface, 0});
    _byNumber[key] = id;
    Trim();
    return id;
}

ImageId ImageStore::Store(Entry entry) {
    const ImageId id = _next++;
    entry.used = ++_clock;
    _bytes += static_cast<size_t>(entry.surface->pitch) * static_cast<size_t>(entry.surface->h);
    _byId[id] = std::move(entry);
    return id;
}

void ImageStore::Forget(ImageId id) {
    auto it = _byId.find(id);
    if (it == _byId.end()) return;
    Entry& e = it->second;
    // The same product as in Store, so the total stays exact; it is read before the surface is
    // freed.
    _bytes -= static_cast<size_t>(e.surface->pitch) * static_cast<size_t>(e.surface->h);
    SDL_FreeSurface(e.surface);
    if (e.numbered) _byNumber.erase(e.number);
    else _byKey.erase(e.key);
    _byId.erase(it);
}

void ImageStore::Trim() {
    if (_bytes <= _budget) return;
    // Drop the older half by last use: rare, and cheaper than keeping an ordered index.
    std::vector<std::pair<uint64_t, ImageId>> byAge;
    byAge.reserve(_byId.size());
    for (auto& [id, e] : _byId) byAge.emplace_back(e.used, id);
    std::sort(byAge.begin(), byAge.end());
    // Stops at half the budget: with 48 MiB, passing it trims to 24 MiB or less, so the next few
    // additions need no sorting.
    for (size_t i = 0; i < byAge.size() && _bytes > _budget / 2; ++i) Forget(byAge[i].second);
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

#pragma once
// Pictures that are drawn again and again (text lines, lit discs, PNGs), kept as pixels under
// a key. Each stored image gets an id that is never reused, so a draw list that names an id
// names exactly those pixels, and a target may keep a texture per id. The least recently used
// images go when the store grows past its budget.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "engine/render/DrawList.h"

namespace Engine {

class ImageStore {
public:
    static constexpr size_t DEFAULT_BUDGET_BYTES = 48u << 20;

    explicit ImageStore(size_t budgetBytes = DEFAULT_BUDGET_BYTES) : _budget(budgetBytes) {}
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    // The id stored under `key`, or 0.
    ImageId Find(const std::string& key);
    // Takes `surface` (ARGB8888 or converted to it); 0 when it is null or cannot be converted.
    ImageId Add(const std::string& key, SDL_Surface* surface);
    // The pixels of `id`, or nullptr once it has been dropped.
    SDL_Surface* Pixels(ImageId id) const;
    int Width(ImageId id) const;
    int Height(ImageId id) const;

    size_t count() const { return _byKey.size(); }
    size_t bytes() const { return _bytes; }

private:
    struct Entry {
        std::string key;
        SDL_Surface* surface = nullptr;
        uint64_t used = 0;
    };
    void Trim();

    size_t _budget;
    size_t _bytes = 0;
    uint64_t _clock = 0;
    ImageId _next = 1;
    std::unordered_map<std::string, ImageId> _byKey;
    std::unordered_map<ImageId, Entry> _byId;
};

}  // namespace Engine

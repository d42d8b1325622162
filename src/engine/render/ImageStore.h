#pragma once
// Pictures that are drawn again and again (text lines, lit discs, PNGs), kept as pixels under
// a key. Each stored image gets an id that is never reused, so a draw list that names an id
// names exactly those pixels, and a target may keep a texture per id. The least recently used
// images go when the store grows past its budget. Pictures drawn many times a frame (lit
// discs) are kept under a number instead of a string, so that finding one builds nothing.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "engine/render/DrawList.h"

namespace Engine {

// A key of two words that its maker packs (a kind, a colour, sizes); equal keys, same picture.
struct ImageNumber {
    uint64_t high = 0, low = 0;
    bool operator==(const ImageNumber&) const = default;
};

class ImageStore {
public:
    static constexpr size_t DEFAULT_BUDGET_BYTES = 48u << 20;

    explicit ImageStore(size_t budgetBytes = DEFAULT_BUDGET_BYTES) : _budget(budgetBytes) {}
    ~ImageStore();
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    // The id stored under `key`, or 0.
    ImageId Find(const std::string& key);
    ImageId Find(const ImageNumber& key);
    // Takes `surface` (ARGB8888 or converted to it); 0 when it is null or cannot be converted.
    ImageId Add(const std::string& key, SDL_Surface* surface);
    ImageId Add(const ImageNumber& key, SDL_Surface* surface);
    // The pixels of `id`, or nullptr once it has been dropped.
    SDL_Surface* Pixels(ImageId id) const;
    int Width(ImageId id) const;
    int Height(ImageId id) const;

    size_t count() const { return _byId.size(); }
    size_t bytes() const { return _bytes; }

private:
    struct Entry {
        std::string key;
        ImageNumber number;
        bool numbered = false;  // stored under `number`, not `key`
        SDL_Surface* surface = nullptr;
        uint64_t used = 0;
    };
    struct NumberHash {
        size_t operator()(const ImageNumber& k) const { return std::hash<uint64_t>()(k.high * 0x9E3779B97F4A7C15ull ^ k.low); }
    };
    static SDL_Surface* Argb(SDL_Surface* surface);
    ImageId Store(Entry entry);
    void Forget(ImageId id);
    void Trim();

    size_t _budget;
    size_t _bytes = 0;
    uint64_t _clock = 0;
    ImageId _next = 1;
    std::unordered_map<std::string, ImageId> _byKey;
    std::unordered_map<ImageNumber, ImageId, NumberHash> _byNumber;
    std::unordered_map<ImageId, Entry> _byId;
};

}  // namespace Engine

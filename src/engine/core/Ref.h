#pragma once
// A reference to an object or component that reads as null once its target is removed
// (marked or freed), the way game code expects a destroyed object to look.
//
// Scene objects live on the main thread, so the shared lifetime record is counted with a
// plain integer: reading a Ref is one load, not the two atomic operations of a weak_ptr
// lock (references are read in every contact handler).
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Engine {

// Outlives its target while any Ref to it remains.
struct Lifetime {
    bool removed = false;
    uint32_t holders = 1;
    static Lifetime* Hold(Lifetime* life) {
        if (life) ++life->holders;
        return life;
    }
    static void Release(Lifetime* life) {
        if (life && --life->holders == 0) delete life;
    }
};

// Base of everything a Ref can point at.
class Referable {
public:
    Referable() : _life(new Lifetime) {}
    ~Referable() {
        _life->removed = true;
        Lifetime::Release(_life);
    }
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;

    // Kept here as well as in the shared record: the frame loop asks at every component.
    bool IsRemoved() const { return _removed; }
    Lifetime* Life() const { return _life; }

protected:
    void MarkRemoved() { _removed = _life->removed = true; }

private:
    Lifetime* _life;
    bool _removed = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target), _life(target ? Lifetime::Hold(target->Life()) : nullptr) {}
    Ref(const Ref& other) : _ptr(other._ptr), _life(Lifetime::Hold(other._life)) {}
    Ref(Ref&& other) noexcept : _ptr(other._ptr), _life(other._life) {
        other._ptr = nullptr;
        other._life = nullptr;
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(_ptr, other._ptr);
        std::swap(_life, other._life);
        return *this;
    }
    ~Ref() { Lifetime::Release(_life); }

    T* get() const { return _life && !_life->removed ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

private:
    T* _ptr = nullptr;
    Lifetime* _life = nullptr;
};

}  // namespace Engine

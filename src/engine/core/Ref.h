#pragma once
// A reference to an object or component that reads as null once its target is removed
// (marked or freed), the way game code expects a destroyed object to look.
#include <memory>

namespace Engine {

struct Lifetime {
    bool removed = false;
};

// Base of everything a Ref can point at.
class Referable {
public:
    bool IsRemoved() const { return _life->removed; }
    const std::shared_ptr<Lifetime>& Life() const { return _life; }

protected:
    void MarkRemoved() { _life->removed = true; }

private:
    std::shared_ptr<Lifetime> _life = std::make_shared<Lifetime>();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target) {
        if (target) _life = target->Life();
    }
    T* get() const {
        auto life = _life.lock();
        return life && !life->removed ? _ptr : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { _ptr = nullptr; _life.reset(); }

private:
    T* _ptr = nullptr;
    std::weak_ptr<Lifetime> _life;
};

}  // namespace Engine

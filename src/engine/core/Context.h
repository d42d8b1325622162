#pragma once
// One running game. The context owns its runtime (every scene object), the engine state that
// the static facades read (time, input, preferences, trace, random, log) and, in typed slots,
// whatever the layers above keep per game: event hubs, services, the kit. Destroying it ends
// everything it started: objects first (their OnDestroy still reaches the slots), then the
// slots in the reverse order of their making.
//
// Components reach their context through their object (Component::context()). Code without an
// object (a static helper, a facade) reaches the context current on this thread: the one a
// Context::Scope made current, or the first one made on this thread. Two contexts can live side
// by side; each frame of one runs inside its own scope.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Clocks.h"

namespace Engine {

class Runtime;
struct TraceState;

class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Misuse fails with a message in every build.
    static Context& Current() {
        if (!_current) [[unlikely]] NoCurrentContext();
        return *_current;
    }
    static bool HasCurrent() { return _current != nullptr; }
    static Context* TryCurrent() { return _current; }

    Runtime& runtime() { return *_runtime; }
    // False once the context has ended its runtime, while it ends its slots: a frame system
    // that is a slot has no runtime left to leave then.
    bool hasRuntime() const { return _runtime != nullptr; }
    // Written by the runtime; read through Time.
    Clocks clocks;
    // The trace slot once opened (a raise checks it): read through Trace.
    TraceState* trace = nullptr;

    // The per-game state of type T (default-constructed at first use). Inline to the index
    // lookup: components read their game's state from the physics step.
    template <class T>
    [[gnu::always_inline]] T& Get() {
        const size_t id = SlotIdOf<T>();
        if (id < _slots.size()) [[likely]]
            if (void* object = _slots[id].object) [[likely]]
                return *static_cast<T*>(object);
        return Make<T>(id);
    }
    // Null while nothing made it.
    template <class T>
    T* Find() const {
        const size_t id = SlotIdOf<T>();
        return id < _slots.size() ? static_cast<T*>(_slots[id].object) : nullptr;
    }

    // Makes a context current on this thread for a block; scopes nest. A context must not be
    // destroyed inside a scope that would make it current again at its end.
    class Scope {
    public:
        explicit Scope(Context& context) : _previous(_current) { _current = &context; }
        ~Scope() { _current = _previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Context* _previous;
    };

private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    // Dense ids, one per slot type, drawn once per process: a slot lookup is an index.
    static size_t NextSlotId();
    template <class T>
    static size_t SlotIdOf() {
        static const size_t id = NextSlotId();
        return id;
    }
    template <class T>
    [[gnu::noinline]] T& Make(size_t id) {
        // In its own game whichever is current: a constructor that joins "its" game (a frame
        // system, a slot that reads another) must not join the other one.
        Scope scope(*this);
        T* object = new T();  // first: its constructor may make other slots
        if (id >= _slots.size()) _slots.resize(id + 1);
        _slots[id] = {object, [](void* p) { delete static_cast<T*>(p); }};
        _made.push_back(id);
        return *object;
    }
    [[noreturn]] static void NoCurrentContext();

    // Defined here, constant-initialized: a read is one thread-local load, not a call.
    static constinit inline thread_local Context* _current = nullptr;

    std::vector<Slot> _slots;
    std::vector<size_t> _made;  // slot ids in the order they were made
    std::unique_ptr<Runtime> _runtime;
};

// The per-game state of type T in the context current on this thread.
template <class T>
T& Shared() {
    return Context::Current().Get<T>();
}

}  // namespace Engine

#include "engine/core/Context.h"

#include <atomic>
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace Engine {


size_t Context::NextSlotId() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Context::NoCurrentContext() {
    throw std::logic_error("no game context on this thread: create an Engine::Context (or make one current "
                           "with Context::Scope) before using objects, time or the scene");
}

Context::Context() {
    if (!_current) _current = this;
    // A second context on this thread is not current by itself, so the scope makes it so while its
    // runtime is built.
    Scope scope(*this);
    _runtime = std::make_unique<Runtime>(*this);
}

Context::~Context() {
    {
        Scope scope(*this);
        // Objects first, while the runtime and every slot (the physics world, the tweens) still
        // answer their OnDisable and OnDestroy; then the runtime, so that no frame system is
        // called again; then the slots, the frame systems among them.
        _runtime->RemoveAllObjects();
        _runtime.reset();
        for (auto it = _made.rbegin(); it != _made.rend(); ++it) {
            Slot& slot = _slots[*it];
            slot.destroy(slot.object);
            slot.object = nullptr;
        }
    }
    if (_current == this) _current = nullptr;
}

}  // namespace Engine

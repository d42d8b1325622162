#pragma once
// The components of one object that contact handlers are delivered to, one list per handler:
// those whose type overrides it, so delivery touches only the components that act. Rebuilt
// when the object's component count changes or a component goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handlers.h"

namespace Engine {

class ContactReceivers {
public:
    // `HandlerBit` is one of HANDLES_TRIGGER_ENTER, HANDLES_TRIGGER_STAY, HANDLES_COLLISION_ENTER.
    template <uint8_t HandlerBit>
    const std::vector<Component*>& Of(const GameObject& object) {
        if (_builtFor != object.components().size()) Rebuild(object);
        return _lists[Slot(HandlerBit)];
    }
    void Invalidate() { _builtFor = SIZE_MAX; }

private:
    static constexpr uint8_t HANDLERS[3] = {HANDLES_TRIGGER_ENTER, HANDLES_TRIGGER_STAY, HANDLES_COLLISION_ENTER};
    static constexpr size_t Slot(uint8_t handlerBit) {
        return handlerBit == HANDLES_TRIGGER_ENTER ? 0 : handlerBit == HANDLES_TRIGGER_STAY ? 1 : 2;
    }
    // Out of line: delivery runs for every contact, a rebuild only when the object changed.
    [[gnu::noinline]] void Rebuild(const GameObject& object) {
        const auto& all = object.components();
        for (size_t slot = 0; slot < 3; ++slot) {
            _lists[slot].clear();
            for (const auto& c : all)
                if (c->Handles(HANDLERS[slot])) _lists[slot].push_back(c.get());
        }
        _builtFor = all.size();
    }
    std::vector<Component*> _lists[3];
    size_t _builtFor = SIZE_MAX;
};

}  // namespace Engine

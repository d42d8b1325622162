#pragma once
// The components of one object that contact handlers are delivered to: those whose type
// overrides a contact handler, with which ones, so delivery touches only the components that
// act. Rebuilt when the object's component count changes or a component goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handlers.h"

namespace Engine {

class ContactReceivers {
public:
    struct Entry {
        Component* component;
        uint8_t handlers;
    };
    const std::vector<Entry>& Of(const GameObject& object) {
        if (_builtFor != object.components().size()) Rebuild(object);
        return _entries;
    }
    void Invalidate() { _builtFor = SIZE_MAX; }

private:
    void Rebuild(const GameObject& object) {
        const auto& all = object.components();
        _entries.clear();
        for (const auto& c : all)
            if (c->Handles(HANDLES_CONTACTS)) _entries.push_back({c.get(), HandlersOf(*c)});
        _builtFor = all.size();
    }
    static uint8_t HandlersOf(const Component& c) {
        uint8_t bits = 0;
        for (uint8_t bit : {HANDLES_TRIGGER_ENTER, HANDLES_TRIGGER_STAY, HANDLES_COLLISION_ENTER})
            if (c.Handles(bit)) bits |= bit;
        return bits;
    }
    std::vector<Entry> _entries;
    size_t _builtFor = SIZE_MAX;
};

}  // namespace Engine

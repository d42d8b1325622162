#include "engine/core/ComponentRegistry.h"

#include "engine/core/GameObject.h"

namespace Engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Describe(Component& c, const char* name, uint8_t handlers, const void* typeKey) {
    c._typeName = name;
    c._handlers = handlers;
    c._typeKey = typeKey;
}

Component* ComponentRegistry::Add(GameObject& object, const std::string& typeName) const {
    const ComponentType* type = Find(typeName);
    if (!type) return nullptr;
    auto c = type->create();
    Component* raw = c.get();
    object.Attach(std::move(c));
    return raw;
}

}  // namespace Engine

/*
 * Resolves type and field names from data to the registered factories and setters, and attaches
 * new components to objects. Current names are tried before old spellings.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/GameObject.h"

namespace Engine {

ComponentRegistry& ComponentRegistry::ProcessWide() {
    // Built on first use, so registrars in other files can run in any order.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Describe(Component& c, const char* name, uint8_t handlers, const void* typeKey) {
    // The pointer is kept, not the text, so the name must outlive the component.
    c._typeName = name;
    c._handlers = handlers;
    c._typeKey = typeKey;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = _types.find(name);
    if (it == _types.end()) {
        auto alias = _typeAliases.find(name);
        if (alias == _typeAliases.end()) return nullptr;
        // An alias is followed once: it must lead to a registered name, not another alias.
        it = _types.find(alias->second);
    }
    return it == _types.end() ? nullptr : &it->second;
}

const ComponentRegistry::FieldSetter* ComponentRegistry::FindField(const ComponentType& type, const std::string& key,
                                                                   std::string& name) const {
    name = key;
    auto f = type.fields.find(key);
    if (f == type.fields.end()) {
        // Field aliases are keyed by the registered type name, even when the type was found
        // through an old spelling.
        auto alias = _fieldAliases.find({type.name, key});
        if (alias == _fieldAliases.end()) return nullptr;
        name = alias->second;
        f = type.fields.find(name);
    }
    return f == type.fields.end() ? nullptr : &f->second;
}

Component* ComponentRegistry::Add(GameObject& object, const std::string& typeName) const {
    const ComponentType* type = Find(typeName);
    if (!type) return nullptr;
    auto c = type->create();
    // Taken before the move, which hands ownership to the object.
    Component* raw = c.get();
    object.Attach(std::move(c));
    return raw;
}

}  // namespace Engine

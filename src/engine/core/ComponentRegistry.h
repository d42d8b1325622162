#pragma once
// Maps the type names used in data to component factories and field setters, so that every
// field a designer sets can be set from a template, a scene or a layout.
//
//   REGISTER_COMPONENT(Puck) {
//       type.Field("value", &Puck::value).Field("explosionRadius", &Puck::explosionRadius);
//   }
//
// Registration runs at static initialization; the library is linked whole so no registrar is
// dropped.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handlers.h"
#include "engine/core/TypeKey.h"

namespace Engine {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, std::function<void(Component&, const nlohmann::json&, FieldContext&)>> fields;
    const char* storedName = nullptr;  // stable pointer for Component::TypeName
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : _type(type) {}
    template <class F>
    TypeBuilder& Field(const char* name, F T::*member) {
        _type.fields[name] = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }
    // Values a new component of this registration starts with, where they differ from the
    // type's own (one type registered under a second name with other defaults).
    TypeBuilder& Defaults(std::function<void(T&)> set) {
        _type.create = [create = std::move(_type.create), set = std::move(set)] {
            std::unique_ptr<Component> c = create();
            set(static_cast<T&>(*c));
            return c;
        };
        return *this;
    }
    // For fields that need more than a plain assignment.
    TypeBuilder& Setter(const char* name, std::function<void(T&, const nlohmann::json&, FieldContext&)> set) {
        _type.fields[name] = [set](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            set(static_cast<T&>(c), j, ctx);
        };
        return *this;
    }

private:
    ComponentType& _type;
};

class ComponentRegistry {
public:
    static ComponentRegistry& ProcessWide();

    template <class T>
    TypeBuilder<T> Register(const std::string& name) {
        ComponentType& type = _types[name];
        type.name = name;
        type.storedName = type.name.c_str();
        const char* stored = type.storedName;
        type.create = [stored]() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            Describe(*c, stored, HandlersOf<T>(), TypeKeyOf<T>());
            return c;
        };
        return TypeBuilder<T>(type);
    }
    // A type by its name in data; an old spelling finds the type it became.
    const ComponentType* Find(const std::string& name) const;
    // The setter for a field key in data (an old spelling resolved) and the field's name, or null.
    using FieldSetter = std::function<void(Component&, const nlohmann::json&, FieldContext&)>;
    const FieldSetter* FindField(const ComponentType& type, const std::string& key, std::string& name) const;

    // Old spellings that stored layouts and templates still use; the game lists all of its
    // own in one table. They are resolved when looked up, so registration order does not matter.
    void AliasType(const std::string& oldName, const std::string& name) { _typeAliases[oldName] = name; }
    void AliasField(const std::string& typeName, const std::string& oldField, const std::string& field) {
        _fieldAliases[{typeName, oldField}] = field;
    }
    const std::map<std::string, ComponentType>& types() const { return _types; }

    // Adds a registered component by type name to an object (code paths that build from data).
    Component* Add(GameObject& object, const std::string& typeName) const;

private:
    static void Describe(Component& c, const char* name, uint8_t handlers, const void* typeKey);
    std::map<std::string, ComponentType> _types;
    std::map<std::string, std::string> _typeAliases;
    std::map<std::pair<std::string, std::string>, std::string> _fieldAliases;  // (type, old field)
};

}  // namespace Engine

#define PUCKMERGE_CONCAT_(a, b) a##b
#define PUCKMERGE_CONCAT(a, b) PUCKMERGE_CONCAT_(a, b)
// Registers `Type` under `Name` (a string); the braces that follow fill in its fields.
#define REGISTER_COMPONENT_AS(Type, Name)                                                             \
    static void PUCKMERGE_CONCAT(RegisterFields_, __LINE__)(::Engine::TypeBuilder<Type> type);      \
    [[maybe_unused]] static const bool PUCKMERGE_CONCAT(registered_, __LINE__) =                      \
        (PUCKMERGE_CONCAT(RegisterFields_, __LINE__)(                                                 \
             ::Engine::ComponentRegistry::ProcessWide().Register<Type>(Name)),                           \
         true);                                                                                       \
    static void PUCKMERGE_CONCAT(RegisterFields_, __LINE__)([[maybe_unused]] ::Engine::TypeBuilder<Type> type)
#define REGISTER_COMPONENT(Type) REGISTER_COMPONENT_AS(Type, #Type)

#pragma once
// A scene object: name, active flag, transform, components. Created and removed only through
// the Runtime, which owns its memory and frees it at the end of a frame.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handlers.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeKey.h"

namespace Engine {

class Context;

class GameObject : public Referable {
public:
    std::string name;

    // The game this object belongs to.
    Context& context() const { return *_context; }
    int layer = 0;  // physics layer, 0..31
    std::string tag;

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }

    // "Root/Child/Leaf": how logs, errors and dumps name an object.
    std::string Path() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    // Whether its components run: active in the hierarchy as last applied (which lags behind
    // while a template is being built) and not removed. One load, for per-step checks.
    bool running() const { return _lastActiveInHierarchy && !IsRemoved(); }
    void SetActive(bool on);

    // Adds a component; Awake and OnEnable run at once when the object is active.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->_handlers = HandlersOf<T>();
        c->_typeKey = TypeKeyOf<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    void Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = As<T>(c.get()); t && !c->IsRemoved()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->IsRemoved())
                if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Kept when a scene loads.
    bool persistent() const { return _persistent; }

    // Called by Transform when the parent changes (activation may change with it).
    void OnParentChanged();

private:
    friend class Runtime;
    explicit GameObject(Context& context) : _context(&context), _transform(this) {}
    Context* _context;
    // A final type matches by its key alone; others may be a base of the component's type.
    template <class T>
    static T* As(Component* c) {
        if (c->_typeKey == TypeKeyOf<T>()) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>) {
            if (c->_typeKey) return nullptr;
        }
        return dynamic_cast<T*>(c);
    }
    void ApplyActivation(bool wasActive);
    void ActivateComponents();
    void DeactivateComponents();

    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _persistent = false;
    bool _lastActiveInHierarchy = false;
    bool _constructing = false;  // components wait for the whole tree before Awake
};

template <class T>
T* Component::GetComponent() const { return _object->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren() const { return _object->GetComponentInChildren<T>(); }

}  // namespace Engine

/*
 * Keeps the components' Awake, enable and OnDisable calls in step with the object's place in the
 * tree. SetActive and OnParentChanged both end in ApplyActivation, which compares the present
 * state with _lastActiveInHierarchy, calls handlers only when the two differ, and then goes down
 * to the children. Nothing is applied while the Runtime is constructing.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace Engine {

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = _transform.parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (!t->gameObject()->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (_activeSelf == on) return;
    bool was = activeInHierarchy();
    _activeSelf = on;
    ApplyActivation(was);
}

void GameObject::OnParentChanged() { ApplyActivation(_lastActiveInHierarchy); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner is set first because the Runtime gets the component on the last line and may reach
    // its object.
    component->_object = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    context().runtime().ComponentAttached(raw);
}

void GameObject::ApplyActivation(bool /*wasActive*/) {
    Runtime& rt = context().runtime();
    if (rt.Constructing()) return;  // EndConstruction activates the whole tree
    bool now = activeInHierarchy() && !IsRemoved();
    // Under an inactive parent, switching a child off and on gives false both times, so no handler
    // runs.
    if (now != _lastActiveInHierarchy) {
        _lastActiveInHierarchy = now;
        if (now) ActivateComponents();
        else DeactivateComponents();
    }
    for (size_t i = 0; i < _transform.children().size(); ++i)
        _transform.children()[i]->gameObject()->ApplyActivation(false);
}

void GameObject::ActivateComponents() {
    Runtime& rt = context().runtime();
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // Checked again at each turn, since a handler just run may have removed a component or
        // deactivated this object.
        if (c->IsRemoved() || !_lastActiveInHierarchy) continue;
        if (!c->_awoken) {
            // Set before the call, so a handler that reactivates the object cannot cause a second
            // Awake.
            c->_awoken = true;
            rt.SafeCall(c, "Awake", [c] { c->Awake(); });
        }
        if (c->_enabled && !c->_enableCalled && _lastActiveInHierarchy) rt.EnableComponent(c);
    }
}

void GameObject::DeactivateComponents() {
    Runtime& rt = context().runtime();
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_enableCalled) {
            // Cleared before the handler, so a nested deactivation does not call OnDisable twice.
            c->_enableCalled = false;
            rt.SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
}

}  // namespace Engine

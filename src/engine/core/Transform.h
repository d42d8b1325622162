#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};

    GameObject* gameObject() const { return _owner; }

    // Inline for the common root object: contact handlers read positions at every step.
    Vector3 position() const { return _parent ? ParentedPosition() : localPosition; }
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return _parent; }
    // Keeps the world pose when `worldPositionStays`, as reparenting in a scene does.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return _children; }
    // Direct child by name, or a path "a/b/c"; skips removed objects.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    GameObject* _owner;
    Vector3 ParentedPosition() const;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
};

}  // namespace Engine

/*
 * Computes world poses by walking up the parent chain and stores only local values, so moving a
 * parent moves its descendants with nothing to update. The setters convert a world value into the
 * parent's space before storing it. SetParent keeps the parent pointer and the parent's child list
 * in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

Vector3 Transform::ParentedPosition() const { return _parent->TransformPoint(localPosition); }

void Transform::SetPosition(Vector3 world) {
    localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return _parent ? (_parent->rotation() * localRotation).Normalized() : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    // Removes the parent's turn first: under a parent turned 90 degrees about Y, a world turn of
    // 120 about Y is stored as 30.
    localRotation = _parent ? (_parent->rotation().Inverse() * world).Normalized() : world;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation * Vector3::Scale(localScale, local) + localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order: the ancestors first, then position, rotation and scale.
// With localPosition.x 1, scale 2 and no rotation, 3 maps to 7 and back as (7 - 1) / 2.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = localRotation.Inverse() * (p - localPosition);
    // Keeps a zero scale from dividing by zero.
    auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1e-9f : v; };
    return {p.x / safe(localScale.x), p.y / safe(localScale.y), p.z / safe(localScale.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before relinking, because these walk the old parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (_parent) std::erase(_parent->_children, this);
    _parent = newParent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::One();
        auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1e-9f : v; };
        localScale = {ws.x / safe(ps.x), ws.y / safe(ps.y), ws.z / safe(ps.z)};
    }
    // Runs after the links and the local pose are final, whether or not the world pose was kept.
    _owner->OnParentChanged();
}

Transform* Transform::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->_owner->IsRemoved() || c->_owner->name != head) continue;
        if (slash == std::string::npos) return c;
        // A failed search below one match goes on to the next sibling of the same name, so "a/b"
        // finds b under a second a.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// Counts the transform itself as its own child.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

}  // namespace Engine

#pragma once
// What a field element needs from the other side of a contact: the puck it belongs to and
// that puck's body. Colliders of objects without a Puck are not pucks and are ignored.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/pucks/Puck.h"

namespace PuckContact {

inline Puck* PuckOf(Engine::GameObject* object) { return object ? object->GetComponent<Puck>() : nullptr; }
inline Puck* PuckOf(Engine::Collider2D& collider) { return PuckOf(collider.gameObject()); }

inline Engine::Rigidbody2D* BodyOf(Engine::GameObject* object) {
    if (!object) return nullptr;
    if (auto* p = object->GetComponent<Puck>(); p && p->_rigidbody) return p->_rigidbody;
    return object->GetComponent<Engine::Rigidbody2D>();
}

}  // namespace PuckContact

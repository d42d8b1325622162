#include "game/field/RotateObstacle.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "game/field/PuckContact.h"

REGISTER_COMPONENT(RotateObstacle) {}

RotateObstacle::Held* RotateObstacle::Hold(Puck& puck) {
    auto it = std::find_if(_held.begin(), _held.end(), [&](const Held& h) { return h.puck.get() == &puck; });
    if (it == _held.end()) {
        const auto* body = PuckContact::BodyOf(puck.gameObject());
        _held.push_back({Engine::Ref<Puck>(&puck), body ? body->linearDrag : 0.0f, true});
        it = std::prev(_held.end());
    }
    it->seen = true;
    puck.transform()->SetParent(transform());
    return &*it;
}

void RotateObstacle::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (Puck* puck = PuckContact::PuckOf(other)) Hold(*puck);
}

void RotateObstacle::OnTriggerStay2D(Engine::Collider2D& other) {
    Puck* puck = PuckContact::PuckOf(other);
    if (!puck) return;
    Hold(*puck);
    if (auto* body = PuckContact::BodyOf(puck->gameObject())) body->SetLinearDrag(HELD_DRAG);
}

void RotateObstacle::FixedUpdate() {
    // Every step that a puck overlaps the area reports it; one without a report means it left.
    std::erase_if(_held, [this](Held& held) {
        if (!held.puck) return true;
        if (held.seen) {
            held.seen = false;
            return false;
        }
        LetGo(held);
        return true;
    });
}

void RotateObstacle::OnDisable() {
    // Switched off, it lets go; removed, its pucks go with it (moving them out of the removed
    // tree would leave them behind).
    if (!gameObject()->IsRemoved())
        for (Held& held : _held)
            if (held.puck && !held.puck->gameObject()->IsRemoved()) LetGo(held);
    _held.clear();
}

void RotateObstacle::LetGo(Held& held) const {
    Puck* puck = held.puck.get();
    // Another part may have taken it meanwhile; then it is that part's to let go.
    if (puck->transform()->parent() != transform()) return;
    puck->transform()->SetParent(nullptr);
    if (auto* body = PuckContact::BodyOf(puck->gameObject())) body->SetLinearDrag(held.drag);
}

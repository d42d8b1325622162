#include "game/level/ClearField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/hubs/LevelEvents.h"
#include "game/hubs/PuckEvents.h"
#include "game/level/FailController.h"
#include "game/pucks/Puck.h"

REGISTER_COMPONENT(ClearField) {
    type.Field("raycastObject", &ClearField::raycastObject).Field("failController", &ClearField::failController);
}

void ClearField::OnEnable() {
    _answers = context().Get<PuckEvents>().OnAddValueToClearField.Connect([this](Puck* puck) { AddValue(puck); });
}

void ClearField::OnDisable() { _answers.Disconnect(); }

void ClearField::StartToClear() {
    // The count is emptied and the sensors go off in one call, so no sensor gets a physics step in
    // between to report again.
    if (failController) failController->ClearAllCheckers();
    if (raycastObject) raycastObject->SetActive(false);
    context().Get<LevelEvents>().OnGetPuckValues.Raise();
    Invoke([this] { Delay(); }, DECIDE_DELAY);
}

std::vector<Engine::Ref<Engine::GameObject>>* ClearField::GroupOf(int value) {
    switch (value) {
        case 2: return &pucks2x;
        case 4: return &pucks4x;
        case 8: return &pucks8x;
        case 16: return &pucks16x;
        case 32: return &pucks32x;
        case 64: return &pucks64x;
        case 128: return &pucks128x;
        case 256: return &pucks256x;
        case 512: return &pucks512x;
        default: return nullptr;  // 1024 and 2048 are never touched
    }
}

void ClearField::AddValue(Puck* puck) {
    if (!puck) return;
    if (auto* group = GroupOf(puck->PuckValue())) group->push_back(puck->gameObject());
}

void ClearField::Delay() { CheckPairs(); }

void ClearField::CheckPairs() {
    // GroupOf has a group for each of the nine values from 2 to 512, so the pointer is never null
    // here.
    for (int value = 2; value <= 512; value *= 2) DestroyCheck(*GroupOf(value));
    Invoke([this] { ReturnFailChecker(); }, SENSORS_OFF_TIME);
}

void ClearField::DestroyCheck(std::vector<Engine::Ref<Engine::GameObject>>& list) {
    // The count gathered decides; a puck that merged away in the 0.1 s since it answered is
    // skipped rather than breaking off the clear (which would leave the sensors off).
    auto puckAt = [&list](size_t i) -> Puck* { return list[i] ? list[i]->GetComponent<Puck>() : nullptr; };
    if (list.size() == 1) {
        if (Puck* p = puckAt(0)) p->DestroyPuck();
    } else if (list.size() >= 2) {
        // A puck shrunk without its partner would have nothing to hold it on the field.
        Puck *a = puckAt(0), *b = puckAt(1);
        if (a && b && a->IsInPlay() && b->IsInPlay() && a->PuckValue() == b->PuckValue()) {
            a->DelaySetColliderSize();
            b->DelaySetColliderSize();
            _pairs.push_back({list[0], list[1], a->PuckValue()});
        }
    }
    list.clear();
}

void ClearField::FixedUpdate() {
    const float step = Engine::Time::fixedDeltaTime();
    std::erase_if(_pairs, [step](Pair& pair) {
        Puck* a = pair.a ? pair.a->GetComponent<Puck>() : nullptr;
        Puck* b = pair.b ? pair.b->GetComponent<Puck>() : nullptr;
        pair.age += step;
        const bool together = a && b && a->IsInPlay() && b->IsInPlay() && a->PuckValue() == pair.value &&
                              b->PuckValue() == pair.value && pair.age < PAIR_TIME_LIMIT;
        if (!together) {
            // The survivor of their merge, or a puck whose partner went another way: solid again,
            // so that the walls hold it, and no stronger pull than after any clear.
            for (Puck* p : {a, b}) {
                if (!p) continue;
                // Its flight was the clear's: it stops where it is.
                if (pair.flying && p->_rigidbody && p->_rigidbody->bodyType == Engine::RigidbodyType2D::Dynamic)
                    p->_rigidbody->SetVelocity({});
                p->EndClearEffects();
            }
            return true;
        }
        if (!a->IsShrunkForClear() || !b->IsShrunkForClear()) return false;
        // Met during a merge lock, their contact began too early to merge and nothing would
        // begin it again: begin it at every step until the lock lets them merge.
        pair.flying = true;
        if (FlyTogether(*a, *b) && a->triggerCollider) a->triggerCollider->RestartContacts();
        return false;
    });
}

bool ClearField::FlyTogether(Puck& a, Puck& b) {
    const Engine::Vector2 pa = a.transform()->position().XY(), pb = b.transform()->position().XY();
    const Engine::Vector2 mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    const float step = Engine::Time::fixedDeltaTime();
    for (auto [puck, from] : {std::pair{&a, pa}, std::pair{&b, pb}}) {
        if (!puck->_rigidbody) continue;
        const Engine::Vector2 to{mid.x - from.x, mid.y - from.y};
        const float distance = std::sqrt(to.x * to.x + to.y * to.y);
        // Never past the meeting point: both arrive in the same step and their areas touch.
        const float speed = std::min(PAIR_SPEED, distance / step);
        puck->_rigidbody->SetVelocity(distance > 0 ? Engine::Vector2{to.x / distance * speed, to.y / distance * speed}
                                                   : Engine::Vector2{});
    }
    return Engine::Vector2::Distance(pa, pb) < MEET_DISTANCE;
}

void ClearField::ReturnFailChecker() {
    if (raycastObject) raycastObject->SetActive(true);
}

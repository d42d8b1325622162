/*
 * Casts one ray per physics step from the object's position, right or up, and turns the result
 * into a hit or clear state. Tell passes that state to the fail events only when it is news, so
 * listeners are not called at every step.
 */
#include "game/level/FailChecker.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "game/hubs/FailEvents.h"

REGISTER_COMPONENT(FailChecker) {
    type.Field("hitLength", &FailChecker::hitLength)
        .Field("checkDistance", &FailChecker::checkDistance)
        .Field("isHorizontalHit", &FailChecker::isHorizontalHit)
        .Field("isCollider", &FailChecker::isCollider);
}

void FailChecker::FixedUpdate() {
    const Engine::Vector2 origin = transform()->position().XY();
    const Engine::Vector2 direction = isHorizontalHit ? Engine::Vector2{1, 0} : Engine::Vector2{0, 1};
    _hit = Engine::Physics2D::Raycast(origin, direction, hitLength);
    // A horizontal ray measures nothing in y: any hit along it counts.
    const float d = !_hit ? 0.0f : isHorizontalHit ? 0.0f : std::fabs(_hit.point.y - origin.y);
    // For a vertical ray hitLength limits what is found and checkDistance what counts: a hit
    // beyond checkDistance is treated like no hit.
    if (_hit && d < checkDistance) {
        isCollider = true;
        Tell(Report::Hit);
    } else if (!_hit || d > checkDistance) {
        isCollider = false;
        Tell(Report::Clear);
    }
    // A hit exactly at checkDistance keeps the previous state and reports nothing.
}

void FailChecker::Tell(Report report) {
    FailEvents& events = context().Get<FailEvents>();
    // A new reportRound makes an unchanged state be reported once more, so listeners that start a
    // round afresh hear from every sensor again.
    if (report == _told && _toldInRound == events.reportRound) return;
    _told = report;
    _toldInRound = events.reportRound;
    if (report == Report::Hit)
        events.OnAddChecker.Raise(gameObject());
    else
        events.OnRemoveChecker.Raise(gameObject());
}

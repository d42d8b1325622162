/*
 * Takes a pyramid down one layer for each merge that lands close enough, and frees the puck on top
 * with the last one. Explosion filters the merges and sets the lock, then MoveDown shows the
 * broken layer's pieces, staggers the jumps of what stands above, sinks the pyramid and schedules
 * the delayed steps. ReleaseTopPuck hands the puck over to the physics world and destroys the
 * pyramid.
 */
#include "game/field/Pyramid.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/field/BreakEffects.h"
#include "game/field/PyramidLayerJump.h"
#include "game/hubs/PuckEvents.h"
#include "game/pucks/Puck.h"

REGISTER_COMPONENT(Pyramid) {
    type.Field("topPuck", &Pyramid::topPuck)
        .Field("puckOnTopTrigger", &Pyramid::puckOnTopTrigger)
        .Field("puckOnTopCollider", &Pyramid::puckOnTopCollider)
        .Field("destroyRange", &Pyramid::destroyRange)
        .Field("layers", &Pyramid::layers)
        .Field("layersParts", &Pyramid::layersParts)
        .Field("index", &Pyramid::index)
        .Field("timeBetweenLayersJump", &Pyramid::timeBetweenLayersJump)
        .Field("isLock", &Pyramid::isLock);
}

void Pyramid::OnEnable() {
    _merges = context().Get<PuckEvents>().OnDestruction.Connect([this](Engine::Vector2 pos, float range) { Explosion(pos, range); });
}

void Pyramid::OnDisable() { _merges.Disconnect(); }

void Pyramid::Explosion(Engine::Vector2 pos, float) {
    // The merging puck's own range is ignored: only `destroyRange` counts, and a merge at exactly
    // that distance does nothing. Merges that arrive while the lock is set are dropped, not
    // queued.
    if (isLock || Engine::Vector2::Distance(transform()->position().XY(), pos) >= destroyRange) return;
    isLock = true;
    MoveDown();
}

static PyramidLayerJump* JumpOf(Engine::GameObject* o) {
    return o ? o->GetComponentInChildren<PyramidLayerJump>() : nullptr;
}

void Pyramid::MoveDown() {
    // The reduced range applies from the next merge on, as the current one has already passed the
    // test in Explosion.
    destroyRange -= RANGE_STEP;
    const int count = static_cast<int>(layers.size());
    if (index >= 0 && index < static_cast<int>(layersParts.size())) {
        BreakEffects::ShowDetached(layersParts[static_cast<size_t>(index)].get());
        // Delays build up from the bottom. With three layers, index 0 and a starting delay t,
        // layer 1 waits t, layer 2 waits t + JUMP_SPACING and the top puck t + 2 * JUMP_SPACING.
        for (int j = index + 1; j < count; ++j) {
            if (auto* jump = JumpOf(layers[static_cast<size_t>(j)].get())) jump->SetDelayForJump(timeBetweenLayersJump);
            timeBetweenLayersJump += JUMP_SPACING;
        }
        if (index < count - 1)
            if (auto* jump = JumpOf(topPuck.get())) jump->SetDelayForJump(timeBetweenLayersJump);
        // The configured starting delay therefore serves only the first step that gets here; in
        // later ones the lowest remaining layer jumps with a delay of 0.
        timeBetweenLayersJump = 0;
        Invoke([this] { DelayDisabledLock(); }, LOCK_TIME);
    }
    Engine::Tweens::MoveZ(transform(), transform()->position().z + SINK_DEPTH, SINK_TIME);
    // With three layers this holds at index 2. A pyramid without layers has a count of 0, so index
    // 0 releases the puck at the first merge.
    if (index >= count - 1) ReleaseTopPuck();
    // The index step is delayed, so the lines below still destroy the layer this merge broke.
    Invoke([this] { IncrementIndexDelay(); }, INDEX_DELAY);
    if (index >= 0 && index < count)
        if (Engine::GameObject* layer = layers[static_cast<size_t>(index)].get()) Engine::Destroy(layer);
}

void Pyramid::ReleaseTopPuck() {
    // No hub event marks the release; playtests read it from the trace.
    if (Engine::Trace::Enabled()) Engine::Trace::Record("field", "Pyramid.ReleaseTopPuck", "[" + Engine::Trace::Quote(gameObject()->name) + "]");
    // The top puck can be gone before its release (a field clear removes a lone value), and its
    // colliders with it: they are only touched while it is there.
    if (Engine::GameObject* top = topPuck.get()) {
        if (puckOnTopTrigger) puckOnTopTrigger->SetEnabled(true);
        if (puckOnTopCollider) puckOnTopCollider->SetEnabled(true);
        // The puck must leave the pyramid's hierarchy before the pyramid is destroyed at the end,
        // or it would go with it.
        top->transform()->SetParent(nullptr);
        if (auto* body = top->GetComponent<Engine::Rigidbody2D>()) body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
        Engine::Tweens::MoveZ(top->transform(), RELEASED_PUCK_Z, RELEASE_TIME);
        if (auto* jump = JumpOf(top)) Engine::Tweens::LocalMoveZ(jump->transform(), PyramidLayerJump::LEAVE_Z, PyramidLayerJump::LEAVE_TIME);
        if (auto* puck = top->GetComponent<Puck>()) puck->ApproveSendPuckValues();
    }
    Engine::Destroy(gameObject());
}

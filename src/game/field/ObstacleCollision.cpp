/*
 * Answers a collision with two chained scale tweens: one grows the object, and its completion
 * starts the one that shrinks it.
 */
#include "game/field/ObstacleCollision.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

REGISTER_COMPONENT(ObstacleCollision) {
    type.Field("duration", &ObstacleCollision::duration).Field("sizePumpMultiply", &ObstacleCollision::sizePumpMultiply);
}

void ObstacleCollision::Start() { _scale = transform()->localScale; }

void ObstacleCollision::OnCollisionEnter2D(const Engine::Collision2D&) { GrowScale(); }

void ObstacleCollision::GrowScale() {
    // The goal comes from the scale stored at start, so a hit during a pulse still aims at 1.2
    // times rest, not 1.44.
    Engine::Tweens::Scale(transform(), _scale * sizePumpMultiply, duration).SetLink(this).OnComplete([this] { ReturnSize(); });
}

void ObstacleCollision::ReturnSize() { Engine::Tweens::Scale(transform(), _scale, duration); }

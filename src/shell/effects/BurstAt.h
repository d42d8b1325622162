#pragma once
// A one-off particle burst made on the spot: an object `name` at `at` with one emitter playing
// once, removed after `removeAfter` seconds of game time.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleEmitter.h"

struct BurstLook {
    Engine::ParticleStyle style = Engine::ParticleStyle::Burst;
    Engine::Color color{1, 1, 1, 1}, secondaryColor{1, 1, 1, 1};
    int count = 24;
    float speed = 4, size = 0.18f, lifetime = 0.6f;
};

Engine::ParticleEmitter* BurstAt(const char* name, Engine::Vector3 at, const BurstLook& look, float removeAfter);

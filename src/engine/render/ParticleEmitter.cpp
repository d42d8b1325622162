/*
 * Emits, moves and expires the particles of one effect. Play reseeds the generator, restarts the
 * clock and wakes the updates; burst styles emit their particles there at once, while the others
 * emit a steady flow from Update. Each update emits first, then moves and ages the whole list, new
 * particles included, and removes the expired ones. Once emission has ended and the list is empty
 * the component puts its updates to sleep, and Play is what wakes them again.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// Draws each play's seed, per game: the same game plays the same particles, whatever ran
// before it in the process.
struct PlaySeeds {
    uint64_t serial = 0x9E3779B97F4A7C15ull;
};

bool IsBurstStyle(ParticleStyle s) {
    return s == ParticleStyle::Sparks || s == ParticleStyle::Wave || s == ParticleStyle::Burst ||
           s == ParticleStyle::Confetti;
}

Color Mix(Color a, Color b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t), Mathf::Lerp(a.a, b.a, t)};
}

}  // namespace

// A xorshift step, whose state must not be zero or it would stay zero. The top 24 bits divided by
// 2^24 fit a float exactly, so the result is at least 0 and below 1.
float ParticleEmitter::Next01() {
    _seed ^= _seed << 13;
    _seed ^= _seed >> 7;
    _seed ^= _seed << 17;
    return static_cast<float>(_seed >> 40) / static_cast<float>(1u << 24);
}

void ParticleEmitter::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Play() {
    uint64_t& serial = context().Get<PlaySeeds>().serial;
    // Steps a serial shared by the emitters of this context, so a play's pattern depends on how
    // many plays came before it. Setting the lowest bit keeps the seed from being zero, which
    // Next01 needs.
    serial = serial * 6364136223846793005ull + 1442695040888963407ull;
    _seed = serial | 1;
    _elapsed = 0;
    _emitCarry = 0;
    _emitting = true;
    WakeUpdates();
    if (IsBurstStyle(style)) Emit(style == ParticleStyle::Wave ? 1 : count);
}

void ParticleEmitter::Stop(bool clear) {
    _emitting = false;
    if (clear) _particles.clear();
}

void ParticleEmitter::Clear() { _particles.clear(); }

// Appends n particles around the object, or around the origin when there is no object. The order
// and number of Next01 calls fix the pattern, so an added or moved call changes what every later
// particle of the play looks like.
void ParticleEmitter::Emit(int n) {
    const Vector3 origin = gameObject() ? transform()->position() : Vector3{};
    const float scale = gameObject() ? std::fabs(transform()->lossyScale().x) : 1.0f;
    for (int i = 0; i < n; ++i) {
        const float a = Next01() * 2 * PI;
        const Vector3 dir{std::cos(a), std::sin(a), 0};
        Particle p{};
        p.position = origin + dir * (radius * scale * Next01());
        p.age = 0;
        // Between 60% and 100% of the lifetime: with 0.6 s, from 0.36 s to 0.6 s, so a burst thins
        // out instead of vanishing in one frame.
        p.life = lifetime * (0.6f + 0.4f * Next01());
        p.size = size * (0.6f + 0.8f * Next01());
        p.color = Mix(color, secondaryColor, Next01() * 0.5f);
        switch (style) {
            case ParticleStyle::Sparks: p.velocity = dir * (speed * (0.6f + 0.8f * Next01())); break;
            // A wave is one ring, so the random life, size and colour set above are replaced by
            // the exact settings.
            case ParticleStyle::Wave: p.velocity = {}; p.size = size; p.life = lifetime; p.color = color; break;
            case ParticleStyle::Burst: p.velocity = dir * (speed * (0.3f + 0.7f * Next01())); break;
            case ParticleStyle::Combo:
                p.position = origin + dir * std::max(radius * scale, 0.3f);
                // The outward direction turned by a quarter, so the particle starts off along the
                // circle and not away from it.
                p.velocity = Vector3{-dir.y, dir.x, 0} * speed * 0.5f;
                break;
            case ParticleStyle::FireTrail:
                p.velocity = dir * (speed * 0.15f * Next01());
                p.color = Mix(color, secondaryColor, Next01());
                break;
            case ParticleStyle::Confetti:
                // The upward speed runs from 0.4 to 1.4 times `speed`, so each flake rises before
                // the fall in Update pulls it down.
                p.velocity = Vector3{dir.x * speed * 0.6f, std::fabs(dir.y) * speed + speed * 0.4f, 0};
                p.color = Next01() < 0.5f ? color : secondaryColor;
                break;
        }
        _particles.push_back(p);
    }
}

void ParticleEmitter::Update() {
    const float dt = Time::deltaTime();
    if (_emitting) {
        _elapsed += dt;
        if (IsBurstStyle(style)) {
            // A burst that does not loop still counts as playing until its duration has passed,
            // though its particles all came at the start.
            if (_elapsed >= duration) {
                if (loop) { _elapsed = 0; Emit(style == ParticleStyle::Wave ? 1 : count); }
                else _emitting = false;
            }
        } else {
            // The fraction of a particle left over is carried to the next frame. With a count of
            // 24 over 0.6 s the rate is 40 a second, or about 0.67 a frame at 60 frames a second;
            // without the carry each frame would round down to none.
            const float rate = static_cast<float>(count) / std::max(duration, 0.01f);
            _emitCarry += rate * dt;
            const int n = static_cast<int>(_emitCarry);
            _emitCarry -= static_cast<float>(n);
            Emit(n);
            if (!loop && _elapsed >= duration) _emitting = false;
        }
    }
    if (_particles.empty()) {
        // Nothing to do until the next Play, the only way particles come.
        if (!_emitting) SleepUpdates();
        return;
    }
    // What each style does to a particle over this frame, worked out once for all of them.
    float keep = 1, fall = 0, shrink = 0;
    // The lower bound of 0 matters in long frames: for Burst 1 - 3 * dt turns negative past a
    // third of a second, which would send the blobs backwards.
    switch (style) {
        case ParticleStyle::Burst: keep = std::max(0.0f, 1 - 3 * dt); break;
        case ParticleStyle::Sparks: keep = std::max(0.0f, 1 - 1.5f * dt); break;
        case ParticleStyle::Confetti: fall = 9 * dt; break;
        case ParticleStyle::FireTrail: shrink = size * dt / std::max(lifetime, 0.01f); break;
        default: break;
    }
    bool anyExpired = false;
    for (auto& p : _particles) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.velocity = p.velocity * keep;
        p.velocity.y -= fall;
        if (shrink > 0) p.size = std::max(0.0f, p.size - shrink);
        anyExpired |= p.age >= p.life;
    }
    if (anyExpired) std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
}

REGISTER_COMPONENT(ParticleEmitter) {
    // Listed in the order of ParticleStyle's values, 0 to 5.
    static const char* const styles[] = {"sparks", "wave", "burst", "combo", "fire_trail", "confetti"};
    type.Setter("style", [](ParticleEmitter& e, const nlohmann::json& j, FieldContext&) {
            e.style = ReadEnumName<ParticleStyle>(j, styles);
        })
        .Field("color", &ParticleEmitter::color)
        .Field("secondaryColor", &ParticleEmitter::secondaryColor)
        .Field("count", &ParticleEmitter::count)
        .Field("duration", &ParticleEmitter::duration)
        .Field("lifetime", &ParticleEmitter::lifetime)
        .Field("speed", &ParticleEmitter::speed)
        .Field("size", &ParticleEmitter::size)
        .Field("loop", &ParticleEmitter::loop)
        .Field("playOnAwake", &ParticleEmitter::playOnAwake)
        .Field("radius", &ParticleEmitter::radius);
}

}  // namespace Engine

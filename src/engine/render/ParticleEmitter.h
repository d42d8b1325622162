#pragma once
// A particle effect. Particles are simulated in the frame update (game time, so effects slow
// down under slow motion like the rest of the field) and drawn by the renderer. Their random
// pattern comes from the emitter's own generator, so effects never change the game's draws.
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

enum class ParticleStyle {
    Sparks = 0,     // fast streaks outward
    Wave = 1,       // one expanding ring
    Burst = 2,      // round blobs outward, slowing
    Combo = 3,      // a glow orbiting the object
    FireTrail = 4,  // embers left behind a moving object
    Confetti = 5,   // win particles: falling coloured flakes
};

class ParticleEmitter : public Component {
public:
    ParticleStyle style = ParticleStyle::Burst;
    Color color{1, 0.8f, 0.3f, 1};
    Color secondaryColor{1, 1, 1, 1};
    int count = 24;            // particles per play (per second when looping)
    float duration = 0.6f;     // emission time of one play
    float lifetime = 0.6f;     // seconds a particle lives
    float speed = 4;           // world units per second
    float size = 0.18f;        // world units
    bool loop = false;
    bool playOnAwake = true;
    float radius = 0;          // emission radius around the object

    void Play();
    void Stop(bool clear = false);  // stops emitting; live particles fade out unless `clear`
    void Clear();
    bool isPlaying() const { return _emitting; }
    bool IsAlive() const { return _emitting || !_particles.empty(); }

    struct Particle {
        Vector3 position, velocity;
        float age, life, size;
        Color color;
    };
    const std::vector<Particle>& particles() const { return _particles; }

    void OnEnable() override;
    void Update() override;

private:
    void Emit(int n);
    float Next01();

    std::vector<Particle> _particles;
    float _elapsed = 0, _emitCarry = 0;
    bool _emitting = false;
    uint64_t _seed = 0;
};

}  // namespace Engine

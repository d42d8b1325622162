// The game's sounds, registered with the engine's synthesizer by the names the sound manager
// and the data use.
#include <cmath>

#include "engine/audio/ClipSynth.h"

namespace {

using namespace Engine::ClipSynth;

float Up(int note) { return std::pow(2.0f, static_cast<float>(note) / 12); }

// A merge chime: two partials, brighter and longer for bigger combos.
std::vector<int16_t> Chime(float base, int notes) {
    Buffer b(0.22f + 0.09f * static_cast<float>(notes));
    for (int i = 0; i < notes; ++i) {
        const float f = base * std::pow(1.26f, static_cast<float>(i));
        Tone(b, 0.07f * static_cast<float>(i), 0.3f, f, f, 0.5f, 14);
        Tone(b, 0.07f * static_cast<float>(i), 0.2f, f * 2, f * 2, 0.18f, 22);
    }
    Noise(b, 0, 0.03f, 0.25f, 120, 0.5f);
    return ToPcm(b);
}

std::vector<int16_t> Launch(int) {
    Buffer b(0.25f);
    Noise(b, 0, 0.25f, 0.5f, 14, 0.08f);
    Tone(b, 0, 0.2f, 320, 140, 0.45f, 16);
    return ToPcm(b);
}

std::vector<int16_t> Win(int) {
    Buffer b(1.1f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) Tone(b, 0.12f * static_cast<float>(i), 0.6f, notes[i], notes[i], 0.4f, 5, i == 3);
    return ToPcm(b);
}

// A big value: a quick glittering run above the merge's chime.
std::vector<int16_t> Sparkle(int note) {
    Buffer b(0.6f);
    for (int i = 0; i < 6; ++i) {
        const float f = 1318.5f * Up(note) * std::pow(1.122f, static_cast<float>(i));
        Tone(b, 0.05f * static_cast<float>(i), 0.3f, f, f, 0.22f, 11);
    }
    return ToPcm(b);
}

// The win's moment: a bright chord swelling over a soft burst of noise.
std::vector<int16_t> Celebration(int) {
    Buffer b(1.4f);
    Noise(b, 0, 0.5f, 0.35f, 7, 0.25f);
    const float chord[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
    for (int i = 0; i < 5; ++i) Tone(b, 0.03f * static_cast<float>(i), 1.3f, chord[i], chord[i] * 1.003f, 0.3f, 2.6f);
    return ToPcm(b);
}

std::vector<int16_t> Collision(int) {
    Buffer b(0.08f);
    Noise(b, 0, 0.08f, 0.6f, 60, 0.35f);
    Tone(b, 0, 0.06f, 210, 180, 0.35f, 60);
    return ToPcm(b);
}

[[maybe_unused]] const bool registered = [] {
    Register("launch", Launch);
    Register("win", Win);
    Register("merge", [](int note) { return Chime(660 * Up(note), 1); });
    Register("merge2x", [](int note) { return Chime(660 * Up(note), 2); });
    Register("merge3x", [](int note) { return Chime(660 * Up(note), 3); });
    Register("collision", Collision);
    Register("sparkle", Sparkle);
    Register("celebration", Celebration);
    return true;
}();

}  // namespace

#pragma once
// Sounds made from a few oscillators and envelopes: 16-bit mono PCM at SAMPLE_RATE. The engine
// holds no sounds of its own: the game registers its clips by name at static initialization
// (game/content), each a recipe built from the pieces below. Unknown names give an empty clip.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::ClipSynth {

constexpr int SAMPLE_RATE = 44100;

// Samples being mixed, -1..1 before ToPcm.
struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f) {}
};

// Adds a tone gliding from f0 to f1 (Hz), with a fast attack and an exponential decay.
void Tone(Buffer& b, float start, float length, float f0, float f1, float gain, float decay, bool square = false);
// Adds a filtered noise burst: clicks and whooshes (`smooth` 0..1, lower is duller).
void Noise(Buffer& b, float start, float length, float gain, float decay, float smooth);
// The buffer normalised below clipping, with a short fade at the end against a click.
std::vector<int16_t> ToPcm(const Buffer& b);

// `note` raises the clip's pitch by that many semitones (a merge plays higher for a higher value).
using Recipe = std::vector<int16_t> (*)(int note);
// Adds or replaces the clip `name`; meant for static initialization, read only afterwards.
void Register(const std::string& name, Recipe recipe);

std::vector<int16_t> Synthesize(const std::string& name, int note = 0);
// Names Synthesize knows, in the order they were registered.
const std::vector<std::string>& KnownClips();

}  // namespace Engine::ClipSynth

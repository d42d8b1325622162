#pragma once
// The game's sounds, made from a few oscillators and envelopes: 16-bit mono PCM at
// SAMPLE_RATE. Unknown names give an empty clip.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::ClipSynth {

constexpr int SAMPLE_RATE = 44100;

// `note` raises the clip's pitch by that many semitones (a merge plays higher for a higher value).
std::vector<int16_t> Synthesize(const std::string& name, int note = 0);
// Names Synthesize knows.
const std::vector<std::string>& KnownClips();

}  // namespace Engine::ClipSynth

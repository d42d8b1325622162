#pragma once
// The game's sounds, made from a few oscillators and envelopes: 16-bit mono PCM at
// SAMPLE_RATE. Unknown names give an empty clip.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::ClipSynth {

constexpr int SAMPLE_RATE = 44100;

std::vector<int16_t> Synthesize(const std::string& name);
// Names Synthesize knows.
const std::vector<std::string>& KnownClips();

}  // namespace Engine::ClipSynth

/*
 * Builds sound clips from simple waveforms and keeps the recipes that make them by name. Tone and
 * Noise add into a shared float buffer, so sounds can overlap, and ToPcm turns the finished sum
 * into 16-bit samples. Register fills the lists that Synthesize and KnownClips read.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine::ClipSynth {
namespace {

constexpr float TAU = 6.2831853f;

// Made at first use, so registrars in any translation unit may fill them.
std::vector<std::pair<std::string, Recipe>>& Recipes() {
    static std::vector<std::pair<std::string, Recipe>> recipes;
    return recipes;
}

std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void Tone(Buffer& b, float start, float length, float f0, float f1, float gain, float decay, bool square) {
    float phase = 0;
    const size_t from = static_cast<size_t>(start * SAMPLE_RATE);
    const size_t n = static_cast<size_t>(length * SAMPLE_RATE);
    // Samples past the buffer's end are dropped, so a tone may run beyond it.
    for (size_t k = 0; k < n && from + k < b.s.size(); ++k) {
        const float t = static_cast<float>(k) / SAMPLE_RATE;
        const float f = f0 + (f1 - f0) * (t / length);
        // Phase is summed per sample because f changes; sin(TAU * f * t) would glide at the wrong
        // pitch.
        phase += TAU * f / SAMPLE_RATE;
        float v = std::sin(phase);
        if (square) v = v > 0 ? 0.6f : -0.6f;
        // The gain rises over 4 ms, about 176 samples, so the start does not click.
        const float env = std::min(1.0f, t / 0.004f) * std::exp(-t * decay);
        b.s[from + k] += v * env * gain;
    }
}

void Noise(Buffer& b, float start, float length, float gain, float decay, float smooth) {
    // The fixed seed repeats the same noise on each call; it must not be zero, where xorshift
    // stays stuck.
    uint32_t x = 0x12345678u;
    float lp = 0;
    const size_t from = static_cast<size_t>(start * SAMPLE_RATE);
    const size_t n = static_cast<size_t>(length * SAMPLE_RATE);
    for (size_t k = 0; k < n && from + k < b.s.size(); ++k) {
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        const float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
        lp += (white - lp) * smooth;
        const float t = static_cast<float>(k) / SAMPLE_RATE;
        b.s[from + k] += lp * std::exp(-t * decay) * gain;
    }
}

std::vector<int16_t> ToPcm(const Buffer& b) {
    float peak = 0.0f;
    for (float v : b.s) peak = std::max(peak, std::fabs(v));
    // Only loud mixes are scaled: a peak of 1.8 gives 0.5, a peak of 0.5 is left alone.
    const float norm = peak > 0.9f ? 0.9f / peak : 1.0f;
    std::vector<int16_t> out(b.s.size());
    for (size_t i = 0; i < b.s.size(); ++i) {
        const float tail = std::min(1.0f, static_cast<float>(b.s.size() - i) / 200.0f);
        out[i] = static_cast<int16_t>(std::clamp(b.s[i] * norm * tail, -1.0f, 1.0f) * 32000.0f);
    }
    return out;
}

void Register(const std::string& name, Recipe recipe) {
    for (auto& [known, r] : Recipes()) {
        // A replaced clip keeps its place, and its name is not listed twice.
        if (known == name) { r = recipe; return; }
    }
    Recipes().emplace_back(name, recipe);
    Names().push_back(name);
}

const std::vector<std::string>& KnownClips() { return Names(); }

std::vector<int16_t> Synthesize(const std::string& name, int note) {
    for (const auto& [known, recipe] : Recipes()) {
        if (known == name) return recipe(note);
    }
    return {};
}

}  // namespace Engine::ClipSynth

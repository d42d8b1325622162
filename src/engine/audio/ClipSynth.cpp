#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace Engine::ClipSynth {
namespace {

constexpr float TAU = 6.2831853f;

struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f) {}
    float T(size_t i) const { return static_cast<float>(i) / SAMPLE_RATE; }
};

// A tone gliding from f0 to f1, with a fast attack and an exponential decay.
void Tone(Buffer& b, float start, float length, float f0, float f1, float gain, float decay, bool square = false) {
    float phase = 0;
    const size_t from = static_cast<size_t>(start * SAMPLE_RATE);
    const size_t n = static_cast<size_t>(length * SAMPLE_RATE);
    for (size_t k = 0; k < n && from + k < b.s.size(); ++k) {
        const float t = static_cast<float>(k) / SAMPLE_RATE;
        const float f = f0 + (f1 - f0) * (t / length);
        phase += TAU * f / SAMPLE_RATE;
        float v = std::sin(phase);
        if (square) v = v > 0 ? 0.6f : -0.6f;
        const float env = std::min(1.0f, t / 0.004f) * std::exp(-t * decay);
        b.s[from + k] += v * env * gain;
    }
}

// Filtered noise burst: clicks and whooshes.
void Noise(Buffer& b, float start, float length, float gain, float decay, float smooth) {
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
    const float norm = peak > 0.9f ? 0.9f / peak : 1.0f;
    std::vector<int16_t> out(b.s.size());
    for (size_t i = 0; i < b.s.size(); ++i) {
        // A short fade at the end avoids a click.
        const float tail = std::min(1.0f, static_cast<float>(b.s.size() - i) / 200.0f);
        out[i] = static_cast<int16_t>(std::clamp(b.s[i] * norm * tail, -1.0f, 1.0f) * 32000.0f);
    }
    return out;
}

// A merge chime: two partials, brighter and longer for bigger combos.
Buffer Chime(float base, int notes) {
    Buffer b(0.22f + 0.09f * static_cast<float>(notes));
    for (int i = 0; i < notes; ++i) {
        const float f = base * std::pow(1.26f, static_cast<float>(i));
        Tone(b, 0.07f * static_cast<float>(i), 0.3f, f, f, 0.5f, 14);
        Tone(b, 0.07f * static_cast<float>(i), 0.2f, f * 2, f * 2, 0.18f, 22);
    }
    Noise(b, 0, 0.03f, 0.25f, 120, 0.5f);
    return b;
}

}  // namespace

const std::vector<std::string>& KnownClips() {
    static const std::vector<std::string> names{"launch", "win", "merge", "merge2x", "merge3x", "collision", "sparkle", "celebration"};
    return names;
}

std::vector<int16_t> Synthesize(const std::string& name, int note) {
    const float up = std::pow(2.0f, static_cast<float>(note) / 12);
    if (name == "launch") {
        Buffer b(0.25f);
        Noise(b, 0, 0.25f, 0.5f, 14, 0.08f);
        Tone(b, 0, 0.2f, 320, 140, 0.45f, 16);
        return ToPcm(b);
    }
    if (name == "win") {
        Buffer b(1.1f);
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        for (int i = 0; i < 4; ++i) Tone(b, 0.12f * static_cast<float>(i), 0.6f, notes[i], notes[i], 0.4f, 5, i == 3);
        return ToPcm(b);
    }
    if (name == "merge") return ToPcm(Chime(660 * up, 1));
    if (name == "merge2x") return ToPcm(Chime(660 * up, 2));
    if (name == "merge3x") return ToPcm(Chime(660 * up, 3));
    if (name == "sparkle") {
        // A big value: a quick glittering run above the merge's chime.
        Buffer b(0.6f);
        for (int i = 0; i < 6; ++i) {
            const float f = 1318.5f * up * std::pow(1.122f, static_cast<float>(i));
            Tone(b, 0.05f * static_cast<float>(i), 0.3f, f, f, 0.22f, 11);
        }
        return ToPcm(b);
    }
    if (name == "celebration") {
        // The win's moment: a bright chord swelling over a soft burst of noise.
        Buffer b(1.4f);
        Noise(b, 0, 0.5f, 0.35f, 7, 0.25f);
        const float chord[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
        for (int i = 0; i < 5; ++i) Tone(b, 0.03f * static_cast<float>(i), 1.3f, chord[i], chord[i] * 1.003f, 0.3f, 2.6f);
        return ToPcm(b);
    }
    if (name == "collision") {
        Buffer b(0.08f);
        Noise(b, 0, 0.08f, 0.6f, 60, 0.35f);
        Tone(b, 0, 0.06f, 210, 180, 0.35f, 60);
        return ToPcm(b);
    }
    return {};
}

}  // namespace Engine::ClipSynth

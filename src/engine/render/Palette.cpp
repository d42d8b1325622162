/*
 * Keeps a process-wide table of colours by name, where a later registration replaces an earlier
 * one, and measures how well two colours stand apart.
 */
#include "engine/render/Palette.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Engine::Palette {
namespace {

// Made at first use, so registrars in any translation unit may fill it.
std::map<std::string, Color>& Entries() {
    static std::map<std::string, Color> entries;
    return entries;
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

void Register(const std::string& name, Color color) { Entries()[name] = color; }

bool Find(const std::string& name, Color& out) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return false;
    out = it->second;
    return true;
}

float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    // White on black gives 1.05 / 0.05 = 21 and equal colours give 1; taking max and min makes the
    // order of the arguments irrelevant.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace Engine::Palette

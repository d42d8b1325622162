#include "engine/render/Palette.h"

#include <cmath>
#include <map>

namespace Engine::Palette {
namespace {

constexpr Color Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// Neighbouring values alternate light and dark, so that two values never differ in hue alone.
constexpr Color PUCKS[11] = {
    Hex(0xFFE08A),  // 2    light yellow
    Hex(0xE8772E),  // 4    orange
    Hex(0x2B4C9B),  // 8    dark blue
    Hex(0x8FD3F4),  // 16   light blue
    Hex(0x7A2E9E),  // 32   purple
    Hex(0xF5A3CB),  // 64   light pink
    Hex(0x1F7A6B),  // 128  dark teal
    Hex(0xF2C12E),  // 256  gold
    Hex(0xA3283A),  // 512  deep red
    Hex(0x9BE39B),  // 1024 light green
    Hex(0x1E1E24),  // 2048 near black
};

int IndexOf(int value) {
    int i = 0;
    while (value > 2 && i < 10) { value >>= 1; ++i; }
    return i;
}

const std::map<std::string, Color>& Entries() {
    static const std::map<std::string, Color> entries = [] {
        std::map<std::string, Color> m{
            {"wall", Hex(0x5B6275)},          {"ice", Hex(0xBFE6FF, 0.9f)},
            {"holder", Hex(0xA07850)},        {"pyramid", Hex(0xC9A14A)},
            {"sphere", Hex(0x9AA7B8)},        {"hazard", Hex(0xE0533D)},
            {"area_slow", Hex(0x3A7BD5, 0.28f)}, {"area_push", Hex(0x36B37E, 0.28f)},
            {"area_capture", Hex(0x9B59B6, 0.32f)}, {"bumper", Hex(0xF2994A)},
            {"mover", Hex(0x7C8A99)},         {"floor", Hex(0x23262F)},
            {"aim", Hex(0xFFFFFF, 0.85f)},    {"background", Hex(0x1C1F29)},
            {"panel", Hex(0x2A2F3D, 0.96f)},  {"button", Hex(0x3D8BFD)},
            {"accent", Hex(0xFFC857)},        {"text", Hex(0xFFFFFF)},
            {"danger", Hex(0xE5484D)},        {"fail_line", Hex(0xE5484D, 0.5f)},
        };
        for (int i = 0, v = 2; i < 11; ++i, v *= 2) m["puck" + std::to_string(v)] = PUCKS[i];
        return m;
    }();
    return entries;
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

Color PuckColor(int value) { return PUCKS[IndexOf(value)]; }

Color PuckTextColor(int value) {
    return Luminance(PuckColor(value)) > 0.2f ? Hex(0x1B1B22) : Hex(0xFFFFFF);
}

bool Find(const std::string& name, Color& out) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return false;
    out = it->second;
    return true;
}

float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

}  // namespace Engine::Palette

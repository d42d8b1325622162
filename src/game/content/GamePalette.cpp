#include "game/content/GamePalette.h"

#include <string>

#include "engine/render/Palette.h"

namespace GamePalette {
namespace {

using Engine::Color;

constexpr Color Hex(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

// Chosen by search so that every two values, and every value against the ice, the walls and
// the field, stay at least 12 apart (CIEDE2000) in normal vision and under protan, deutan and
// tritan simulation; neighbours also differ in lightness, and every value carries a number of
// contrast 4.5 or more in dark or white.
constexpr Color PUCKS[12] = {
    Hex(0xF5F202),  // 2    yellow
    Hex(0xE65666),  // 4    coral
    Hex(0x1C4D03),  // 8    dark green
    Hex(0x0C5CFF),  // 16   blue
    Hex(0x3300C2),  // 32   indigo
    Hex(0xB495FF),  // 64   lavender
    Hex(0x367E1F),  // 128  green
    Hex(0xD09D00),  // 256  gold
    Hex(0x2F0059),  // 512  deep purple
    Hex(0x1FFFB2),  // 1024 aqua
    Hex(0x24AF95),  // 2048 teal
    Hex(0xEEFFFF),  // 4096 white: beyond the merge table, so it must not repeat a 2
};

int IndexOf(int value) {
    int i = 0;
    while (value > 2 && i < 11) { value >>= 1; ++i; }
    return i;
}

[[maybe_unused]] const bool registered = [] {
    const std::pair<const char*, Color> entries[] = {
        {"wall", Hex(0x5B6275)},          {"ice", Hex(0xBFE6FF, 0.9f)},
        {"holder", Hex(0xA07850)},        {"pyramid", Hex(0xC9A14A)},
        {"sphere", Hex(0x9AA7B8)},        {"hazard", Hex(0xE0533D)},
        {"area_slow", Hex(0x3A7BD5, 0.28f)}, {"area_push", Hex(0x36B37E, 0.28f)},
        {"area_capture", Hex(0x9B59B6, 0.32f)}, {"bumper", Hex(0xF2994A)},
        {"mover", Hex(0x7C8A99)},         {"floor", Hex(0x23262F)},
        {"aim", Hex(0xFFFFFF, 0.85f)},    {"background", Hex(0x1C1F29)},
        {"panel", Hex(0x2A2F3D, 0.96f)},  {"button", Hex(0x3D8BFD)},
        {"accent", Hex(0xFFC857)},        {"text", Hex(0xFFFFFF)},
        {"danger", Hex(0xE5484D)},        {"fail_line", Hex(0xFF5A5F, 0.9f)},
        {"danger_zone", Hex(0xE5484D, 0.25f)},
    };
    for (const auto& [name, color] : entries) Engine::Palette::Register(name, color);
    for (int i = 0, v = 2; i < 12; ++i, v *= 2) Engine::Palette::Register("puck" + std::to_string(v), PUCKS[i]);
    return true;
}();

}  // namespace

Color PuckColor(int value) { return PUCKS[IndexOf(value)]; }

Color PuckTextColor(int value) {
    const Color dark = Hex(0x1B1B22), white = Hex(0xFFFFFF), puck = PuckColor(value);
    return Engine::Palette::ContrastRatio(dark, puck) >= Engine::Palette::ContrastRatio(white, puck) ? dark : white;
}

}  // namespace GamePalette

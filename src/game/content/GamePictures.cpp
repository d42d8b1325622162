// The game's drawn pictures, registered with the engine's picture book: pucks ("puck:N" with
// its number, "disc:N" leaving the middle to a text widget) and the field's pieces in the
// palette's colours, for the interface and the icon when no PNG stands in for them.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/Palette.h"
#include "engine/render/PictureBook.h"
#include "game/content/GamePalette.h"

namespace {

using Engine::Canvas;
using Engine::Color;
using Engine::Shade;
using Engine::TextRenderer;
using Engine::Tinted;
using Engine::Vector2;

struct Square {
    float s;   // side: the rectangle's shorter one
    Vector2 c; // centre
};

// Centres the largest square that fits the rectangle: 80 by 50 at (0, 0) gives side 50 and centre
// (40, 25), so pictures keep their proportions.
Square SquareIn(float x, float y, float w, float h) { return {std::min(w, h), {x + w / 2, y + h / 2}}; }

// The palette is read at each draw, and `name` has to be one that GamePalette registers.
Color Entry(const char* name, Color tint) {
    Color pal;
    Engine::Palette::Find(name, pal);
    return Tinted(pal, tint);
}

void Puck(Canvas& canvas, TextRenderer& text, const std::string& name, float x, float y, float w, float h, Color tint) {
    const auto [s, c] = SquareIn(x, y, w, h);
    // Skips the five characters of "puck:" or "disc:", so "puck:64" gives 64. Text that is not a
    // number reads as 0 and is raised to 2.
    const int value = std::clamp(std::atoi(name.c_str() + 5), 2, 1 << 20);
    const Color col = Tinted(GamePalette::PuckColor(value), tint);
    canvas.FillCircle(c, s / 2, Shade(col, 0.62f));
    // The face covers all but a thin rim of the darker disc: at side 100 the radii are 50 and 44,
    // which leaves a rim of 6.
    canvas.FillCircle(c, s / 2 * 0.88f, col);
    // Both prefixes share this function, and the first letter decides: only "puck:" draws its
    // number.
    if (name[0] == 'p')
        text.Draw(std::to_string(value), c, s * 0.36f, GamePalette::PuckTextColor(value), Engine::HAlign::Center, false, s * 0.8f);
}

void Ice(Canvas& canvas, TextRenderer&, const std::string&, float x, float y, float w, float h, Color tint) {
    const auto [s, c] = SquareIn(x, y, w, h);
    const Color col = Entry("ice", tint);
    canvas.FillRoundedRect(c.x - s / 2, c.y - s / 2, s, s, s * 0.12f, col);
    // The two strokes meet at the same point, so they read as one bent crack.
    canvas.Line({c.x - s * 0.3f, c.y - s * 0.1f}, {c.x + s * 0.05f, c.y + s * 0.2f}, s * 0.05f, Shade(col, 0.7f));
    canvas.Line({c.x + s * 0.05f, c.y + s * 0.2f}, {c.x + s * 0.3f, c.y - s * 0.25f}, s * 0.05f, Shade(col, 0.7f));
}

void Holder(Canvas& canvas, TextRenderer&, const std::string&, float x, float y, float w, float h, Color tint) {
    const auto [s, c] = SquareIn(x, y, w, h);
    canvas.Ring(c, s / 2, s * 0.16f, Entry("holder", tint));
}

void Pyramid(Canvas& canvas, TextRenderer&, const std::string&, float x, float y, float w, float h, Color tint) {
    const auto [s, c] = SquareIn(x, y, w, h);
    const Color col = Entry("pyramid", tint);
    const Vector2 p[4] = {{c.x - s / 2, c.y - s / 2}, {c.x + s / 2, c.y - s / 2}, {c.x + s / 2, c.y + s / 2}, {c.x - s / 2, c.y + s / 2}};
    const float light[4] = {0.78f, 1.0f, 1.22f, 0.9f};
    // Each face joins one side of the square to the centre, and the modulo closes the last side
    // from corner 3 back to corner 0. The differing shades are what make the flat square look
    // raised.
    for (size_t i = 0; i < 4; ++i) canvas.FillTriangle(p[i], p[(i + 1) % 4], c, Shade(col, light[i]));
}

void Sphere(Canvas& canvas, TextRenderer&, const std::string&, float x, float y, float w, float h, Color tint) {
    const auto [s, c] = SquareIn(x, y, w, h);
    const Color col = Entry("sphere", tint);
    canvas.FillCircle(c, s / 2, Shade(col, 0.7f));
    // The offset circles stay inside the base. At side 100 the face reaches about 8.5 + 39 = 47.5
    // from the centre, within the radius of 50, and the highlight about 21.2 + 15 = 36.2.
    canvas.FillCircle({c.x - s * 0.06f, c.y - s * 0.06f}, s * 0.39f, col);
    canvas.FillCircle({c.x - s * 0.15f, c.y - s * 0.15f}, s * 0.15f, Shade(col, 1.45f));
}

// Registration happens while the program's static objects are set up, so no other code has to call
// into this file. A new prefix served by Puck must also be five characters long.
[[maybe_unused]] const bool registered = [] {
    Engine::PictureBook::Register("puck:", Puck);
    Engine::PictureBook::Register("disc:", Puck);
    Engine::PictureBook::Register("ice", Ice);
    Engine::PictureBook::Register("holder", Holder);
    Engine::PictureBook::Register("pyramid", Pyramid);
    Engine::PictureBook::Register("sphere", Sphere);
    return true;
}();

}  // namespace

#pragma once
// Text drawn in the world at its object's position (the puck's value, the combo text): bold,
// centred, and grows and shrinks with its object. Its size is a font size in points, ten points
// to a world unit before the object's scale: the size a designer sets and steps (a puck's number
// loses 0.075 points per merge) is in the same unit as any text's.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine {

class TextMesh : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    static constexpr float POINTS_PER_UNIT = 10;
    float fontSize = 5;  // points
    bool outline = true;      // a dark halo that keeps the text readable on any colour
    int sortingOrder = 10;    // drawn after shapes at the same depth
    // When set, the text shrinks to fit this world width (discs with four digits).
    float maxWidth = 0;

    void SetText(const std::string& t) { text = t; }
    // Line height in world units before the object's scale.
    float LineHeight() const { return fontSize / POINTS_PER_UNIT; }
};

}  // namespace Engine

#pragma once
// Text drawn in the world at its object's position (the puck's value, the combo text): bold,
// centred, `characterSize` world units tall before the object's scale, so it grows and shrinks
// with its object.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine {

class TextMesh : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float characterSize = 0.5f;
    bool outline = true;      // a dark halo that keeps the text readable on any colour
    int sortingOrder = 10;    // drawn after shapes at the same depth
    // When set, the text shrinks to fit this world width (discs with four digits).
    float maxWidth = 0;

    void SetText(const std::string& t) { text = t; }
};

}  // namespace Engine

#pragma once
// A line (or lines, split at '\n') of UI text in DejaVu Sans Bold.
#include <string>

#include "engine/render/ui/Widget.h"

namespace Engine::UI {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public Widget {
public:
    std::string text;
    float fontSize = 56;  // reference pixels
    TextAlign alignment = TextAlign::Center;
    bool shadow = true;

    void SetText(const std::string& t) { text = t; }
};

}  // namespace Engine::UI

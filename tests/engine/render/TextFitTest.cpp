// Shrinking or breaking a text into its box, measured with a fixed-width stand-in for a font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextFit.h"
#include "engine/render/TextUtf8.h"

namespace {

// Every character half a line height wide.
float Monospace(const std::string& line, float px) { return 0.5f * px * static_cast<float>(Engine::Utf8::Decode(line).size()); }

// Each case starts from size 20, which no expected size exceeds.
TEST(TextFit, KeepsShrinksOrBreaksWhicheverLeavesTheTextLarger) {
    struct Case {
        const char* name;
        std::string text;
        float maxWidth, maxHeight;
        std::vector<std::string> lines;
        float px;
    };
    const Case cases[] = {
        {"fits as written", "Sound", 100, 20, {"Sound"}, 20},
        {"too wide, room for two lines", "Tire en arrière et lâche", 130, 40, {"Tire en arrière", "et lâche"}, 16.8f},
        {"too wide, one line of room", "Tire en arrière et lâche", 120, 20, {"Tire en arrière et lâche"}, 10},
        {"width only: shrinks", "Tire en arrière et lâche", 120, 0, {"Tire en arrière et lâche"}, 10},
        {"one long word shrinks", "Einstellungen", 65, 40, {"Einstellungen"}, 10},
        {"written lines stay", "COMBO\nX2", 100, 40, {"COMBO", "X2"}, 20},
        {"Japanese breaks between phrases, never inside a word",
         "パックがラインに届いています。あと1つ", 100, 40, {"パックがラインに", "届いています。あと1つ"}, 17.6f},
        {"Japanese breaks after a particle, before a katakana word", "フィールドをクリア", 60, 40, {"フィールドを", "クリア"}, 20},
        {"Chinese breaks between any characters", "清除整个场地然后继续游戏", 100, 40, {"清除整个场地然后继续", "游戏"}, 20},
    };
    for (const Case& c : cases) {
        const Engine::FittedText fit = Engine::FitText(c.text, 20, c.maxWidth, c.maxHeight, Monospace);
        EXPECT_EQ(fit.lines, c.lines) << c.name;
        EXPECT_NEAR(fit.px, c.px, 0.01f) << c.name;
        for (const auto& line : fit.lines) EXPECT_LE(Monospace(line, fit.px), c.maxWidth + 0.01f) << c.name;
        // A height of 0 stands for no limit, so there is nothing to check. Otherwise each line
        // counts as one size high: two lines at 20 just fill 40.
        if (c.maxHeight > 0) {
            EXPECT_LE(fit.px * static_cast<float>(fit.lines.size()), c.maxHeight + 0.01f) << c.name;
        }
    }
}

}  // namespace

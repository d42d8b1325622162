// Interface text on screen: long texts in every script stay inside their widget.
#include "RenderFixture.h"
#include "engine/render/ui/Button.h"

#include <algorithm>

namespace RenderTest {
namespace {

class TextDrawTest : public RenderFixture {};

TEST_F(TextDrawTest, ALongTextInAnyScriptStaysInsideItsBox) {
    struct Case {
        const char* text;
        bool breaks;  // has places to break a line
    };
    const Case cases[] = {
        {"Les palets touchent la ligne. Encore un et le niveau est perdu.", true},
        {"Шайбы дошли до линии. Ещё одна — и уровень проигран.", true},
        {"وصلت الأقراص إلى الخط. قرص آخر وتخسر المستوى.", true},
        {"पक रेखा तक पहुँच गए हैं। एक और पहुँचा तो स्तर हार जाएँगे।", true},
        {"パックがラインに届いています。あと1つで失敗です。", true},
        {"Einstellungsmöglichkeiten", false},
    };
    Camera();
    Engine::GameObject* previous = nullptr;
    for (const Case& c : cases) {
        const char* text = c.text;
        if (previous) previous->SetActive(false);
        // 600 x 200 reference pixels: 300 x 100 in the 540 x 960 frame, centred on (270, 480).
        nlohmann::json node = nlohmann::json::parse(R"({"name": "Label", "components": [{"type": "Text", "fontSize": 80,
            "size": [600, 200], "shadow": false, "color": "#FFFFFF"}]})");
        node["components"][0]["text"] = text;
        previous = Build(nlohmann::json::array({node}).dump()).at(0);
        Draw();
        int lit = 0, left = 540, right = 0, top = 960, bottom = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                const Rgb px = Pixel(x, y);
                if (px.r + px.g + px.b < 120) continue;
                ++lit;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            }
        EXPECT_GT(lit, 400) << text;
        EXPECT_GE(left, 120 - 2) << text;
        EXPECT_LE(right, 420 + 2) << text;
        EXPECT_GE(top, 430 - 4) << text;
        EXPECT_LE(bottom, 530 + 4) << text;
        // Broken into lines rather than shrunk to a sliver: the text fills most of the box's height.
        if (c.breaks) {
            EXPECT_GT(bottom - top, 45) << text;
        } else {
            EXPECT_GT(right - left, 280) << text;
        }
    }
}

}  // namespace
}  // namespace RenderTest

namespace RenderTest {
namespace {

class ButtonLabelTest : public RenderFixture {};

// A label longer than its button (the Russian CLEAR) shrinks to stay clear of the rounded ends.
TEST_F(ButtonLabelTest, ALongLabelKeepsClearOfTheButtonsEnds) {
    Camera();
    Build(R"([{"name": "Clear", "components": [{"type": "Button", "label": "ОЧИСТИТЬ ПОЛЕ", "fontSize": 50,
                                                 "size": [280, 120], "color": "#2FB46E"}]}])");
    Draw();
    // The button, 280 × 120 reference pixels, is 140 × 60 here, in the middle of the view.
    const int x0 = 270 - 70, x1 = 270 + 70;
    int left = 540, right = -1;
    for (int y = 480 - 30; y < 480 + 30; ++y)
        for (int x = x0; x < x1; ++x)
            if (const Rgb c = Pixel(x, y); c.r > 200 && c.g > 200 && c.b > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left) << "the label is drawn";
    const float pad = Engine::UI::Button::LabelPadding(140, 60);
    EXPECT_GE(left, x0 + pad - 2);
    EXPECT_LE(right, x1 - pad + 2);
}

}  // namespace
}  // namespace RenderTest

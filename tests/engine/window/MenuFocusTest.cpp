// The menu focus on a modal screen with a slider: up and down move the focus, left and right
// move a focused slider by a step (and the focus elsewhere). Without a screen, a button's
// shortcut clicks it.
#include <SDL.h>

#include <vector>

#include "SdlEvents.h"
#include "engine/window/MenuFocus.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Slider.h"

namespace RenderTest {
namespace {

SDL_Event Key(SDL_Keycode key) { return SdlEvents::KeyDown(key); }
SDL_Event Pad(SDL_GameControllerButton b) { return SdlEvents::PadButtonDown(b); }

// Builds the modal screen that these tests share and hands back its slider.
class MenuFocusTest : public RenderFixture {
protected:
    // A settings-like screen: a slider above a close button.
    Engine::UI::Slider* BuildScreen(const std::string& sliderFields) {
        // The extra fields are pasted straight after the slider's offset array, so the text must
        // be empty or begin with a comma. The offsets of -200 and 200 put the slider above the
        // button, which is why up leads from Close to Volume.
        Build(R"([{"name": "Modal", "components": [{"type": "Screen", "raycastTarget": true}],
                   "children": [{"name": "Volume", "components": [{"type": "Slider", "size": [600, 60], "offset": [0, -200)" +
              std::string("]") + sliderFields + R"(}]},
                                {"name": "Close", "components": [{"type": "Button", "size": [200, 100], "offset": [0, 200]}]}]}])");
        // The slider is looked up beneath the modal, and a missing step gives null, which the
        // caller can assert on.
        auto* modal = runtime->Find("Modal");
        auto* volume = modal ? modal->transform()->Find("Volume") : nullptr;
        return volume ? volume->gameObject()->GetComponent<Engine::UI::Slider>() : nullptr;
    }
};

TEST_F(MenuFocusTest, LeftAndRightMoveAFocusedSlider) {
    struct Case {
        const char* name;
        std::string fields;
        std::vector<SDL_Event> events;  // after the focus went up from the close button
        float value;
    };
    // A step is a tenth of the range: 0.2 for 0 to 2, and 0.1 for 0 to 1, so two presses give 0.2.
    // From 0.95 a step would reach 1.05 and is held at 1. With whole numbers from 0 to 3 a tenth
    // is only 0.3, so the step becomes 1 and two presses give 2.
    const Case cases[] = {
        {"right: a tenth of the range", R"(, "minValue": 0, "maxValue": 2)", {Key(SDLK_RIGHT)}, 0.2f},
        {"D key and pad right", R"(, "maxValue": 1)", {Key(SDLK_d), Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, 0.2f},
        {"left stops at the minimum", R"(, "maxValue": 1, "value": 0.1)", {Key(SDLK_LEFT), Key(SDLK_a), Key(SDLK_LEFT)}, 0},
        {"right stops at the maximum", R"(, "maxValue": 1, "value": 0.95)", {Key(SDLK_RIGHT), Key(SDLK_RIGHT)}, 1},
        {"whole numbers step by one at least", R"(, "maxValue": 3, "wholeNumbers": true)", {Key(SDLK_RIGHT), Key(SDLK_RIGHT)}, 2},
        {"a slider that cannot be used stays", R"(, "maxValue": 1, "interactable": false)", {Key(SDLK_RIGHT)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::UI::Slider* slider = BuildScreen(c.fields);
        ASSERT_NE(slider, nullptr);
        // Created after the screen in each round, so the focus starts on the new screen's last
        // control and not on one from the round before.
        Engine::MenuFocus focus;
        ASSERT_NE(focus.focused(), slider) << "a new screen focuses its last control";
        ASSERT_TRUE(focus.HandleEvent(Key(SDLK_UP)));
        ASSERT_EQ(focus.focused(), slider);
        // The event counts as handled even when the value cannot move, at an end of the range or
        // on a slider that is not interactable.
        for (const SDL_Event& e : c.events) EXPECT_TRUE(focus.HandleEvent(e));
        EXPECT_NEAR(slider->value(), c.value, 1e-5f);
        // A slider that cannot be used still receives the focus from the up key, but the test does
        // not require the focus to stay there after right is pressed.
        if (slider->interactable) {
            EXPECT_EQ(focus.focused(), slider) << "the focus stays on the slider";
        }
        // The old screen has to be gone before the next round builds another one called Modal,
        // because both would be looked up by the same name.
        Engine::Destroy(runtime->Find("Modal"));
        runtime->Frame(1 / 60.f);
    }
}

TEST_F(MenuFocusTest, UpAndDownMoveTheFocusAndLeftAndRightDoOnAButton) {
    Engine::UI::Slider* slider = BuildScreen("");
    Engine::MenuFocus focus;
    Engine::UI::Widget* close = focus.focused();
    ASSERT_NE(close, nullptr);
    focus.HandleEvent(Key(SDLK_RIGHT));  // on the button: to the next control, round to the first
    EXPECT_EQ(focus.focused(), slider);
    focus.HandleEvent(Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    EXPECT_EQ(focus.focused(), close);
    // Right was pressed while the button had the focus, so it moved the focus onto the slider
    // without also stepping its value.
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(MenuFocusTest, WithoutAScreenAButtonsShortcutClicksIt) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool modal;    // a modal screen shows over the button
        bool active;   // the button shows
        // Expected twice: as the answer of HandleEvent and as a count of one click.
        bool clicked;
    };
    const Case cases[] = {
        {"its key", Key(SDLK_c), false, true, true},
        {"its controller button", Pad(SDL_CONTROLLER_BUTTON_Y), false, true, true},
        {"another key aims", Key(SDLK_x), false, true, false},
        {"a held key's repeat", SdlEvents::KeyDown(SDLK_c, true), false, true, false},
        {"the controller's A shoots", Pad(SDL_CONTROLLER_BUTTON_A), false, true, false},
        {"under a modal screen", Key(SDLK_c), true, true, false},
        {"a hidden button", Key(SDLK_c), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = Build(std::string(R"([{"name": "Clear", "active": )") + (c.active ? "true" : "false") +
                                 R"(, "components": [{"type": "Button", "size": [280, 120], "shortcut": "c", "padShortcut": "y"}]}])");
        ASSERT_EQ(built.size(), 1u);
        Engine::GameObject* clear = built[0];
        // Shown before the focus is created, so that the focus meets the modal screen from the
        // start.
        if (c.modal) BuildScreen("");
        int clicks = 0;
        Engine::Connection counted = clear->GetComponent<Engine::UI::Button>()->onClick.Connect([&] { ++clicks; });
        Engine::MenuFocus focus;
        // An event that triggers no shortcut is reported as not handled.
        EXPECT_EQ(focus.HandleEvent(c.event), c.clicked);
        if (!c.active) clear->SetActive(true);  // its update runs: a click queued while hidden would show
        // The click is counted after a frame has run, not straight after the event.
        runtime->Frame(1 / 60.f);
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        counted.Disconnect();
        Engine::Destroy(clear);
        // Only one case builds the modal screen, so it may be absent here. The frame that follows
        // clears the round's objects away before the next button is built.
        if (auto* modal = runtime->Find("Modal")) Engine::Destroy(modal);
        runtime->Frame(1 / 60.f);
    }
}

}  // namespace
}  // namespace RenderTest

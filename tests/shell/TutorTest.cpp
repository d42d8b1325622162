/*
 * Checks the tutorial hand and its text lines: when the hand disappears, how it moves and where
 * everything stands on the screen. Each test builds a small scene from JSON, feeds it pointer,
 * camera or controls state, steps frames and reads back offsets or screen rectangles. UI positions
 * are in reference units with y growing downwards, so the lowest point is the largest y, and
 * camera results in pixels must be scaled before they are compared. Without a waiting puck the
 * hand moves from its own offset; with one it follows the puck.
 */
#include "ShellFixture.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/ui/Picture.h"
#include "engine/render/ui/Text.h"
#include "game/launch/PucksControl.h"
#include "shell/tutorial/ControlsAtHand.h"
#include "shell/tutorial/Tutor.h"

namespace ShellTest {
namespace {

class TutorTest : public ShellFixture {};

TEST_F(TutorTest, TheHandGoesWithTheFirstTouchOnly) {
    Build(R"([{"name": "Tutor", "components": [{"type": "Picture", "sprite": "hand"}, {"type": "Tutor"}]}])");
    Run(0.5);
    ASSERT_NE(runtime->Find("Tutor"), nullptr) << "no touch, no change";
    Engine::Input::PointerMove({1, 2});
    Frame();
    ASSERT_NE(runtime->Find("Tutor"), nullptr) << "moving is not touching";
    Engine::Input::PointerDown({1, 2});
    Frame();
    EXPECT_EQ(runtime->Find("Tutor"), nullptr);
}

TEST_F(TutorTest, AHeldPointerDoesNotCountAsANewTouch) {
    // Pressed a frame before the Tutor exists, so the Tutor only ever meets a pointer that is
    // already down.
    Engine::Input::PointerDown({0, 0});
    Frame();
    Build(R"([{"name": "Tutor", "components": [{"type": "Tutor"}]}])");
    Run(0.2);  // still held
    EXPECT_NE(runtime->Find("Tutor"), nullptr);
}

// The hand shows the gesture: it pulls down from where it rests and comes back, in a loop.
TEST_F(TutorTest, TheHandDragsDownAndBack) {
    Build(R"([{"name": "Tutor", "components": [{"type": "Picture", "sprite": "hand", "offset": [200, -40]},
                                               {"type": "Tutor", "dragDistance": 220, "period": 2.0}]}])");
    auto* hand = runtime->Find("Tutor")->GetComponent<Engine::UI::Picture>();
    // Starts at the resting offset; since y grows downwards, the maximum is the lowest point
    // reached.
    float lowest = -40, restSeen = 0;
    // With a period of 2 s this covers one full loop and a quarter of the next.
    for (int i = 0; i < 150; ++i) {  // 2.5 s of frames
        Frame();
        EXPECT_FLOAT_EQ(hand->offset.x, 200);
        lowest = std::max(lowest, hand->offset.y);
        // The first second is left out, so the rest before the first pull does not count as a
        // return. The exact comparison asks for the resting offset itself, not a value near it.
        if (i > 60 && hand->offset.y == -40) ++restSeen;
    }
    // The resting -40 plus the dragDistance of 220.
    EXPECT_NEAR(lowest, 180, 1) << "pulled the whole distance";
    EXPECT_GT(restSeen, 0) << "and came back to rest";
}


// With a puck waiting, the fingertip starts on it and pulls straight down to just above the
// view's bottom, on a tall and a wide view alike; the hint stands above the puck and its arrow.
TEST_F(TutorTest, TheHandPullsFromTheWaitingPuckAndTheHintStaysClear) {
    // The puck stands off centre at x 1.5, so a hand or hint that merely stayed in the middle
    // would fail.
    Build(R"([{"name": "Camera", "position": [0, 13.55, -30.2], "components": [{"type": "Camera", "fieldOfView": 60}]},
              {"name": "Puck", "position": [1.5, 2.5, 0], "components": [{"type": "PucksControl"}]},
              {"name": "Tutor", "components": [{"type": "Picture", "sprite": "hand", "anchor": [0.5, 0.78],
                                                "offset": [-190, 190], "size": [220, 220]},
                                               {"type": "Tutor", "period": 2.0, "hint": "/Tutor/Hint"}],
               "children": [{"name": "Hint", "components": [{"type": "Text", "text": "Pull back and let go", "fontSize": 46,
                                                             "anchor": [0.5, 0], "offset": [190, -70], "size": [800, 70]}]}]}])");
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{607, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Set before the frame, so that the layout and the camera's projection below use the same
        // view.
        Engine::Camera::SetViewSize(w, h);
        Frame();
        ASSERT_NE(Engine::Camera::main(), nullptr);
        const Engine::Camera& cam = *Engine::Camera::main();
        // Turns pixels into reference units; the factor changes with the view's height, while the
        // UI rectangles are already in these units.
        const float toRef = Engine::UI::REFERENCE_HEIGHT / static_cast<float>(h);
        const Engine::Vector3 puck = cam.WorldToScreenPoint({1.5f, 2.5f, 0});
        const Engine::Vector2 puckRef{puck.x * toRef, puck.y * toRef};
        auto* hand = runtime->Find("Tutor")->GetComponent<Engine::UI::Picture>();
        auto fingertip = [&] {
            const Engine::UI::Rect r = hand->ScreenRect();
            // FINGERTIP is measured from the picture's centre as a share of its shorter side, here
            // 220.
            const float s = std::min(r.w, r.h);
            return Engine::Vector2{r.x + r.w / 2 + Tutor::FINGERTIP.x * s, r.y + r.h / 2 + Tutor::FINGERTIP.y * s};
        };
        float lowest = 0;
        bool startedOnPuck = false;
        // 120 frames are 2 s, exactly one period, so the start and the end of the pull are both
        // seen whatever phase the loop is in.
        for (int i = 0; i < 120; ++i) {
            Frame();
            const Engine::Vector2 tip = fingertip();
            EXPECT_NEAR(tip.x, puckRef.x, 1);
            // Remembers whether any frame had the fingertip within one unit of the puck's centre.
            startedOnPuck |= std::fabs(tip.y - puckRef.y) < 1;
            lowest = std::max(lowest, tip.y);
        }
        EXPECT_TRUE(startedOnPuck);
        // The pull ends a set share of the view's height above the bottom edge, which lies at
        // REFERENCE_HEIGHT.
        EXPECT_NEAR(lowest, Engine::UI::REFERENCE_HEIGHT * (1 - Tutor::END_ABOVE_BOTTOM), 2);
        // The hint: wholly above the puck and above the resting arrow (a unit and a half).
        const Engine::UI::Rect hint = runtime->Find("Tutor")->transform()->Find("Hint")->gameObject()->GetComponent<Engine::UI::Text>()->ScreenRect();
        // Perspective makes the size of a world unit depend on depth, so it is taken at the
        // puck's.
        const float ppu = cam.PixelsPerUnit(puck.z) * toRef;
        // The hint's lower edge must be above the point one and a half units over the puck.
        EXPECT_LT(hint.y + hint.h, puckRef.y - 1.5f * ppu);
        // Centred over the puck, although the scene gives the hint an offset of 190.
        EXPECT_NEAR(hint.x + hint.w / 2, puckRef.x, 1);
    }
}

// The lines naming the keyboard and the controller show while they are at hand, stacked above
// the hint in that order, whichever of them is there; they go when the controller does.
TEST_F(TutorTest, TheControlsAtHandAreNamedAboveTheHint) {
    Build(R"([{"name": "Tutor", "components": [{"type": "Picture", "sprite": "hand"},
                                               {"type": "Tutor", "hint": "/Tutor/Hint", "keysHint": "/Tutor/Keys",
                                                "padHint": "/Tutor/Pad", "lineSpacing": 60}],
               "children": [{"name": "Hint", "components": [{"type": "Text", "text": "Pull", "offset": [100, 300], "size": [800, 70]}]},
                            {"name": "Keys", "active": false, "components": [{"type": "Text", "text": "Keys", "size": [900, 50]}]},
                            {"name": "Pad", "active": false, "components": [{"type": "Text", "text": "Pad", "size": [900, 50]}]}]}])");
    auto* tutor = runtime->Find("Tutor")->transform();
    auto middleY = [&](const char* name) {
        const Engine::UI::Rect r = tutor->Find(name)->gameObject()->GetComponent<Engine::UI::Text>()->ScreenRect();
        return r.y + r.h / 2;
    };
    auto shown = [&](const char* name) { return tutor->Find(name)->gameObject()->activeSelf(); };
    struct Case {
        const char* name;
        bool keyboard, pad;
        float keysAbove, padAbove;  // rows above the hint, 0 hidden
    };
    // The cases run in order on the same Tutor, so they also test the changes between them. In the
    // last one the keyboard line must take back the first row, which the controller line held
    // alone.
    const Case cases[] = {
        {"a pointer only", false, false, 0, 0},
        {"a desktop window", true, false, 1, 0},
        {"a controller plugged in", true, true, 1, 2},
        {"a controller alone", false, true, 0, 1},
        {"the controller unplugged", true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the frame in which the Tutor arranges its lines.
        ControlsAtHand::Current() = {c.keyboard, c.pad};
        Frame();
        EXPECT_EQ(shown("Keys"), c.keysAbove > 0);
        EXPECT_EQ(shown("Pad"), c.padAbove > 0);
        if (c.keysAbove > 0) {
            // 60 is the scene's lineSpacing: with both at hand, Keys stands 60 above the hint and
            // Pad 120.
            EXPECT_NEAR(middleY("Hint") - middleY("Keys"), 60 * c.keysAbove, 0.5f);
        }
        if (c.padAbove > 0) {
            EXPECT_NEAR(middleY("Hint") - middleY("Pad"), 60 * c.padAbove, 0.5f);
        }
    }
}

}  // namespace
}  // namespace ShellTest

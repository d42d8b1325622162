/*
 * Checks the Tutor component, a hint that disappears at the player's first touch and until then
 * moves its picture in a loop. Objects are built from JSON, input is fed through the static
 * Engine::Input, and frames are run to let the component react.
 */
#include "ShellFixture.h"

#include <algorithm>

#include "engine/render/ui/Picture.h"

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
    // Pressed and run for a frame before the Tutor exists, so the press is already old when it
    // first updates.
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
    float lowest = -40, restSeen = 0;
    for (int i = 0; i < 150; ++i) {  // 2.5 s of frames
        Frame();
        EXPECT_FLOAT_EQ(hand->offset.x, 200);
        lowest = std::max(lowest, hand->offset.y);
        // Skipping the first 61 frames, about a second, keeps the starting position from counting
        // as a return. The 2 s period ends near frame 120, within the 150 run.
        if (i > 60 && hand->offset.y == -40) ++restSeen;
    }
    // Rest at -40 plus the drag of 220 gives 180; y grows downwards, so the maximum is the lowest
    // point.
    EXPECT_NEAR(lowest, 180, 1) << "pulled the whole distance";
    EXPECT_GT(restSeen, 0) << "and came back to rest";
}

}  // namespace
}  // namespace ShellTest

#include "ShellFixture.h"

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
    Engine::Input::PointerDown({0, 0});
    Frame();
    Build(R"([{"name": "Tutor", "components": [{"type": "Tutor"}]}])");
    Run(0.2);  // still held
    EXPECT_NE(runtime->Find("Tutor"), nullptr);
}

}  // namespace
}  // namespace ShellTest

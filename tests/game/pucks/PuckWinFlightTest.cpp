#include "PuckFixture.h"

#include "engine/core/ComponentRegistry.h"

using namespace PuckTesting;
using Engine::Vector3;

class PuckWinFlight : public PuckTest {};

TEST_F(PuckWinFlight, ShakesThenFliesToTheCameraWhileTheOthersBlast) {
    Puck* winner = MakePuck("Winner", 64, {0, 5}, {.magnetism = true});
    Puck* other = MakePuck("Other", 2, {1.5f, 5});
    Puck* far = MakePuck("Far", 4, {20, 5});
    Steps(1);
    int toCam = 0;
    float toCamAt = -1;
    Engine::Connection listening = puckEvents.OnPuckToCam.Connect([&] {
        ++toCam;
        toCamAt = Engine::Time::time();
    });
    // The game manager's part: the winner's puck off, then the flight added.
    winner->SetEnabled(false);
    Engine::GameObject* obj = winner->gameObject();
    obj->AddComponent<PuckWinMove>();
    const float t0 = Engine::Time::time();

    Seconds(0.45f);
    EXPECT_EQ(obj->transform()->position(), Vector3(0, 5, 0));  // still before the shake
    Seconds(0.2f);
    EXPECT_NE(obj->transform()->position(), Vector3(0, 5, 0));  // shaking
    EXPECT_EQ(toCam, 0);
    Seconds(0.4f);
    EXPECT_EQ(toCam, 1);
    EXPECT_NEAR(toCamAt - t0, 1.0f, 0.03f);
    EXPECT_FALSE(other->enabled());
    EXPECT_FALSE(far->enabled());
    EXPECT_EQ(obj->GetComponent<Puck>(), nullptr);
    EXPECT_EQ(obj->GetComponent<Engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(obj->GetComponent<PuckMagnetism>(), nullptr);
    Seconds(1.0f);
    const Vector3 end = obj->transform()->position();
    EXPECT_NEAR(end.x, 0, 1e-3f);
    EXPECT_NEAR(end.y, 16.6f, 1e-3f);
    EXPECT_NEAR(end.z, -10, 1e-3f);
    EXPECT_EQ(toCam, 1);
}

TEST_F(PuckWinFlight, TheFlyingPuckLeavesNoColliderOnTheField) {
    Puck* winner = MakePuck("Winner", 64, {0, 5});
    Steps(1);
    winner->SetEnabled(false);
    Engine::GameObject* obj = winner->gameObject();
    obj->AddComponent<PuckWinMove>();
    Seconds(1.1f);  // the flight has begun
    std::vector<Engine::Collider2D*> colliders;
    obj->GetComponents(colliders);
    EXPECT_TRUE(colliders.empty());
    // Neither on its way nor where it ends, in front of the camera at (0, 16.6).
    Seconds(1.0f);
    for (float y : {5.0f, 10.0f, 16.6f}) EXPECT_EQ(Engine::Physics2D::OverlapCircle({0, y}, 0.5f), nullptr) << y;
}

TEST_F(PuckWinFlight, ItsClockStartsInTheFrameAfterTheWinningMergeAddedIt) {
    // The game manager adds the flight from the merge, inside a physics step.
    MakePuck("A", 32, {0, 0});
    MakePuck("B", 32, {1.0f, 0});
    uint64_t addedFrame = 0, toCamFrame = 0;
    Engine::Connections listening;
    listening += puckEvents.OnWinValueCheck.Connect([&](int, Engine::GameObject* puck) {
        puck->GetComponent<Puck>()->SetEnabled(false);
        puck->AddComponent<PuckWinMove>();
        addedFrame = Engine::Time::frameCount();
    });
    listening += puckEvents.OnPuckToCam.Connect([&] { toCamFrame = Engine::Time::frameCount(); });
    for (int i = 0; i < 120 && !toCamFrame; ++i) Steps(1);
    listening.Clear();
    ASSERT_GT(addedFrame, 0u);
    // One frame, then 1 s of 0.02 s frames.
    EXPECT_EQ(toCamFrame - addedFrame, 51u);
}

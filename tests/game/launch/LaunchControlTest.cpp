#include "../pucks/PuckFixture.h"

#include "engine/render/ShapeRenderer.h"
#include "game/level/FailController.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/pucks/ComboParticles.h"

using namespace PuckTesting;
using Engine::Input;
using Engine::Vector2;
using Engine::Vector3;

class LaunchControl : public PuckTest {
protected:
    LaunchControl() {
        LevelManager::ResetClassState();
        puck = MakePuck("Control", 2, {0, 0}, {.shooting = false, .enabled = false});
        Engine::GameObject* obj = puck->gameObject();
        puck->_rigidbody->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        obj->AddComponent<ComboParticles>();
        ring = runtime.CreateObject("AimRing", obj->transform());
        arrow = runtime.CreateObject("Arrow", obj->transform());
        cursor = runtime.CreateObject("Cursor", obj->transform());
        line = runtime.CreateObject("Line", obj->transform())->AddComponent<Engine::ShapeRenderer>();
        line->shape = Engine::ShapeKind::Line;
        control = obj->AddComponent<PucksControl>();
        control->rb = puck->_rigidbody;
        control->aimRing = ring;
        control->arrow = arrow;
        control->cursor = cursor;
        control->lineRenderer = line;
        Steps(1);  // started: the ring's rest position is (0, 0)

        PucksControl::OnCheckToChangeSpawner.Subscribe(this, [this] { Note("check"); });
        PucksControl::OnPuckLaunch.Subscribe(this, [this] { Note("launch"); });
    }
    ~LaunchControl() override {
        PucksControl::OnCheckToChangeSpawner.Unsubscribe(this);
        PucksControl::OnPuckLaunch.Unsubscribe(this);
        LevelManager::ResetClassState();
    }
    void Note(const char* what) {
        order.push_back(std::string(what) + " moves=" + std::to_string(LevelManager::CurrentLevelPlayData().moveCount) +
                        " enabled=" + std::to_string(puck->enabled()) + " shooting=" + std::to_string(puck->IsShooting()));
    }
    // Touch at `down`, drag to `to` over one frame each, release there.
    void Gesture(Vector2 down, Vector2 to) {
        Input::PointerDown(down);
        Steps(1);
        Input::PointerMove(to);
        Steps(1);
        Input::PointerUp(to);
        Steps(1);
    }
    bool Launched() const { return puck->IsShooting(); }

    Puck* puck = nullptr;
    PucksControl* control = nullptr;
    Engine::GameObject *ring = nullptr, *arrow = nullptr, *cursor = nullptr;
    Engine::ShapeRenderer* line = nullptr;
    std::vector<std::string> order;
};

TEST_F(LaunchControl, ReleaseExactlyAtTheMinimumDistanceReturnsTheRing) {
    Gesture({0, 0}, {0, -1.1f});
    EXPECT_FALSE(Launched());
    EXPECT_EQ(ring->transform()->position(), Vector3(0, 0, 0));
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->points[0], line->points[1]);
    EXPECT_FALSE(control->IsDragging());
    EXPECT_EQ(Platform::Haptics::LightCount(), 1);
    EXPECT_EQ(Platform::Haptics::HeavyCount(), 1);
}

TEST_F(LaunchControl, LaunchIsOppositeToThePullAndCountedFirst) {
    Engine::Ref<Engine::GameObject> ringRef = ring, arrowRef = arrow;
    Gesture({0, 0}, {0, -2});
    ASSERT_TRUE(Launched());
    // Impulse (0, −2) × −2.4 on a body of mass 1, in the frame of the release.
    EXPECT_NEAR(Velocity(puck).x, 0, 1e-5f);
    EXPECT_NEAR(Velocity(puck).y, 4.8f, 1e-4f);
    EXPECT_FALSE(control->enabled());
    EXPECT_TRUE(puck->enabled());
    EXPECT_FALSE(puck->_rigidbody->isKinematic());
    EXPECT_FALSE(cursor->activeSelf());
    const std::vector<std::string> expected = {"check moves=1 enabled=1 shooting=0", "launch moves=1 enabled=1 shooting=0"};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(ringRef);
    EXPECT_FALSE(arrowRef);
}

TEST_F(LaunchControl, TouchFarFromTheRingKeepsTheOffset) {
    Input::PointerDown({3, 4});
    Steps(1);
    EXPECT_EQ(ring->transform()->position(), Vector3(0, 0, -1.5f));
    Input::PointerMove({2, 2});
    Steps(1);
    EXPECT_EQ(ring->transform()->position(), Vector3(-1, -2, -1.5f));
    // The line ends where the ring was before this frame's move.
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->points[0], Vector3(0, 0, 0.1f));
    EXPECT_EQ(line->points[1], Vector3(0, 0, -1.5f));
}

TEST_F(LaunchControl, LockedOrStoppedInputHasNoEffectAtAll) {
    struct Case {
        const char* name;
        std::function<void()> stop, resume;
    };
    const Case cases[] = {
        {"locked", [] { GameManager::OnLockControl.Raise(true); }, [] { GameManager::OnLockControl.Raise(false); }},
        {"modal screen", [] { FailController::OnShowModalScreen.Raise(); }, [] { FailController::OnHideModalScreen.Raise(); }},
        {"level won", [] { GameManager::OnStopSpawner.Raise(); }, [] { GameManager::OnPuckMaxValueClear.Raise(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Haptics::Reset();
        c.stop();
        Gesture({0, 0}, {0, -3});
        EXPECT_FALSE(Launched());
        EXPECT_EQ(Platform::Haptics::LightCount() + Platform::Haptics::HeavyCount(), 0);
        c.resume();
    }
    // A release whose touch-down was missed measures the ring at rest: nothing.
    Input::PointerUp({0, -3});
    Steps(1);
    EXPECT_FALSE(Launched());
    Gesture({0, 0}, {0, -3});
    EXPECT_TRUE(Launched());
}

TEST_F(LaunchControl, AControlPuckWaitingWhenTheGameStopsShrinksAway) {
    Seconds(0.3f);
    GameManager::OnStopSpawner.Raise();
    Seconds(0.25f);  // the check at 0.5 s after its start
    Seconds(0.35f);
    EXPECT_EQ(puck->transform()->localScale, Vector3(0, 0, 0));
    EXPECT_FALSE(puck->gameObject()->IsRemoved());
}

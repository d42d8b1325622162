#include "../pucks/PuckFixture.h"

#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/content/GamePalette.h"
#include "game/hubs/FailEvents.h"
#include "game/hubs/LevelEvents.h"
#include "game/launch/PullScale.h"
#include "game/level/LevelManager.h"
#include "game/pucks/ComboParticles.h"

using namespace PuckTesting;
using Engine::Input;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Color;

class LaunchControl : public PuckTest {
protected:
    LaunchControl() {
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

        listening += launchEvents.OnCheckToChangeSpawner.Connect([this] { Note("check"); });
        listening += launchEvents.OnPuckLaunch.Connect([this] { Note("launch"); });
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
    Engine::Connections listening;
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

// A puck that starts on the field removes its own cursor; a launch control left on beside it
// must see the cursor gone, not reach into a freed object (a layout of many such pucks crashed).
TEST_F(LaunchControl, ACursorRemovedByAnotherComponentReadsAsGone) {
    Engine::Destroy(cursor);
    Steps(1);  // freed at the end of the frame
    EXPECT_FALSE(control->cursor);
    Gesture({0, 0}, {0, -2});
    EXPECT_TRUE(Launched());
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
        {"locked", [] { Engine::Shared<LevelEvents>().OnLockControl.Raise(true); },
         [] { Engine::Shared<LevelEvents>().OnLockControl.Raise(false); }},
        {"modal screen", [] { Engine::Shared<FailEvents>().OnShowModalScreen.Raise(); },
         [] { Engine::Shared<FailEvents>().OnHideModalScreen.Raise(); }},
        {"level won", [] { Engine::Shared<LevelEvents>().OnStopSpawner.Raise(); },
         [] { Engine::Shared<LevelEvents>().OnPuckMaxValueClear.Raise(); }},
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
    context.Get<LevelEvents>().OnStopSpawner.Raise();
    Seconds(0.25f);  // the check at 0.5 s after its start
    Seconds(0.35f);
    EXPECT_EQ(puck->transform()->localScale, Vector3(0, 0, 0));
    EXPECT_FALSE(puck->gameObject()->IsRemoved());
}

// The control puck as the game has it: a puck template at the launch point, its ring a child of
// the turned, scaled model, and the game's camera.
class LaunchFromTemplate : public PuckTest {
protected:
    static constexpr Vector2 LAUNCH_POINT{0, 2.5f};

    LaunchFromTemplate() {
        Engine::TemplateLibrary::Current().Clear();
        Engine::TemplateLibrary::Current().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/templates/pucks");
        Engine::GameObject* cam = runtime.CreateObject("Camera");
        cam->transform()->SetPosition({0, 12.5f, -25});
        cam->AddComponent<Engine::Camera>();
        control = Spawn("Puck2", LAUNCH_POINT);
        Steps(1);
    }
    ~LaunchFromTemplate() override { Engine::TemplateLibrary::Current().Clear(); }
    PucksControl* Spawn(const std::string& name, Vector2 at) {
        return Engine::TemplateLibrary::Current()
            .Find(name)
            ->Instantiate({at, 0}, Engine::Quaternion::Euler(-90, 0, 0))
            ->GetComponent<PucksControl>();
    }
    Engine::GameObject* Child(PucksControl* c, const char* name) const {
        return c->transform()->Find(name)->gameObject();
    }
    void Drag(Vector2 from, Vector2 to) {
        Input::PointerDown(from);
        Steps(1);
        Input::PointerMove(to);
        Steps(1);
    }
    // The direction in which the drawn arrow points, in the field plane.
    Vector2 ArrowDirection() const {
        const Engine::Transform* a = Child(control, "Arrow")->transform();
        return (a->TransformPoint({0, 1, 0}) - a->position()).XY().Normalized();
    }
    bool Launched() const { return control->GetComponent<Puck>()->IsShooting(); }
    Vector2 ArrowBase() const { return Child(control, "Arrow")->transform()->position().XY(); }
    // The drawn tip, in the field plane.
    Vector2 ArrowTip() const {
        const Engine::Transform* a = Child(control, "Arrow")->transform();
        const float length = Child(control, "Arrow")->GetComponent<Engine::ShapeRenderer>()->size.y;
        return a->TransformPoint({0, length, 0}).XY();
    }

    PucksControl* control = nullptr;
};

TEST_F(LaunchFromTemplate, APullOfExactlyTheMinimumDistanceDoesNotLaunch) {
    // Measured in the field plane, not through the ring's turned and scaled parent.
    const float below = LAUNCH_POINT.y - control->minDistance;
    Drag(LAUNCH_POINT, {0, below});
    Input::PointerUp({0, below});
    Steps(1);
    EXPECT_FALSE(Launched());
    Drag(LAUNCH_POINT, {0, below - 0.001f});
    Input::PointerUp({0, below - 0.001f});
    Steps(1);
    EXPECT_TRUE(Launched());
}

// The bot plans pulls; the travel that gives one maps back with a rounding, which in a
// chaotic field plays another game than the one its plan (and the layouts' tuning) meant.
TEST_F(LaunchFromTemplate, APlannedPullIsTakenAsItIs) {
    const float mass = control->Mass();
    auto roundTrips = [mass](Vector2 p) {
        const Vector2 back = PullScale::ToPull(PullScale::ToTravel(p, mass), mass);
        return back.x == p.x && back.y == p.y;
    };
    Vector2 pull{0.37f, -5.3f};
    while (roundTrips(pull) && pull.y > -9) pull.y -= 0.0137f;
    ASSERT_FALSE(roundTrips(pull)) << "no pull found that maps back with a rounding";
    const Vector2 travel = PullScale::ToTravel(pull, mass);
    control->PlanPull(pull);
    Drag(LAUNCH_POINT, LAUNCH_POINT + travel);
    Input::PointerUp(LAUNCH_POINT + travel);
    Steps(1);
    ASSERT_TRUE(Launched());
    EXPECT_EQ(control->TargetVector().x, pull.x);
    EXPECT_EQ(control->TargetVector().y, pull.y);
}

TEST_F(LaunchFromTemplate, OnlyTheControlShowsTheAimRingAndArrow) {
    // A layout places the same template on the field with its control off.
    Engine::GameObject* placed = Engine::TemplateLibrary::Current().Find("Puck4")->Instantiate(
        {3, 10, 0}, Engine::Quaternion::Euler(-90, 0, 0), nullptr);
    placed->GetComponent<PucksControl>()->SetEnabled(false);
    Steps(1);
    for (const char* name : {"AimRing", "Arrow", "Line"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(placed->transform()->Find(name) && !placed->transform()->Find(name)->gameObject()->activeInHierarchy());
        EXPECT_TRUE(Child(control, name)->activeInHierarchy());
    }
}

TEST_F(LaunchFromTemplate, TheArrowShowsTheDirectionOfFlight) {
    // Waiting, it points up the field, where a launch goes.
    EXPECT_NEAR(ArrowDirection().x, 0, 1e-4f);
    EXPECT_NEAR(ArrowDirection().y, 1, 1e-4f);
    const Vector2 pulls[] = {{0, -2}, {1.5f, -1.5f}, {-2, -0.5f}};
    for (const Vector2 pull : pulls) {
        Drag(LAUNCH_POINT, LAUNCH_POINT + pull);
        const Vector2 flight = (pull * -1.0f).Normalized();
        EXPECT_NEAR(ArrowDirection().x, flight.x, 1e-3f);
        EXPECT_NEAR(ArrowDirection().y, flight.y, 1e-3f);
        // It starts outside the disc, so it never crosses the puck's number.
        const float radius = 0.5f * control->transform()->localScale.x;
        EXPECT_GT(Vector2::Distance(ArrowBase(), LAUNCH_POINT), radius);
        Input::PointerUp(LAUNCH_POINT);  // back at rest: no launch
        Steps(1);
    }
}

TEST_F(LaunchFromTemplate, TheRingAndLineStayInTheViewOnEveryWindowShape) {
    // The view is the 9:16 area letterboxed into the window; a finger may be anywhere in it,
    // the bars included.
    struct Shape {
        const char* name;
        int w, h;
    };
    const Shape shapes[] = {{"portrait", 540, 960}, {"landscape 1280x720", 405, 720}, {"fullscreen 1920x1080", 607, 1080}};
    const Vector2 pulls[] = {{0, -9}, {12, -4}, {-30, -1}, {4, -40}};
    for (const Shape& shape : shapes) {
        Engine::Camera::SetViewSize(shape.w, shape.h);
        Steps(1);
        const Engine::Camera& cam = *Engine::Camera::main();
        for (const Vector2 pull : pulls) {
            SCOPED_TRACE(std::string(shape.name) + " pull " + std::to_string(pull.x) + "," + std::to_string(pull.y));
            Drag(LAUNCH_POINT, LAUNCH_POINT + pull);
            Engine::GameObject* ring = Child(control, "AimRing");
            const Engine::Vector3 at = cam.WorldToScreenPoint(ring->transform()->position());
            const float r = 0.5f * ring->GetComponent<Engine::ShapeRenderer>()->size.x *
                            ring->transform()->lossyScale().x * cam.PixelsPerUnit(at.z);
            EXPECT_GE(at.x - r, -0.5f);
            EXPECT_LE(at.x + r, shape.w + 0.5f);
            EXPECT_GE(at.y - r, -0.5f);
            EXPECT_LE(at.y + r, shape.h + 0.5f);
            // The ring lies on the pull's line, and the line ends at the ring.
            const Vector2 drawn = ring->transform()->position().XY() - LAUNCH_POINT;
            EXPECT_NEAR(drawn.Normalized().x, pull.Normalized().x, 1e-3f);
            EXPECT_NEAR(drawn.Normalized().y, pull.Normalized().y, 1e-3f);
            Steps(1);
            const auto* line = Child(control, "Line")->GetComponent<Engine::ShapeRenderer>();
            ASSERT_EQ(line->positionCount(), 2);
            EXPECT_EQ(line->points[1], ring->transform()->position());
            // The pull itself is not cut: the launch takes the whole of it.
            Input::PointerUp(LAUNCH_POINT + pull);
            Steps(1);
            const Vector2 scaled = PullScale::ToPull(pull, control->Mass());
            EXPECT_NEAR(control->TargetVector().x, scaled.x, 1e-3f * scaled.Magnitude());
            EXPECT_NEAR(control->TargetVector().y, scaled.y, 1e-3f * scaled.Magnitude());
            Engine::Destroy(control->gameObject());
            control = Spawn("Puck2", LAUNCH_POINT);
            Steps(1);
        }
    }
}

// The arrow's tip is where the puck comes to rest on an open field, for light and heavy pucks,
// short and long pulls; a shot that carries beyond the view stops the tip at the view's edge.
TEST_F(LaunchFromTemplate, TheArrowTipIsWhereTheShotComesToRest) {
    Engine::Camera::SetViewSize(540, 960);
    struct Case {
        const char* puck;
        Vector2 travel;
    };
    const Case cases[] = {{"Puck2", {0, -1.6f}}, {"Puck2", {0.8f, -2.4f}}, {"Puck512", {0, -3.2f}}, {"Puck2048", {-1, -2.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.puck) + " travel " + std::to_string(c.travel.x) + "," + std::to_string(c.travel.y));
        Engine::Destroy(control->gameObject());
        control = Spawn(c.puck, LAUNCH_POINT);
        Steps(1);
        Drag(LAUNCH_POINT, LAUNCH_POINT + c.travel);
        const Vector2 tip = ArrowTip();
        Input::PointerUp(LAUNCH_POINT + c.travel);
        Steps(1);
        ASSERT_TRUE(Launched());
        Seconds(8);
        EXPECT_LT(Vector2::Distance(control->transform()->position().XY(), tip), 0.25f);
    }
    // Pulled to the bottom of the view, a 2 flies out of sight: the tip stays inside.
    Engine::Destroy(control->gameObject());
    control = Spawn("Puck2", LAUNCH_POINT);
    Steps(1);
    Drag(LAUNCH_POINT, {0, -3.5f});
    const Engine::Vector3 tip = Engine::Camera::main()->WorldToScreenPoint({ArrowTip(), 0});
    EXPECT_GT(tip.y, 0);
    EXPECT_LT(tip.y, 960);
    Color accent;
    ASSERT_TRUE(Engine::Palette::Find("accent", accent));
    EXPECT_EQ(Child(control, "Arrow")->GetComponent<Engine::ShapeRenderer>()->material.color, accent);
}

// The waiting puck's number reads on its colour before the launch, for every value.
TEST_F(LaunchFromTemplate, TheWaitingPucksNumberReadsOnItsColour) {
    for (int v = 2; v <= 2048; v *= 2) {
        SCOPED_TRACE(v);
        Engine::Destroy(control->gameObject());
        control = Spawn("Puck" + std::to_string(v), LAUNCH_POINT);
        Steps(1);
        const auto* number = Child(control, "Value")->GetComponent<Engine::TextMesh>();
        EXPECT_EQ(number->color, GamePalette::PuckTextColor(v));
        EXPECT_GE(Engine::Palette::ContrastRatio(number->color, GamePalette::PuckColor(v)), 4.5f);
    }
}

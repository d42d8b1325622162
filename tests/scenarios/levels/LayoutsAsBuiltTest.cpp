// The layouts and the Game scene as built in the game: what their parts refer to.
#include <gtest/gtest.h>

#include "../../game/level/LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/ui/Text.h"
#include "engine/render/ui/Widget.h"
#include "game/field/IceObstacle.h"
#include "game/field/Pyramid.h"
#include "game/hubs/PuckEvents.h"
#include "game/level/FailChecker.h"
#include "game/level/FailController.h"
#include "game/level/LevelManager.h"
#include "game/pucks/ComboManager.h"

namespace {

class LayoutsAsBuiltTest : public LevelTesting::LevelTest {
protected:
    // The layouts name templates from these two folders, so both must be loaded before a layout is
    // instantiated. The LevelTest constructor has already run here, and the destructor below
    // clears the library before LevelTest itself is torn down.
    LayoutsAsBuiltTest() {
        Engine::TemplateLibrary::Current().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/templates");
        Engine::TemplateLibrary::Current().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/ui");
    }
    ~LayoutsAsBuiltTest() override { Engine::TemplateLibrary::Current().Clear(); }

    // Creates each of the 33 layouts in turn, runs `check` on it and removes it again.
    template <class Check>
    void ForEachLayout(Check check) {
        for (int layout = 1; layout <= 33; ++layout) {
            SCOPED_TRACE("layout " + std::to_string(layout));
            std::vector<std::string> errors;
            auto list = Engine::ObjectList::FromSceneFile(LevelManager::LayoutFile(layout), errors);
            ASSERT_TRUE(list && errors.empty());
            const auto roots = list->Instantiate();
            check(layout);
            for (auto* r : roots) runtime.Destroy(r);
            Frames(1);
        }
    }
};

// Builds each layout in turn and checks each pyramid it finds: the puck on top carries two circle
// colliders, both switched off, and the pyramid's two references point at them.
TEST_F(LayoutsAsBuiltTest, TopPuckCollidersAreNamedAndOffUntilTheRelease) {
    int pyramids = 0;
    for (int layout = 1; layout <= 33; ++layout) {
        std::vector<std::string> errors;
        auto list = Engine::ObjectList::FromSceneFile(LevelManager::LayoutFile(layout), errors);
        ASSERT_TRUE(list && errors.empty()) << layout;
        const auto roots = list->Instantiate();
        std::vector<Pyramid*> found;
        // The search covers the whole runtime and not just this layout's roots, which is why the
        // layout is destroyed before the next one is built.
        runtime.FindObjectsOfType(found);
        for (Pyramid* p : found) {
            ++pyramids;
            SCOPED_TRACE("layout " + std::to_string(layout));
            ASSERT_TRUE(p->topPuck);
            std::vector<Engine::CircleCollider2D*> circles;
            p->topPuck->GetComponents(circles);
            ASSERT_EQ(circles.size(), 2u);
            ASSERT_NE(p->puckOnTopTrigger, nullptr);
            ASSERT_NE(p->puckOnTopCollider, nullptr);
            // One must be a trigger and the other solid, so the two references cannot both point
            // at the same collider.
            EXPECT_TRUE(p->puckOnTopTrigger->isTrigger);
            EXPECT_FALSE(p->puckOnTopCollider->isTrigger);
            EXPECT_EQ(p->puckOnTopTrigger->gameObject(), p->topPuck.get());
            EXPECT_EQ(p->puckOnTopCollider->gameObject(), p->topPuck.get());
            EXPECT_FALSE(p->puckOnTopTrigger->enabled());
            EXPECT_FALSE(p->puckOnTopCollider->enabled());
            EXPECT_GT(p->transform()->position().y, 12.0f) << "above the fail line, among the pucks";
        }
        // Clear the layout and step a frame before building the next one. Pyramids left standing
        // would be found again and push the total past 10.
        for (auto* r : roots) runtime.Destroy(r);
        Frames(1);
    }
    // A layout without a pyramid passes the loop unchecked, so this total is what notices pyramids
    // that vanish from the files.
    EXPECT_EQ(pyramids, 10);
}

// The warning shows at the line the sensors watch, not as a tint over the whole field.
TEST_F(LayoutsAsBuiltTest, TheWarningIsTheBandUnderTheDrawnFailLine) {
    ForEachLayout([&](int) {
        std::vector<FailController*> controllers;
        runtime.FindObjectsOfType(controllers);
        ASSERT_EQ(controllers.size(), 1u);
        Engine::GameObject* warning = controllers[0]->warningArea.get();
        ASSERT_NE(warning, nullptr);
        EXPECT_FALSE(warning->activeSelf());
        Engine::GameObject* line = warning->transform()->parent()->gameObject();
        ASSERT_NE(line->GetComponent<Engine::ShapeRenderer>(), nullptr) << "the line is drawn";
        for (FailChecker* sensor : controllers[0]->isClose) {
            EXPECT_NEAR(line->transform()->position().y, sensor->transform()->position().y + sensor->checkDistance, 1e-4f)
                << "a puck below the line counts";
            EXPECT_LT(warning->transform()->position().y, line->transform()->position().y);
        }
    });
}

// The combo manager shows its text: "COMBO\nX2" at the second merge, gone a second later.
TEST_F(LayoutsAsBuiltTest, TheGameSceneConnectsTheComboText) {
    std::vector<std::string> errors;
    auto scene = Engine::ObjectList::FromSceneFile(std::string(PUCKMERGE_ASSETS_DIR) + "/scenes/Game.json", errors);
    ASSERT_TRUE(scene && errors.empty()) << (errors.empty() ? "" : errors[0]);
    scene->Instantiate();
    auto* combo = runtime.FindObjectOfType<ComboManager>();
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->comboTextPrefab, nullptr);
    ASSERT_NE(combo->_comboText, nullptr);
    // The text component sits on the very object that comboTextPrefab refers to, so the checks
    // below on that object's active state are checks on the visible text.
    EXPECT_EQ(combo->_comboText->gameObject(), combo->comboTextPrefab);
    EXPECT_FALSE(combo->comboTextPrefab->activeSelf());
    // The first event only brings the count to one. The second follows five frames later, soon
    // enough to continue the same combo, and makes it X2.
    Engine::Shared<PuckEvents>().OnStartCombo.Raise({0, 15, 0});
    Frames(5);
    EXPECT_FALSE(combo->comboTextPrefab->activeSelf()) << "a single merge is no combo";
    Engine::Shared<PuckEvents>().OnStartCombo.Raise({0, 15, 0});
    EXPECT_TRUE(combo->comboTextPrefab->activeInHierarchy());
    EXPECT_EQ(combo->_comboText->text, "COMBO\nX2");
    // Read before any frame has run since the event, so this is the resting height that the jump
    // starts from.
    const float restY = combo->_comboText->offset.y;
    Frames(8);
    EXPECT_LT(combo->_comboText->offset.y, restY - 10) << "it jumps";
    // Long enough for the text to run out its second. The offset must then be back at rest, or the
    // next combo would start from a shifted place.
    Run(1.1f);
    EXPECT_FALSE(combo->comboTextPrefab->activeSelf());
    EXPECT_FLOAT_EQ(combo->_comboText->offset.y, restY);
}

// The field lies between the goal panel and the clear button: no puck can hide under either.
TEST_F(LayoutsAsBuiltTest, TheInterfaceLeavesTheFieldFree) {
    std::vector<std::string> errors;
    auto scene = Engine::ObjectList::FromSceneFile(std::string(PUCKMERGE_ASSETS_DIR) + "/scenes/Game.json", errors);
    ASSERT_TRUE(scene && errors.empty());
    scene->Instantiate();
    Frames(2);
    // The size has to be set before UpdateView, because the projected corners and the widget
    // rectangles are compared in the same pixels. The zero step refreshes the view without letting
    // time pass.
    Engine::Camera::SetViewSize(1080, 1920);  // reference pixels
    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->UpdateView(0);
    // The inside of the walls (docs/levels.md), where pucks go.
    const Engine::Vector3 topLeft = camera->WorldToScreenPoint({-5, 26, 0});
    const Engine::Vector3 bottomRight = camera->WorldToScreenPoint({5, 0, 0});
    // World y 26 is the top of the field and becomes the rectangle's origin. The height is
    // positive only because screen y grows downwards while world y grows upwards.
    const Engine::UI::Rect field{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    for (const char* path : {"GameUI/Goals", "GameUI/ClearButton"}) {
        // The search starts at GameUI itself, so the seven characters of "GameUI/" are cut off:
        // "GameUI/Goals" becomes "Goals". The full path is kept for the failure messages.
        auto* widget = runtime.Find("GameUI")->transform()->Find(std::string(path).substr(7))->gameObject()->GetComponent<Engine::UI::Widget>();
        ASSERT_NE(widget, nullptr) << path;
        const Engine::UI::Rect r = widget->ScreenRect();
        // Two rectangles overlap when, on both axes, each one starts before the other ends. The
        // comparisons are strict, so touching is allowed: a panel ending at y 300 does not cover a
        // field that starts at 300.
        const bool overlap = r.x < field.x + field.w && field.x < r.x + r.w && r.y < field.y + field.h && field.y < r.y + r.h;
        EXPECT_FALSE(overlap) << path << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h << " covers the field "
                              << field.x << "," << field.y << " " << field.w << "x" << field.h;
    }
}

}  // namespace

namespace {

// Counting ice looks like the goal panel's ice; other ice does not, so that breaking it is not
// taken for progress (layout 2 showed 14 identical blocks of which 12 counted).
TEST_F(LayoutsAsBuiltTest, OnlyIceThatCountsLooksLikeTheGoal) {
    int counting = 0, plain = 0;
    ForEachLayout([&](int) {
        std::vector<IceObstacle*> blocks;
        runtime.FindObjectsOfType(blocks);
        for (IceObstacle* block : blocks) {
            auto* look = block->GetComponent<Engine::ShapeRenderer>();
            ASSERT_NE(look, nullptr) << block->gameObject()->name;
            EXPECT_EQ(look->material.name == "ice", block->isSendCounterEvent) << block->gameObject()->name;
            (block->isSendCounterEvent ? counting : plain) += 1;
        }
    });
    EXPECT_GT(counting, 0);
    EXPECT_GT(plain, 0);
}

// What a broken obstacle leaves behind (its pieces) shrinks away: a broken block is gone.
TEST_F(LayoutsAsBuiltTest, ABrokenObstacleLeavesNothingDrawn) {
    for (const char* name : {"IceBlock", "PlainIceBlock", "Holder"}) {
        SCOPED_TRACE(name);
        const Engine::Template* t = Engine::TemplateLibrary::Current().Find(name);
        ASSERT_NE(t, nullptr);
        Engine::Instantiate(t, {0, 15, 0}, Engine::Quaternion::Identity());
        Frames(2);
        Engine::Shared<PuckEvents>().OnDestruction.Raise({0, 15}, 2.5f);
        Frames(1);
        std::vector<Engine::ShapeRenderer*> drawn;
        runtime.FindObjectsOfType(drawn);
        EXPECT_FALSE(drawn.empty()) << "its pieces show as it breaks";
        Run(1.0f);
        drawn.clear();
        runtime.FindObjectsOfType(drawn);
        EXPECT_TRUE(drawn.empty());
    }
}

// A zone is felt: a puck through a boost zone rests markedly farther than without it, one
// through a slow zone markedly shorter but still past the zone's edge (never thrown back),
// for the lightest and the heaviest puck.
TEST_F(LayoutsAsBuiltTest, BoostAndSlowZonesChangeHowFarALaunchGoes) {
    auto restingY = [&](const char* zone, float mass) {
        Engine::GameObject* area = nullptr;
        if (zone) area = Engine::Instantiate(Engine::TemplateLibrary::Current().Find(zone), {0, 5, 0}, Engine::Quaternion::Identity());
        Puck* p = LaunchedPuck("P", {0, 0}, 2);
        p->_rigidbody->mass = mass;
        p->_rigidbody->linearDrag = 1.1f;  // the puck templates'
        Frames(1);
        p->_rigidbody->SetVelocity({0, 9});
        Run(8.0f);
        const float y = p->transform()->position().y;
        Engine::Destroy(p->gameObject());
        if (area) Engine::Destroy(area);
        Frames(1);
        return y;
    };
    for (float mass : {1.0f, 2.5f}) {
        SCOPED_TRACE(mass);
        const float none = restingY(nullptr, mass);
        EXPECT_GT(restingY("BoostZone", mass), none * 1.15f);
        const float slow = restingY("SlowZone", mass);
        EXPECT_LT(slow, none * 0.85f);
        EXPECT_GT(slow, 5.0f - 1.3f) << "braked, not thrown back";
    }
}

}  // namespace

/*
 * Checks how merges in quick succession build a combo, and what a combo gives the control puck
 * that waits for launch: effects, a look and a jump onto a puck of equal value. The tests raise
 * OnStartCombo for merges and OnNewControlPuck for a change of puck, and the fixture counts the
 * combo events that come back. A jump begins when the launched puck first hits something, and
 * PuckComboMerger then carries it to targetObject, so merger and target have to be ready before
 * that hit.
 */
#include "PuckFixture.h"

#include <functional>

#include "engine/core/Template.h"
#include "engine/render/ui/Text.h"
#include "game/pucks/ComboParticles.h"
#include "game/pucks/FreezeRotation.h"
#include "game/pucks/PuckMaterial.h"

using namespace PuckTesting;
using Engine::Vector3;

class ComboTest : public PuckTest {
protected:
    ComboTest() {
        Engine::GameObject* o = runtime.CreateObject("ComboManager");
        // Kept inactive until text and effects are in place, so the manager wakes with complete
        // fields.
        o->SetActive(false);
        combo = o->AddComponent<ComboManager>();
        Engine::GameObject* textObject = runtime.CreateObject("ComboText");
        combo->comboTextPrefab = textObject;
        combo->_comboText = textObject->AddComponent<Engine::UI::Text>();
        std::vector<std::string> errors;
        for (int i = 0; i < 7; ++i) {
            // Each effect has its own name, so a spawned copy tells which entry of the list was
            // used. `effects` owns the templates and the manager gets plain pointers, so they must
            // stay alive as long as it may spawn.
            effects.push_back(Engine::Template::FromJson({{"name", "Effect" + std::to_string(i)}}, "effect.json", errors));
            combo->mergeParticles.push_back(effects.back().get());
        }
        o->SetActive(true);
        listening += puckEvents.OnCombo2x.Connect([this] { ++combo2x; });
        listening += puckEvents.OnCombo3x.Connect([this] { ++combo3x; });
        listening += puckEvents.OnComboEnd.Connect([this] { ++comboEnd; });
    }
    int CountObjects(const std::string& name) const {
        int n = 0;
        // Removed objects can still be in the list and are left out. The comparison adds 1 for a
        // match and 0 otherwise.
        for (auto& o : runtime.objects()) n += o->name == name && !o->IsRemoved();
        return n;
    }

    ComboManager* combo = nullptr;
    std::vector<std::unique_ptr<Engine::Template>> effects;
    int combo2x = 0, combo3x = 0, comboEnd = 0;
    Engine::Connections listening;
};

// With gaps of 0.5 s, five merges form one combo: the second raises OnCombo2x, the third to fifth
// raise OnCombo3x, and all four after the first give a heavy tap. With gaps of 1.1 s each merge
// stands alone and ends its own combo.
TEST_F(ComboTest, MergesWithinASecondCountAsOneCombo) {
    struct Case {
        float gap;
        int merges;
        std::vector<std::string> texts;
        int combo2x, combo3x, heavyTaps;
    };
    const Case cases[] = {
        {0.9f, 2, {"COMBO\nX2"}, 1, 0, 1},
        {1.1f, 2, {}, 0, 0, 0},
        {0.5f, 5, {"COMBO\nX2", "COMBO\nX3", "COMBO\nX4", "COMBO\nX5"}, 1, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        combo2x = combo3x = comboEnd = 0;
        Platform::Haptics::Reset();
        std::vector<std::string> texts;
        for (int i = 0; i < c.merges; ++i) {
            puckEvents.OnStartCombo.Raise({0, 0, 0});
            // A first merge shows no text of its own, so reading it then could pick up what an
            // earlier combo left behind.
            if (combo->comboValue > 1) texts.push_back(combo->_comboText->text);
            Seconds(c.gap);
        }
        // Lets the last combo run out, so its end is counted and the next case starts from zero.
        Seconds(1.1f);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(combo2x, c.combo2x);
        EXPECT_EQ(combo3x, c.combo3x);
        EXPECT_EQ(comboEnd, c.gap > 1 ? c.merges : 1);
        EXPECT_EQ(Platform::Haptics::HeavyCount(), c.heavyTaps);
        EXPECT_EQ(combo->comboValue, 0);
    }
}

TEST_F(ComboTest, TheEighthComboEffectIsTheFirstAgain) {
    // Four combos of three merges: two effects each.
    for (int round = 0; round < 4; ++round) {
        // No time passes between the three raises, so they form one combo, and the second and
        // third merge each spawn an effect.
        for (int i = 0; i < 3; ++i) puckEvents.OnStartCombo.Raise({0, 0, 0});
        Seconds(1.1f);
    }
    // Four rounds use eight effects from a list of seven: 0 to 6 and then 0 again. That leaves two
    // copies of the first, and index 1 is next.
    EXPECT_EQ(CountObjects("Effect0"), 2);
    EXPECT_EQ(CountObjects("Effect1"), 1);
    EXPECT_EQ(CountObjects("Effect6"), 1);
    EXPECT_EQ(combo->indexParticles, 1);
}

TEST_F(ComboTest, ControlPuckWaitingThroughThreeMergesJumpsOntoItsValueAtItsFirstHit) {
    // The field: a 4 to jump onto, and an 8 that the launched 4 will hit.
    Puck* target = MakePuck("Target", 4, {6, 6});
    MakePuck("Other", 8, {0, 3});
    Steps(1);

    // The waiting control puck: off, not launched, with its combo look and merger.
    Puck* control = MakePuck("Control", 4, {0, 0}, {.shooting = false, .enabled = false});
    Engine::GameObject* obj = control->gameObject();
    auto* particles = obj->AddComponent<ComboParticles>();
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* stage = runtime.CreateObject("Stage" + std::to_string(i), obj->transform());
        stage->SetActive(false);
        particles->comboParticles.push_back(stage);
    }
    particles->fireTrail = runtime.CreateObject("Fire", obj->transform());
    particles->fireTrail->SetActive(false);
    // The merger starts switched off, and the combo has to switch it on while the puck is still
    // waiting.
    auto* merger = obj->AddComponent<PuckComboMerger>();
    merger->SetEnabled(false);
    particles->comboMerger = merger;
    auto* hold = obj->AddComponent<FreezeRotation>();
    // Makes this puck the one whose look the following merges build up.
    launchEvents.OnNewControlPuck.Raise(particles);

    for (int i = 0; i < 3; ++i) {
        puckEvents.OnStartCombo.Raise({0, 0, 0});
        Steps(1);
    }
    for (auto* stage : particles->comboParticles) EXPECT_TRUE(stage->activeSelf());
    EXPECT_TRUE(particles->fireTrail->activeSelf());
    EXPECT_TRUE(merger->enabled());

    // The launch, as the launch control does it.
    control->SetEnabled(true);
    launchEvents.OnPuckLaunch.Raise();
    control->SetIsShooting(true);
    EXPECT_TRUE(merger->IsMergeCheck());
    EXPECT_EQ(merger->targetObject.get(), target->gameObject());

    control->_rigidbody->SetVelocity({0, 6});
    // The limit of 50 steps turns a missed hit into a failed assertion instead of an endless loop.
    for (int i = 0; i < 50 && !merger->isHaveTarget; ++i) Steps(1);  // until it hits the 8
    ASSERT_TRUE(merger->isHaveTarget);
    // The rotation hold must be off during the jump.
    EXPECT_FALSE(hold->enabled());
    // The merge leaves one of the two pucks, and either may be the one. The references can be
    // tested afterwards even if a puck is gone.
    Engine::Ref<Puck> controlRef = control, targetRef = target;
    // Halfway up towards the camera; contacts stay in x-y, so it merges where it comes down.
    Seconds(0.3f);
    EXPECT_LT(obj->transform()->position().z, -3.0f);
    Seconds(0.6f);
    EXPECT_EQ(events.Count("OnMerge"), 1);
    Puck* survivor = controlRef && controlRef->enabled() ? controlRef.get() : targetRef.get();
    ASSERT_NE(survivor, nullptr);
    // 4 and 4 merge to 8, whichever puck remains.
    EXPECT_EQ(survivor->puckValue, 8);
}

// The first puck gets a burning trail and a merger. Announcing the second one must take both away,
// so a puck already in play keeps no combo power.
TEST_F(ComboTest, NextControlPuckRemovesThePreviousMergerAndStopsItsLook) {
    Puck* first = MakePuck("First", 2, {0, 0}, {.enabled = false});
    auto* particles = first->gameObject()->AddComponent<ComboParticles>();
    particles->fireTrail = runtime.CreateObject("Fire", first->transform());
    first->gameObject()->AddComponent<PuckComboMerger>();
    launchEvents.OnNewControlPuck.Raise(particles);
    Puck* second = MakePuck("Second", 2, {5, 0}, {.enabled = false});
    launchEvents.OnNewControlPuck.Raise(second->gameObject()->AddComponent<ComboParticles>());
    EXPECT_EQ(first->gameObject()->GetComponent<PuckComboMerger>(), nullptr);
    EXPECT_FALSE(particles->fireTrail->activeSelf());
    EXPECT_EQ(combo->controlPuckParticles.get(), second->gameObject()->GetComponent<ComboParticles>());
}

TEST_F(ComboTest, AJumpAlwaysEndsOnItsTargetOnTheFloor) {
    // What may happen to a jumping puck before it lands.
    struct Case {
        const char* name;
        std::function<void(Puck& jumper, PuckComboMerger& merger)> midJump;
    };
    const Case cases[] = {
        {"the next control puck removes its merger", [](Puck&, PuckComboMerger& merger) { Engine::Destroy(&merger); }},
        {"it survives a merge and springs to its new size",
         [this](Puck& jumper, PuckComboMerger&) {
             // The partner lies 20 units away, so it is merged by the direct call and not by
             // touching the jumper.
             Puck* partner = MakePuck("Partner", jumper.puckValue, {-20, 0});
             // The merge delay is lifted first, so that it cannot hold up this call.
             mergeState._isDelayMerge = false;
             jumper.Merge(jumper.puckValue, partner->puckValue, partner);
             ASSERT_EQ(jumper.MergeCount(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is a bare object without a puck, so nothing merges on landing and the final
        // position shows the jump alone.
        Engine::GameObject* target = runtime.CreateObject("Target");
        target->transform()->SetPosition({6, 6, 0});
        MakePuck("Other", 8, {0, 3});
        Puck* jumper = MakePuck("Jumper", 4, {0, 0});
        jumper->puckMaterial = jumper->gameObject()->AddComponent<PuckMaterial>();
        auto* merger = jumper->gameObject()->AddComponent<PuckComboMerger>();
        // Sets by hand what a combo and a launch would have prepared.
        merger->isMergeCheck = true;
        merger->targetObject = target;
        Steps(1);
        jumper->_rigidbody->SetVelocity({0, 6});
        for (int i = 0; i < 50 && !merger->isHaveTarget; ++i) Steps(1);  // until it hits the 8
        ASSERT_TRUE(merger->isHaveTarget);
        jumper->_rigidbody->SetVelocity({0, 0});  // what is left of the hit would carry it on
        Steps(5);  // on its way up
        // Negative z is up, so the puck is clearly in the air when the event of this case strikes.
        EXPECT_LT(jumper->transform()->position().z, -1.0f);
        c.midJump(*jumper, *merger);
        Seconds(1.0f);
        const Vector3 end = jumper->transform()->position();
        // Whatever happened in the air, the puck must stand at the target's x and y, with z back
        // at -0.1.
        EXPECT_NEAR(end.x, 6, 1e-3f);
        EXPECT_NEAR(end.y, 6, 1e-3f);
        EXPECT_NEAR(end.z, -0.1f, 1e-4f);
        // Both cases share one world, so every object goes and the merge state returns to its
        // defaults; the second case had switched the delay off.
        for (auto& o : runtime.objects()) Engine::Destroy(o.get());
        Steps(1);
        mergeState = PuckMergeState{};
    }
}

/*
 * Spawns pucks from the template files in the assets folder and checks what they become: value,
 * size, colliders, look, mass, and how a pair behaves when it merges or touches. The fixture
 * refills the shared template library before a test and empties it afterwards. Value pucks spawn
 * waiting, with the Puck component disabled and a kinematic body, so the merge tests first switch
 * PucksControl off, make the body dynamic, enable the puck and mark it as shot. Stepping the
 * runtime then lets physics start the merge.
 */
#include "PuckFixture.h"

#include <algorithm>

#include "engine/core/Template.h"
#include "game/content/GamePalette.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/pucks/PuckMaterial.h"
#include "game/pucks/PuckSizeTable.h"
#include "game/pucks/Torus.h"

using namespace PuckTesting;

class PuckTemplates : public PuckTest {
protected:
    PuckTemplates() {
        // Cleared first, so a template left over from elsewhere cannot satisfy Find when its file
        // failed to load.
        Engine::TemplateLibrary::Current().Clear();
        // Load errors are kept for a test to assert on, because gtest's fatal assertions cannot be
        // used in a constructor.
        errors = Engine::TemplateLibrary::Current().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/templates/pucks");
    }
    ~PuckTemplates() override { Engine::TemplateLibrary::Current().Clear(); }
    // An unknown name is recorded as a failure together with that name and gives null. Null also
    // comes back when the spawned object has no Puck on it.
    Puck* Spawn(const std::string& name, Engine::Vector2 at) {
        const Engine::Template* t = Engine::TemplateLibrary::Current().Find(name);
        EXPECT_NE(t, nullptr) << name;
        if (!t) return nullptr;
        return t->Instantiate({at, 0}, Engine::Quaternion::Euler(-90, 0, 0))->GetComponent<Puck>();
    }
    int CountPucks() const {
        int n = 0;
        // A removed object can still be in the list, so it is filtered out; the comparison adds 1
        // or 0 to n.
        for (auto& o : runtime.objects()) n += !o->IsRemoved() && o->GetComponent<Puck>() != nullptr;
        return n;
    }
    std::vector<std::string> errors;
};

TEST_F(PuckTemplates, EveryValueLoadsAsAWaitingControlPuckOfItsSize) {
    ASSERT_TRUE(errors.empty()) << errors.front();
    float smaller = 0;
    // The value doubles as the index rises, from index 0 for 2 to index 10 for 2048. The index
    // doubles as the position in the size table.
    for (int i = 0, v = 2; i < 11; ++i, v *= 2) {
        SCOPED_TRACE(v);
        // The pucks stay on the field for the whole loop, so they stand 12 units apart, far more
        // than the 2.4 limit on their width.
        Puck* p = Spawn("Puck" + std::to_string(v), {12.0f * i, 0});
        ASSERT_NE(p, nullptr);
        Steps(2);
        EXPECT_EQ(p->puckValue, v);
        EXPECT_FALSE(p->enabled());
        EXPECT_TRUE(p->_rigidbody->isKinematic());
        ASSERT_NE(p->triggerCollider, nullptr);
        ASSERT_NE(p->collider, nullptr);
        EXPECT_TRUE(p->triggerCollider->isTrigger);
        EXPECT_FALSE(p->collider->isTrigger);
        EXPECT_EQ(p->GetComponent<PuckMaterial>()->indexOfSize, i);
        EXPECT_EQ(p->textValue->text, std::to_string(v));
        // Discs of about 1 to 2 world units; the area a little beyond the outline.
        const float width = PuckSizeTable::PuckDefaults()[static_cast<size_t>(i)] * PuckSizeTable::MODEL_UNIT;
        EXPECT_NEAR(p->transform()->localScale.x, width, 1e-3f);
        EXPECT_GT(width, 0.9f);
        EXPECT_LT(width, 2.4f);
        // A merge never makes a puck look smaller.
        EXPECT_GE(width, smaller);
        // Carried to the next value. Equal neighbours pass, and the start value of 0 lets the
        // first puck through.
        smaller = width;
        EXPECT_NEAR(p->collider->worldRadius(), width / 2, 0.01f);
        EXPECT_GT(p->triggerCollider->worldRadius(), p->collider->worldRadius());
        // The field clear's merge contact is tiny next to the normal area.
        EXPECT_LT(Puck::SHRUNK_TRIGGER_RADIUS / p->triggerCollider->radius, 0.02f);
    }
}

TEST_F(PuckTemplates, TwoLaunchedEightsMergeIntoASixteenThatLooksLikeOne) {
    Puck* a = Spawn("Puck8", {0, 0});
    Puck* b = Spawn("Puck8", {5, 0});
    Steps(1);
    for (Puck* p : {a, b}) {
        p->GetComponent<PucksControl>()->SetEnabled(false);
        p->_rigidbody->SetBodyType(Engine::RigidbodyType2D::Dynamic);
        p->SetEnabled(true);
        p->SetIsShooting(true);
    }
    // Moved into range after both are launched, so the merge starts from this step and not from
    // the spawn.
    b->transform()->SetPosition({1.2f, 0, 0});
    Steps(1);
    // Either puck may absorb the other, so the survivor is found by its doubled value.
    Puck* survivor = a->puckValue == 16 ? a : b;
    EXPECT_EQ(survivor->puckValue, 16);
    EXPECT_EQ(survivor->textValue->text, "16");
    Seconds(1.0f);
    auto* material = survivor->GetComponent<PuckMaterial>();
    // Index 3 is the entry of 16, counting 2, 4, 8, 16 from 0. Mass is read with the same index
    // below.
    EXPECT_EQ(material->indexOfSize, 3);
    EXPECT_EQ(material->puckRenderer->material.name, "puck16");
    EXPECT_NEAR(survivor->transform()->localScale.x, 1.295f, 1e-3f);
    EXPECT_NEAR(survivor->_rigidbody->mass, material->puckMass[3], 1e-5f);
}

// From 2 up to the 4096 two 2048s make, each value has its own colour: the looks list must not
// come round to the 2's again.
TEST_F(PuckTemplates, EveryValueUpTo4096HasItsOwnLook) {
    Puck* p = Spawn("Puck2", {0, 0});
    Steps(1);
    auto* material = p->GetComponent<PuckMaterial>();
    // Seeded with the look of 2, so a list that wraps round would fail at the repeated name.
    std::vector<std::string> seen{material->puckRenderer->material.name};
    // Eleven upgrades of one puck, from 4 to 4096, one more than the ten steps between the size
    // table's eleven entries.
    for (int v = 4; v <= 4096; v *= 2) {
        material->UpgradePuck();
        const Engine::Material& look = material->puckRenderer->material;
        SCOPED_TRACE(v);
        EXPECT_EQ(look.name, "puck" + std::to_string(v));
        EXPECT_EQ(look.color, GamePalette::PuckColor(v));
        EXPECT_EQ(std::count(seen.begin(), seen.end(), look.name), 0);
        seen.push_back(look.name);
    }
}

TEST_F(PuckTemplates, AMergingPairDoesNotCollide) {
    // Two resting eights whose merge areas overlap and whose outlines do not: nothing but the
    // absorbed puck's flight comes near the survivor, and its own explosion does not push it.
    Puck* a = Spawn("Puck8", {0, 0});
    Puck* b = Spawn("Puck8", {1.2f, 0});
    for (Puck* p : {a, b}) {
        p->GetComponent<PucksControl>()->SetEnabled(false);
        p->_rigidbody->SetBodyType(Engine::RigidbodyType2D::Dynamic);
        p->SetEnabled(true);
        p->SetIsShooting(true);
    }
    Puck* survivor = nullptr;
    Engine::Vector3 at{};
    // OnMerge is raised after the absorbed puck has been disabled, so enabled() tells the
    // survivor. Taking its position and clearing the log here makes the checks below cover just
    // the time after the merge.
    Engine::Connection listening = puckEvents.OnMerge.Connect([&] {
        survivor = a->enabled() ? a : b;
        at = survivor->transform()->position();
        events.Clear();
    });
    Steps(2);
    // Keeps the recorded survivor and position fixed for the rest of the test.
    listening.Disconnect();
    ASSERT_NE(survivor, nullptr);
    Seconds(0.3f);  // the flight is over: the absorbed puck is gone
    EXPECT_EQ(CountPucks(), 1);
    EXPECT_LT(Engine::Vector3::Distance(survivor->transform()->position(), at), 1e-3f);
    EXPECT_EQ(events.Count("OnCollider"), 0);
}

TEST_F(PuckTemplates, TorusTemplateBurstsAgainstAnotherTorus) {
    Puck* a = Spawn("PuckTorus", {0, 0});
    Puck* b = Spawn("PuckTorus", {5, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isTorus);
    EXPECT_NE(a->GetComponent<Torus>(), nullptr);
    Steps(1);
    events.Clear();
    // A launched torus (dynamic) meets a waiting one.
    b->_rigidbody->SetBodyType(Engine::RigidbodyType2D::Dynamic);
    // Moving one torus next to the other makes the contact; the other keeps the body it was
    // spawned with.
    b->transform()->SetPosition({1.0f, 0, 0});
    Steps(2);
    EXPECT_EQ(events.Count("OnExplosion"), 2);
}

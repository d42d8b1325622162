/*
 * Checks how a puck's scale, mass and look follow the stored sizes and its merges, and how the
 * size panel writes those sizes. A size is a plain number that becomes a local scale: 1500 gives a
 * width of 1.5 and a height of 1.5 * 2.6 = 3.9. AddMaterial fits a finished puck with the
 * component, some frames run so that it takes up its scale, and then a merge or the hiding of the
 * panel changes it.
 */
#include "PuckFixture.h"

#include "engine/render/ShapeRenderer.h"
#include "engine/render/ui/Slider.h"
#include "engine/render/ui/Text.h"
#include "game/hubs/Keys.h"
#include "game/pucks/PuckMaterial.h"
#include "game/pucks/PuckSizeTable.h"
#include "game/pucks/SizeSettings.h"

using namespace PuckTesting;
using Engine::Vector3;

class PuckMaterialTest : public PuckTest {
protected:
    // The puck is already active, so the fields are filled in after the component is added;
    // callers must run frames before they read the scale. The index has to match the puck's value
    // by hand: 2 is 0, 4 is 1, 8 is 2.
    PuckMaterial* AddMaterial(Puck* puck, int index, int materialIndex, int materialCount) {
        Engine::GameObject* o = puck->gameObject();
        auto* renderer = o->AddComponent<Engine::ShapeRenderer>();
        auto* m = o->AddComponent<PuckMaterial>();
        m->puckRenderer = renderer;
        for (int i = 0; i < materialCount; ++i) m->materials.push_back(Engine::Material::Named("look" + std::to_string(i)));
        // One mass for each value from 2 to 2048, all different, so a wrong index shows up in the
        // mass.
        m->puckMass = {1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f, 6};
        m->indexOfSize = index;
        m->_indexOfMaterial = materialIndex;
        puck->puckMaterial = m;
        return m;
    }
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
};

TEST_F(PuckMaterialTest, StartTakesTheStoredScaleOrTheDefaultButNotTheMass) {
    // Only the 8 gets a stored size. The 4 has none and falls back to its default of 1070, a width
    // of 1.070.
    Engine::Prefs::SetFloat(Keys::Puck8, 1500);
    Puck* four = MakePuck("Four", 4, {0, 0}, {.mass = 0.7f});
    Puck* eight = MakePuck("Eight", 8, {5, 0});
    AddMaterial(four, 1, 0, 3);
    AddMaterial(eight, 2, 0, 3);
    Seconds(0.1f);
    ExpectNear(four->transform()->localScale, Vector3(1.070f, 1.070f * 2.6f, 1.070f));
    ExpectNear(eight->transform()->localScale, Vector3(1.5f, 1.5f * 2.6f, 1.5f));
    // The list holds 1.5 for this index; the puck's own 0.7 must survive until a merge.
    EXPECT_FLOAT_EQ(four->_rigidbody->mass, 0.7f);
}

// A stored scale is brought into the size panel's range: a stored 0 made every 8 invisible,
// 1e30 lost the level at once.
TEST_F(PuckMaterialTest, StoredScalesOutsideThePanelsRangeAreBroughtIntoIt) {
    struct Case {
        float stored, used;
    };
    for (const Case c : {Case{0, 300}, Case{-40, 300}, Case{1e30f, 4000}, Case{1500, 1500}, Case{300, 300}}) {
        SCOPED_TRACE(c.stored);
        Engine::Prefs::SetFloat(Keys::Puck8, c.stored);
        Puck* eight = MakePuck("Eight", 8, {0, 0});
        AddMaterial(eight, 2, 0, 1);
        Seconds(0.1f);
        // A stored 0 is used as 300, and a stored 1e30 as 4000, the two ends of the range.
        const float w = c.used * PuckSizeTable::MODEL_UNIT;
        ExpectNear(eight->transform()->localScale, Vector3(w, w * PuckSizeTable::HEIGHT_FACTOR, w));
        // The next row puts another launched 8 on the same spot, so this one has to be gone first
        // or the two could merge.
        Engine::Destroy(eight->gameObject());
        Seconds(0.02f);
    }
}

TEST_F(PuckMaterialTest, MergeTakesNextSizeMassAndMaterialAndSprings) {
    Puck* a = MakePuck("A", 8, {0, 0});
    Puck* b = MakePuck("B", 8, {5, 0});
    PuckMaterial* m = AddMaterial(a, 2, 2, 3);
    Seconds(0.1f);
    a->Merge(8, 8, b);
    // No frame has run since the call, so Merge itself must already have set index, material, mass
    // and base scale.
    EXPECT_EQ(m->indexOfSize, 3);
    EXPECT_EQ(m->_indexOfMaterial, 0);  // after the last material comes the first
    EXPECT_EQ(m->puckRenderer->material.name, "look0");
    EXPECT_FLOAT_EQ(a->_rigidbody->mass, 2.5f);
    const Vector3 s = PuckSizeTable::LocalScaleOf(1295);
    ExpectNear(a->transform()->localScale, s);
    // Four steps of 0.2 s: to 1.1, 0.9, 1.05 and back to 1 times the entry.
    const float peaks[] = {1.1f, 0.9f, 1.05f, 1.0f};
    // Samples the end of each leg, ten frames apart. Each factor applies to the new base size and
    // not to the previous peak: the second width is 1.295 * 0.9 = 1.1655.
    for (float peak : peaks) {
        Seconds(0.2f);
        ExpectNear(a->transform()->localScale, s * peak);
    }
}

TEST_F(PuckMaterialTest, PanelShowsItsOwnDefaultsStoresThemWhenHiddenAndPucksFollow) {
    Puck* four = MakePuck("Four", 4, {0, 0});
    AddMaterial(four, 1, 0, 1);
    Seconds(0.1f);

    Engine::GameObject* panelObject = runtime.CreateObject("SizePanel");
    // Kept inactive until all sliders and texts are assigned, because showing the panel is what
    // fills them.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<SizeSettings>();
    Engine::UI::Slider* sliders[PuckSizeTable::COUNT];
    Engine::UI::Text* texts[PuckSizeTable::COUNT];
    for (int i = 0; i < PuckSizeTable::COUNT; ++i) {
        Engine::GameObject* row = runtime.CreateObject("Row" + std::to_string(i), panelObject->transform());
        sliders[i] = row->AddComponent<Engine::UI::Slider>();
        sliders[i]->minValue = 0;
        // Wide enough for the largest size checked below, 3323.
        sliders[i]->maxValue = 5000;
        texts[i] = row->AddComponent<Engine::UI::Text>();
    }
    // Row i belongs to the value 2 to the power i + 1, so sliders[1] is the 4 and sliders[10] the
    // 2048.
    panel->puck2 = sliders[0], panel->puck4 = sliders[1], panel->puck8 = sliders[2], panel->puck16 = sliders[3];
    panel->puck32 = sliders[4], panel->puck64 = sliders[5], panel->puck128 = sliders[6], panel->puck256 = sliders[7];
    panel->puck512 = sliders[8], panel->puck1024 = sliders[9], panel->puck2048 = sliders[10];
    panel->text2 = texts[0], panel->text4 = texts[1], panel->text8 = texts[2], panel->text16 = texts[3];
    panel->text32 = texts[4], panel->text64 = texts[5], panel->text128 = texts[6], panel->text256 = texts[7];
    panel->text512 = texts[8], panel->text1024 = texts[9], panel->text2048 = texts[10];

    panelObject->SetActive(true);
    // The panel's default for a 4 is 1208, while the puck itself started from 1070, so the two
    // sets of defaults must not be mixed up.
    EXPECT_FLOAT_EQ(sliders[1]->value(), 1208);
    EXPECT_EQ(texts[1]->text, "1208.0");
    sliders[2]->SetValue(1400.25f);
    // 1400.25 lies exactly halfway between two one-decimal numbers and is shown with the even
    // digit.
    EXPECT_EQ(texts[2]->text, "1400.2");
    EXPECT_FALSE(Engine::Prefs::HasKey(Keys::Puck4));

    // Hiding stores every row checked here, even those whose slider was never moved; until then
    // the key for 4 did not exist.
    panelObject->SetActive(false);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat(Keys::Puck4), 1208);
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat(Keys::Puck2048), 3323);
    // Two frames are enough for a living puck to take up the new size, from a width of 1.070 to
    // 1.208, without a merge.
    Seconds(0.04f);
    ExpectNear(four->transform()->localScale, PuckSizeTable::LocalScaleOf(1208));
}

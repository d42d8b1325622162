/*
 * Measures how large a puck's number appears relative to its disc, across four size settings, 0 to
 * 10 merges and the values 2 to 4096. Each setting is written to the preferences before a puck is
 * launched from its template, and that puck is then merged again and again with fresh partners.
 * After each merge the text and the disc are measured in pixels through the same camera, so one
 * can be divided by the other directly.
 */
#include "PuckFixture.h"

#include <functional>

#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WorldPass.h"
#include "game/pucks/PuckSizeTable.h"

using namespace PuckTesting;

namespace {

struct SizeSetting {
    const char* name;
    std::function<float(int index)> stored;  // nullptr: nothing stored
};

}  // namespace

class PuckNumberSize : public PuckTest {
protected:
    PuckNumberSize() {
        Engine::TemplateLibrary::Current().Clear();
        Engine::TemplateLibrary::Current().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/templates/pucks");
        // The game's camera.
        Engine::GameObject* cam = runtime.CreateObject("Camera");
        cam->transform()->SetPosition({0, 12.5f, -25});
        cam->AddComponent<Engine::Camera>();
    }
    ~PuckNumberSize() override { Engine::TemplateLibrary::Current().Clear(); }

    Puck* LaunchedTwo() {
        Engine::GameObject* o =
            Engine::TemplateLibrary::Current().Find("Puck2")->Instantiate({0, 12, 0}, Engine::Quaternion::Euler(-90, 0, 0));
        // Control is switched off and the body made dynamic by hand, which puts the puck in the
        // launched state without any input.
        o->GetComponent<PucksControl>()->SetEnabled(false);
        Puck* p = o->GetComponent<Puck>();
        p->_rigidbody->SetBodyType(Engine::RigidbodyType2D::Dynamic);
        p->SetEnabled(true);
        p->SetIsShooting(true);
        return p;
    }
};

TEST_F(PuckNumberSize, IsAQuarterToHalfTheDiscForEveryValueMergeCountAndSizeSetting) {
    const SizeSetting settings[] = {
        {"the pucks' defaults", nullptr},
        {"the panel's defaults", [](int i) { return PuckSizeTable::PanelDefaults()[static_cast<size_t>(i)]; }},
        {"the sliders at their least", [](int) { return 300.0f; }},
        {"the sliders at their most", [](int) { return 4000.0f; }},
    };
    for (const SizeSetting& setting : settings) {
        SCOPED_TRACE(setting.name);
        // Drops what the previous setting stored, so the first case really runs with nothing
        // stored and the others with just their own values.
        Engine::Prefs::DeleteAll();
        if (setting.stored)
            for (int i = 0; i < PuckSizeTable::COUNT; ++i)
                Engine::Prefs::SetFloat(PuckSizeTable::Keys()[static_cast<size_t>(i)], setting.stored(i));
        Puck* puck = LaunchedTwo();
        Steps(1);
        for (int merges = 0; merges <= 10; ++merges) {
            SCOPED_TRACE("merges " + std::to_string(merges));
            if (merges > 0) {
                // The partner takes the puck's present value, so equals are joined each time. It
                // stands at x = 40, far from the puck at x = 0, so the direct Merge call joins
                // them and not a contact.
                Puck* partner = MakePuck("Partner", puck->puckValue, {40, 0});
                mergeState._isDelayMerge = false;
                puck->Merge(puck->puckValue, partner->puckValue, partner);
                Seconds(0.9f);  // the spring and the flight are over
            }
            // Without this check a merge that did not happen would measure the same puck again and
            // still pass.
            ASSERT_EQ(puck->MergeCount(), merges);
            // Measured with the font the numbers are drawn with.
            Engine::Renderer view(Engine::Renderer::DEFAULT_WIDTH, Engine::Renderer::DEFAULT_HEIGHT);
            ASSERT_TRUE(view.ok());
            const Engine::Camera& camera = *Engine::Camera::main();
            const float diameter = Engine::WorldPass::DiscPixels(camera, *puck->GetComponent<Engine::ShapeRenderer>());
            // Guards the division below against a disc of zero size.
            ASSERT_GT(diameter, 0);
            const std::string shown = puck->textValue->text;
            // Twelve values, from one digit to four, are tried on the disc of this merge count. A
            // disc of 80 pixels, for example, needs a text measure between 20 and 40.
            for (int value = 2; value <= 4096; value *= 2) {
                puck->textValue->SetText(std::to_string(value));
                const float ratio = Engine::WorldPass::TextPixels(view.text(), camera, *puck->textValue) / diameter;
                EXPECT_GE(ratio, 0.25f) << value;
                EXPECT_LE(ratio, 0.5f) << value;
            }
            // Just the displayed text was replaced while measuring, so the puck's own number is
            // put back before the next merge.
            puck->textValue->SetText(shown);
        }
        Engine::Destroy(puck->gameObject());
        Steps(1);
    }
}

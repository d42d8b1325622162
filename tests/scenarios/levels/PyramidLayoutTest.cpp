// The pyramid layouts as built in the game: the top puck's two colliders are the ones the
// pyramid names, off until the release, and the last layer breaks where pucks can rest.
#include <gtest/gtest.h>

#include "../../game/level/LevelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/field/Pyramid.h"
#include "game/level/LevelManager.h"

namespace {

// Templates go into one library shared by the whole process, so the fixture fills it before each
// test body and the destructor empties it again. Otherwise the templates loaded here would stay
// visible to later tests in the same run.
class PyramidLayoutTest : public LevelTesting::LevelTest {
protected:
    PyramidLayoutTest() {
        Engine::TemplateLibrary::Instance().LoadFolder(std::string(PUCKMERGE_ASSETS_DIR) + "/templates");
    }
    ~PyramidLayoutTest() override { Engine::TemplateLibrary::Instance().Clear(); }
};

TEST_F(PyramidLayoutTest, TopPuckCollidersAreNamedAndOffUntilTheRelease) {
    int pyramids = 0;
    for (int layout = 1; layout <= 33; ++layout) {
        std::vector<std::string> errors;
        auto list = Engine::ObjectList::FromSceneFile(LevelManager::LayoutFile(layout), errors);
        ASSERT_TRUE(list && errors.empty()) << layout;
        const auto roots = list->Instantiate();
        std::vector<Pyramid*> found;
        // The search covers the whole runtime, not just the roots built from this layout, so it is
        // correct only while no earlier layout's objects are left.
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
            EXPECT_TRUE(p->puckOnTopTrigger->isTrigger);
            EXPECT_FALSE(p->puckOnTopCollider->isTrigger);
            EXPECT_EQ(p->puckOnTopTrigger->gameObject(), p->topPuck.get());
            EXPECT_EQ(p->puckOnTopCollider->gameObject(), p->topPuck.get());
            EXPECT_FALSE(p->puckOnTopTrigger->enabled());
            EXPECT_FALSE(p->puckOnTopCollider->enabled());
            EXPECT_GT(p->transform()->position().y, 12.0f) << "above the fail line, among the pucks";
        }
        // Each layout is torn down and given one frame before the next is built. Pyramids that
        // outlived this step would be found and counted again.
        for (auto* r : roots) runtime.Destroy(r);
        Frames(1);
    }
    // Layouts without a pyramid skip the inner loop, so this total keeps the test from passing
    // when none were found.
    EXPECT_EQ(pyramids, 10);
}

}  // namespace

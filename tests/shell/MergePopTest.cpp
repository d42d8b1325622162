#include "ShellFixture.h"

#include <algorithm>
#include <vector>

#include "game/content/GamePalette.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShapeRenderer.h"
#include "game/hubs/PuckEvents.h"
#include "shell/effects/MergePop.h"

namespace ShellTest {
namespace {

class MergePopTest : public ShellFixture {
protected:
    // One merge's events, as the merge raises them, and a frame to draw it.
    void Merge(Engine::Vector3 at, int value) {
        PuckEvents& pucks = Engine::Shared<PuckEvents>();
        pucks.OnStartCombo.Raise(at);
        pucks.OnAddValueToSpawner.Raise(value);
        pucks.OnMerge.Raise();
        Frame();
    }
    std::vector<Engine::ParticleEmitter*> Named(const char* name) const {
        std::vector<Engine::ParticleEmitter*> all, found;
        runtime->FindObjectsOfType(all);
        for (auto* e : all)
            if (e->gameObject()->name == name && !e->gameObject()->IsRemoved()) found.push_back(e);
        return found;
    }
};

// A burst in the survivor's new colour at its place; a combo's bursts grow; a big value is an
// event of its own; all gone after a while.
TEST_F(MergePopTest, TheBurstTakesTheNewColourGrowsWithTheComboAndBigValuesGetMore) {
    Build(R"([{"name": "Managers", "components": [{"type": "MergePop"}]}])");
    Frame();
    Merge({1, 5, 0}, 16);
    auto bursts = Named("MergePop");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->color, GamePalette::PuckColor(16));
    EXPECT_NEAR(bursts[0]->transform()->position().x, 1, 1e-5f);
    EXPECT_NEAR(bursts[0]->transform()->position().y, 5, 1e-5f);
    EXPECT_GT(bursts[0]->transform()->position().z, 0) << "behind the pucks, clear of the number";
    EXPECT_TRUE(Named("BigValueConfetti").empty());
    const int first = bursts[0]->count;
    Merge({1, 5, 0}, 32);  // the second merge of the combo
    EXPECT_GT(Named("MergePop").back()->count, first);
    EXPECT_GT(MergePop::BurstCount(32, 2), MergePop::BurstCount(32, 1));
    Engine::Shared<PuckEvents>().OnComboEnd.Raise();
    Merge({0, 8, 0}, 256);
    EXPECT_EQ(Named("BigValueConfetti").size(), 1u);
    EXPECT_EQ(Named("BigValueRing").size(), 1u);
    EXPECT_EQ(Named("BigValueRing")[0]->color, GamePalette::PuckColor(256));
    Run(MergePop::EFFECT_LIFETIME + 0.1);
    EXPECT_TRUE(Named("MergePop").empty());
}


// The survivor's disc is pressed and springs back, in its drawn size only: the scale (which the
// merge rule's spring owns) and so the collider are left alone.
TEST_F(MergePopTest, TheSurvivorsDiscSquashesAndSpringsBack) {
    const auto roots = Build(R"([{"name": "Managers", "components": [{"type": "MergePop"}]},
              {"name": "Survivor", "position": [1, 5, 0], "scale": [1.3, 1.3, 1.3],
               "components": [{"type": "Puck", "puckValue": 32, "enabled": false}, {"type": "ShapeRenderer", "shape": "disc"}]},
              {"name": "Other", "position": [3, 5, 0],
               "components": [{"type": "Puck", "puckValue": 32, "enabled": false}, {"type": "ShapeRenderer", "shape": "disc"}]}])");
    ASSERT_EQ(roots.size(), 3u);
    Frame();
    auto* disc = roots[1]->GetComponent<Engine::ShapeRenderer>();
    Merge({1, 5, 0}, 32);
    float least = 1, most = 0;
    for (int i = 0; i < 30; ++i) {
        least = std::min(least, disc->size.x);
        most = std::max(most, disc->size.x);
        Frame();
    }
    EXPECT_LT(least, 0.85f);
    EXPECT_GT(most, 1.02f);
    EXPECT_FLOAT_EQ(disc->size.x, 1);
    EXPECT_FLOAT_EQ(disc->size.y, 1);
    EXPECT_FLOAT_EQ(roots[1]->transform()->localScale.x, 1.3f);
    EXPECT_FLOAT_EQ(roots[2]->GetComponent<Engine::ShapeRenderer>()->size.x, 1) << "only the survivor";
}

}  // namespace
}  // namespace ShellTest

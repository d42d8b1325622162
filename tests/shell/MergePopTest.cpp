#include "ShellFixture.h"

#include <vector>

#include "engine/render/Palette.h"
#include "engine/render/ParticleEmitter.h"
#include "game/pucks/PuckEvents.h"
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
    EXPECT_EQ(bursts[0]->color, Engine::Palette::PuckColor(16));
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
    EXPECT_EQ(Named("BigValueRing")[0]->color, Engine::Palette::PuckColor(256));
    Run(MergePop::EFFECT_LIFETIME + 0.1);
    EXPECT_TRUE(Named("MergePop").empty());
}

}  // namespace
}  // namespace ShellTest

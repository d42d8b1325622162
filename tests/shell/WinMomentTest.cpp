#include "ShellFixture.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ui/Widget.h"
#include "game/pucks/PuckWinMove.h"
#include "shell/effects/WinMoment.h"

namespace ShellTest {
namespace {

class WinMomentTest : public ShellFixture {};

// The win screen comes 0.2 s into the winning puck's flight. It holds its dim and panel back
// until the puck arrives — or, under the win's slow motion, for at most HOLD_AT_MOST real
// seconds — then celebrates (particles, sound), then dims and shows the panel.
TEST_F(WinMomentTest, TheFlightPlaysInFrontThenACelebrationThenThePanel) {
    struct Case {
        float timeScale;
        float celebrateAfter;  // real seconds from the screen
    };
    for (const Case c : {Case{1.0f, 0.8f}, Case{0.3f, WinMoment::HOLD_AT_MOST}}) {
        SCOPED_TRACE(c.timeScale);
        TearDown();
        SetUp();
        const auto roots = Build(R"([{"name": "Sound", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "audioSource": ""}]},
                  {"name": "Winner", "components": [{"type": "PuckWinMove"}]},
                  {"name": "Win", "active": false,
                   "components": [{"type": "Screen", "color": [0, 0, 0, 0.95], "raycastTarget": true}, {"type": "WinMoment"}],
                   "children": [{"name": "Panel", "components": [{"type": "Picture", "sprite": "panel"}]},
                                {"name": "Continue", "components": [{"type": "Button", "buttonName": "continue"}]}]}])");
        Run(1.2);  // the flight began at 1.0 s
        Engine::Time::SetTimeScale(c.timeScale);
        ASSERT_EQ(roots.size(), 3u);
        Engine::GameObject* win = roots[2];
        win->SetActive(true);
        auto* moment = win->GetComponent<WinMoment>();
        auto* dim = win->GetComponent<Engine::UI::Widget>();
        Engine::GameObject* panel = win->transform()->Find("Panel")->gameObject();
        Frame();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(dim->color.a, 0);
        Run(c.celebrateAfter - 0.1);
        EXPECT_FALSE(moment->celebrated()) << "the flight still plays in front";
        EXPECT_EQ(Engine::AudioDevice::PlayCount("celebration"), 0);
        Run(0.15);
        EXPECT_TRUE(moment->celebrated());
        EXPECT_EQ(Engine::AudioDevice::PlayCount("celebration"), 1);
        EXPECT_NE(runtime->Find("WinCelebration"), nullptr);
        EXPECT_FALSE(panel->activeSelf());
        Run(WinMoment::REVEAL_AFTER + WinMoment::FADE_TIME + 0.05);
        EXPECT_TRUE(moment->revealed());
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_TRUE(win->transform()->Find("Continue")->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(dim->color.a, 0.95f);
        EXPECT_FLOAT_EQ(panel->transform()->localScale.x, 1);
        Engine::Time::SetTimeScale(1);
    }
}

}  // namespace
}  // namespace ShellTest

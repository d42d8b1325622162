/*
 * Checks two debugging components inside a running game. One answers a key press by writing its
 * configured level number to the prefs and switching to the Loader scene. The other keeps a label
 * in step with the version of the remote configuration.
 */
#include "ShellFixture.h"
#include "engine/render/ui/Text.h"
#include "game/hubs/Keys.h"

namespace ShellTest {
namespace {

class ShellDebugTest : public ShellFixture {};

TEST_F(ShellDebugTest, KeySStoresTheLayoutAndReloadsTheFirstScene) {
    int loaderBuilds = 0;
    // This Loader only counts its builds, so the last check can tell a single load from a repeated
    // one.
    runtime->RegisterScene("Loader", [&] { ++loaderBuilds; });
    runtime->RegisterScene("Game", [this] {
        Build(R"([{"name": "Debug", "components": [{"type": "DebugSceneNavigation", "sceneNumToLoad": 5}]}])");
    });
    runtime->LoadScene("Game");
    Run(0.1);
    // A different key goes first and must leave the scene alone.
    Engine::Input::PressKey("a");
    Frame();
    EXPECT_EQ(runtime->activeScene(), "Game");
    Engine::Input::PressKey("s");
    Frame();
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Level), 5);
    EXPECT_EQ(runtime->activeScene(), "Loader");
    EXPECT_EQ(loaderBuilds, 1);
}

TEST_F(ShellDebugTest, DebugUIShowsTheConfigurationVersionAndFollowsALaterOne) {
    VelmoraSpace::VelmoraRemoteConfig::Current().version = "12.3";
    Build(R"([{"name": "Label", "components": [{"type": "Text", "text": "?"}, {"type": "DebugUI", "text": ""}]}])");
    Frame();
    EXPECT_EQ(runtime->Find("Label")->GetComponent<Engine::UI::Text>()->text, "12.3");
    VelmoraSpace::VelmoraRemoteConfig::Current().version = "14";  // the fetched document arrives later
    Frame();
    EXPECT_EQ(runtime->Find("Label")->GetComponent<Engine::UI::Text>()->text, "14");
}

}  // namespace
}  // namespace ShellTest

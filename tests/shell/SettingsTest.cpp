/*
 * Drives the settings screen, its toggles and the panel buttons through simulated button and key
 * presses, then checks object states, the time scale and the stored preferences. Make builds the
 * scene from JSON and fills the pointers the tests use; a test that needs stored choices must
 * write them before calling it. Both stored switches are inverted: 1 means off and 0 means on. The
 * preferences tie the parts together: a toggle press writes them, and a scene built or a screen
 * opened later must show them again.
 */
#include "ShellFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Toggle.h"
#include "game/hubs/Keys.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/PanelButton.h"
#include "shell/settings/SettingsButton.h"
#include "shell/sound/SoundManager.h"
#include "RowName.h"

namespace ShellTest {
namespace {

// The HUD's settings button, the screen with both toggles and its close button, and the sound
// player. `gameSettingsOnScreen` puts GameSettings on the screen itself, so that it is enabled
// and disabled with every opening.
class SettingsTest : public ShellFixture {
protected:
    // The screen starts inactive in both layouts. The last two arguments set the toggles' isOn in
    // the scene, which may disagree with the stored choice.
    void Make(bool gameSettingsOnScreen = true, bool hapticSceneState = true, bool soundSceneState = true) {
        const std::string gameSettings =
            R"({"type": "GameSettings", "hapticToggle": "/Screen/Haptic", "soundsToggle": "/Screen/Sound"})";
        // JSON needs the words true and false, not 1 and 0.
        const auto on = [](bool b) { return std::string(b ? "true" : "false"); };
        // The literal is broken off wherever a choice is spliced in. On Screen the settings
        // component follows another one and so brings its own comma; on Hud it is alone in the
        // array and has none.
        Build(R"([
          {"name": "Sound", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "audioSource": ""}]},
          {"name": "Screen", "active": false, "components": [{"type": "Screen"})" +
              (gameSettingsOnScreen ? ", " + gameSettings : "") + R"(], "children": [
            {"name": "Haptic", "components": [{"type": "Toggle", "buttonName": "settings_haptic", "isOn": )" +
              on(hapticSceneState) + R"(}]},
            {"name": "Sound", "components": [{"type": "Toggle", "buttonName": "settings_sound", "isOn": )" +
              on(soundSceneState) + R"(}]},
            {"name": "Close", "components": [{"type": "Button", "buttonName": "settings_close"}]}
          ]},
          {"name": "Hud", "components": [)" + (gameSettingsOnScreen ? "" : gameSettings) + R"(], "children": [
            {"name": "SettingsButton", "components": [{"type": "Button", "buttonName": "settings"},
              {"type": "SettingsButton", "settingsScreen": "/Screen", "closeButton": "/Screen/Close"}]}
          ]}
        ])");
        settings = (gameSettingsOnScreen ? ScreenObject() : runtime->Find("Hud"))->GetComponent<GameSettings>();
        button = runtime->Find("Hud")->transform()->Find("SettingsButton")->gameObject()->GetComponent<SettingsButton>();
        source = runtime->Find("Sound")->GetComponent<Engine::AudioSource>();
    }
    // Walks the full object list, so the screen is found while it is closed too, and passes over
    // objects already marked as removed.
    Engine::GameObject* ScreenObject() {
        for (auto& o : runtime->objects())
            if (o->name == "Screen" && !o->IsRemoved()) return o.get();
        return nullptr;
    }
    // The frame lets the press take effect before the caller checks anything.
    void Press(const std::string& name) {
        Engine::Input::PressButton(name);
        Frame();
    }
    // These three point to components owned by the scene's objects, and are null until Make has
    // run.
    GameSettings* settings = nullptr;
    SettingsButton* button = nullptr;
    Engine::AudioSource* source = nullptr;
};

TEST_F(SettingsTest, SettingsButtonPausesAndResumesPlay) {
    Make();
    Frame();
    Press("settings");
    EXPECT_TRUE(ScreenObject()->activeSelf());
    EXPECT_TRUE(button->isSettings);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    const float frozen = Engine::Time::time();
    // Run counts unscaled time, so it finishes although the game clock stands still: 30 frames
    // pass and time() must not move.
    Run(0.5);
    EXPECT_FLOAT_EQ(Engine::Time::time(), frozen);

    Press("settings_close");
    EXPECT_FALSE(ScreenObject()->activeSelf());
    EXPECT_FALSE(button->isSettings);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(SettingsTest, EscapeTogglesTheScreen) {
    Make();
    Frame();
    Engine::Input::PressKey("escape");
    Frame();
    EXPECT_TRUE(ScreenObject()->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    // This second press comes at time scale 0, so the key has to work while the game is paused.
    Engine::Input::PressKey("escape");
    Frame();
    EXPECT_FALSE(ScreenObject()->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(SettingsTest, OpenAndCloseSwitchTheObjectAndTheTimeScale) {
    Make();
    // Any object will do: Open and Close act on the one they are given, not on the settings
    // screen. No frame is stepped, so both must act at once.
    Engine::GameObject* panel = runtime->CreateObject("Panel");
    panel->SetActive(false);
    settings->Open(panel);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    settings->Close(panel);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(SettingsTest, SoundsMuteFlipsTheSwitchEachCall) {
    Make();
    ASSERT_NE(SoundManager::Of(*context), nullptr);
    ASSERT_FALSE(Engine::Prefs::HasKey(Keys::Sounds));
    SoundManager::Of(*context)->SoundsMute();
    EXPECT_FALSE(source->enabled());
    // The default of -1 tells a missing key from a stored 0. The first call goes from no key to 1,
    // muted, and the second to 0.
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Sounds, -1), 1);
    SoundManager::Of(*context)->SoundsMute();
    EXPECT_TRUE(source->enabled());
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Sounds, -1), 0);
}

TEST_F(SettingsTest, ReopeningTheScreenKeepsOneListenerPerToggle) {
    Make();
    Frame();
    // The same button opens and closes the screen, so each round enables and disables GameSettings
    // once.
    for (int i = 0; i < 3; ++i) {
        Press("settings");
        Press("settings");
    }
    Press("settings");
    Press("settings_sound");
    // This is the fourth opening. If each had left its listener behind, one press would flip the
    // switch four times and end at 0 instead of 1.
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Sounds, -1), 1) << "one flip, not three or four";
    EXPECT_FALSE(source->enabled());
}

// The component's subscription to its button lives from OnEnable to OnDisable and ends with the
// component, while the button stays.
TEST_F(SettingsTest, APanelButtonActsOnlyWhileEnabledAndLetsItsButtonGoWhenRemoved) {
    Build(R"([{"name": "Panel", "active": false},
              {"name": "Open", "components": [{"type": "Button", "buttonName": "panel_open"},
                                              {"type": "PanelButton", "panel": "/Panel", "show": true}]}])");
    Frame();
    auto* open = runtime->Find("Open");
    Engine::GameObject* panel = nullptr;
    for (auto& o : runtime->objects())
        if (o->name == "Panel") panel = o.get();
    ASSERT_NE(panel, nullptr);
    // A reference to the button's own event, which outlives the PanelButton, so the count can
    // still be read after that component is destroyed.
    auto& clicks = open->GetComponent<Engine::UI::Button>()->onClick;
    auto* panelButton = open->GetComponent<PanelButton>();
    Press("panel_open");
    EXPECT_TRUE(panel->activeSelf());

    panel->SetActive(false);
    panelButton->SetEnabled(false);
    // Only the PanelButton is disabled; the button itself stays enabled, so the next press still
    // reaches it but must find no subscriber.
    EXPECT_EQ(clicks.SubscriberCount(), 0u);
    Press("panel_open");
    EXPECT_FALSE(panel->activeSelf());

    // If disabling left a subscription behind, these three rounds and the enabling after them
    // would add up to four.
    for (int i = 0; i < 3; ++i) {
        panelButton->SetEnabled(true);
        panelButton->SetEnabled(false);
    }
    panelButton->SetEnabled(true);
    EXPECT_EQ(clicks.SubscriberCount(), 1u);
    Press("panel_open");
    EXPECT_TRUE(panel->activeSelf());

    panel->SetActive(false);
    Engine::Destroy(panelButton);
    // The destroyed component is gone only after a frame, so the count is read after it.
    Frame();
    EXPECT_EQ(clicks.SubscriberCount(), 0u);
    Press("panel_open");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(SettingsTest, HapticsOffIsStoredAndShownWhenTheScreenOpensAgain) {
    Make();
    Frame();
    Press("settings");
    Press("settings_haptic");
    EXPECT_FALSE(Platform::Haptics::IsEnabled());
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Haptic, -1), 1);
    Press("settings");
    // Done while the screen is closed and without notifying, so the stored 1 stays; only the
    // reopening can set the toggle back to off.
    settings->hapticToggle->SetIsOnWithoutNotify(true);  // the screen as designed
    Press("settings");
    EXPECT_FALSE(settings->hapticToggle->isOn());
    Platform::Haptics::LightTap();
    // A tap asked for while haptics are off must not be counted.
    EXPECT_EQ(Platform::Haptics::LightCount(), 0);
}

// The stored choices hold from the start, whatever state the scene gives the source and toggles.
struct StoredCase {
    // Stored values as in the preferences, 1 for off and 0 for on.
    int haptic, sounds;
    bool hapticSceneState, soundSceneState;
};
class StoredChoicesTest : public SettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredChoicesTest, AreAppliedAndShownAtStart) {
    const StoredCase c = GetParam();
    // Written before Make, since the components must find them when they start.
    Engine::Prefs::SetInt(Keys::Haptic, c.haptic);
    Engine::Prefs::SetInt(Keys::Sounds, c.sounds);
    // GameSettings goes on the active Hud here. On the closed Screen it would not be enabled until
    // the first opening, and this test never opens it.
    Make(false, c.hapticSceneState, c.soundSceneState);
    Frame();
    EXPECT_EQ(Platform::Haptics::IsEnabled(), c.haptic == 0);
    EXPECT_EQ(source->enabled(), c.sounds == 0);
    // With a stored 1 and a scene toggle that is on, the toggle must turn off, and the reverse for
    // a stored 0.
    EXPECT_EQ(settings->hapticToggle->isOn(), c.haptic == 0);
    EXPECT_EQ(settings->soundsToggle->isOn(), c.sounds == 0);
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Sounds), c.sounds) << "showing the state must not flip it";
}

// The first two rows store the same choices over opposite scene states. The last stores different
// values for haptics and sounds, so mixing up the two keys would show.
INSTANTIATE_TEST_SUITE_P(Settings, StoredChoicesTest,
                         ::testing::Values(StoredCase{1, 1, false, false}, StoredCase{1, 1, true, true},
                                           StoredCase{0, 0, false, false}, StoredCase{0, 1, true, true}),
                         [](const auto& row) {
                             const StoredCase& c = row.param;
                             // Googletest needs a unique name for each row. Of the scene states
                             // only the haptic one is in the name, so a new row that differs just
                             // in soundSceneState would clash with an existing one.
                             return "haptic_" + RowName(c.haptic) + "_sounds_" + RowName(c.sounds) +
                                    (c.hapticSceneState ? "_scene_on" : "_scene_off");
                         });

}  // namespace
}  // namespace ShellTest

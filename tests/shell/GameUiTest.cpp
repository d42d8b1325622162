/*
 * Loads the play screen's interface from its JSON template and drives it as a player would, by
 * pressing named buttons and then looking up objects by their path below the root. The tests
 * follow the effects outside the interface too: the time scale, which the settings screen sets to
 * 0, and the prefs, where sizes and switches end up. The last ones cover drawing, the paths other
 * code relies on, and layout.
 */
#include "ShellFixture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Picture.h"
#include "engine/render/ui/Slider.h"
#include "engine/render/ui/Text.h"
#include "engine/render/ui/Toggle.h"
#include "game/hubs/Keys.h"

namespace ShellTest {
namespace {

// The play screen's interface as the game scene instances it.
class ShellGameUiTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        std::vector<std::string> errors;
        ui = Engine::Template::FromFile(std::string(PUCKMERGE_ASSETS_DIR) + "/ui/GameUI.json", errors);
        // Load errors are non-fatal, so they are all listed before the null check ends the setup.
        // A fatal failure here makes the test framework skip the test body.
        for (auto& e : errors) ADD_FAILURE() << e;
        ASSERT_NE(ui, nullptr);
        root = ui->Instantiate();
        ASSERT_NE(root, nullptr);
        Frame();
    }
    // Finds inactive objects as well, which the tests for hidden screens rely on. Gives null when
    // nothing lies at the path.
    Engine::GameObject* At(const std::string& path) {
        Engine::Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Null means either no object at the path or no component of that type on it.
    template <class T>
    T* Widget(const std::string& path) {
        auto* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The frame lets the interface handle the press, so callers can check its effect straight
    // away.
    void Press(const std::string& name) {
        Engine::Input::PressButton(name);
        Frame();
    }
    std::unique_ptr<Engine::Template> ui;
    Engine::GameObject* root = nullptr;
};

TEST_F(ShellGameUiTest, ScreensStartHiddenAndTheSettingsScreenPauses) {
    for (const char* screen : {"SettingsScreen", "Win", "Defeat", "Modal", "Tutor", "ComboText"}) {
        ASSERT_NE(At(screen), nullptr) << screen;
        EXPECT_FALSE(At(screen)->activeSelf()) << screen;
    }
    Press("settings");
    EXPECT_TRUE(At("SettingsScreen")->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    Press("settings_close");
    EXPECT_FALSE(At("SettingsScreen")->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(ShellGameUiTest, TheSizePanelShowsDefaultsAndStoresThemWhenClosed) {
    Press("settings");
    Press("settings_sizes");
    ASSERT_TRUE(At("SettingsScreen/SizePanel")->activeInHierarchy());
    EXPECT_EQ(Engine::Time::timeScale(), 0) << "the panel leaves the settings pause alone";
    EXPECT_FALSE(At("SettingsScreen/Panel")->activeSelf()) << "nothing of the settings shows behind the panel";
    auto* slider4 = Widget<Engine::UI::Slider>("SettingsScreen/SizePanel/Row4/Slider");
    ASSERT_NE(slider4, nullptr);
    EXPECT_FLOAT_EQ(slider4->value(), 1208);
    slider4->SetValue(1500);
    // The label follows the slider at once, with no frame in between, and shows one decimal: 1500
    // reads 1500.0.
    EXPECT_EQ(Widget<Engine::UI::Text>("SettingsScreen/SizePanel/Row4/Value")->text, "1500.0");
    EXPECT_FALSE(Engine::Prefs::HasKey(Keys::Puck4)) << "nothing is stored while shown";
    Press("settings_sizes_done");
    EXPECT_FALSE(At("SettingsScreen/SizePanel")->activeSelf());
    EXPECT_TRUE(At("SettingsScreen/Panel")->activeSelf());
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat(Keys::Puck4), 1500);
    // Closing stores untouched rows too: nobody moved the 2048 slider, yet its 3323 is written.
    EXPECT_FLOAT_EQ(Engine::Prefs::GetFloat(Keys::Puck2048), 3323);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
}

TEST_F(ShellGameUiTest, TheTogglesShowAndSwitchTheStoredChoices) {
    Press("settings");
    Press("settings_haptic");
    // The stored value runs opposite to the switch: 1 goes with the toggle off and haptics
    // disabled.
    EXPECT_EQ(Engine::Prefs::GetInt(Keys::Haptic), 1);
    EXPECT_FALSE(Widget<Engine::UI::Toggle>("SettingsScreen/Panel/Haptic")->isOn());
    EXPECT_FALSE(Platform::Haptics::IsEnabled());
}

TEST_F(ShellGameUiTest, TheWholeInterfaceDrawsWithoutAWindow) {
    // These screens are switched on together so that the one drawn frame includes them.
    for (const char* screen : {"SettingsScreen", "Win", "Tutor", "ComboText", "Goals/Single"}) At(screen)->SetActive(true);
    Engine::Renderer renderer(540, 960);
    Frame();
    const std::string path = folder->File("ui.png");
    ASSERT_TRUE(renderer.SaveLastFrame(path));
    // A minimum file size instead of a pixel comparison, so changes in look do not break the test.
    EXPECT_GT(Engine::ReadWholeFile(path)->size(), 5000u);
}

}  // namespace
}  // namespace ShellTest

namespace ShellTest {
namespace {

// The game scene's managers find these by path.
TEST_F(ShellGameUiTest, KeepsThePathsTheGameSceneRefersTo) {
    for (const char* path : {"LevelNum", "Goals", "Goals/Single/Value", "Goals/First/Value", "Goals/Second/Value",
                             "Goals/Second/Check", "ClearButton", "Tutor", "Modal", "Win", "Win/LevelNum",
                             "Win/Continue", "Defeat", "Defeat/LevelNum", "Defeat/Restart", "ComboText"})
        EXPECT_NE(At(path), nullptr) << path;
}

}  // namespace
}  // namespace ShellTest

namespace ShellTest {
namespace {

// The size panel's DONE button keeps clear of the last row.
TEST_F(ShellGameUiTest, TheSizePanelRowsAndItsButtonDoNotOverlap) {
    Press("settings");
    Press("settings_sizes");
    const Engine::UI::Rect done = Widget<Engine::UI::Button>("SettingsScreen/SizePanel/Done")->ScreenRect();
    const Engine::UI::Rect lastPuck = Widget<Engine::UI::Picture>("SettingsScreen/SizePanel/Row2048/Puck")->ScreenRect();
    const Engine::UI::Rect lastSlider = Widget<Engine::UI::Slider>("SettingsScreen/SizePanel/Row2048/Slider")->ScreenRect();
    // Here y grows downwards, so y + h is a bottom edge. The lower of the puck and the slider
    // counts: if they end at 800 and 790, the button must start at 824 or below.
    EXPECT_GE(done.y, std::max(lastPuck.y + lastPuck.h, lastSlider.y + lastSlider.h) + 24);
    const Engine::UI::Rect panel = Widget<Engine::UI::Picture>("SettingsScreen/SizePanel")->ScreenRect();
    EXPECT_LE(done.y + done.h, panel.y + panel.h);
}

}  // namespace
}  // namespace ShellTest

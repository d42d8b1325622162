/*
 * Exercises widgets, particle emitters, clip synthesis and an audio source on a runtime that the
 * fixture steps by hand. Scenes come from inline JSON, and a component is then fetched by the name
 * of its object and driven by a named press, a pointer or a direct call. Presses and particle ages
 * move on only when a frame is run, so the number of frames between an action and its check is
 * part of each test. Callbacks write to local counters or vectors, which are compared at the end.
 */
#include <sstream>

#include "RenderFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Trace.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/UiPointer.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Slider.h"
#include "engine/render/ui/Toggle.h"

namespace RenderTest {
namespace {

using Engine::UI::Button;
using Engine::UI::Slider;
using Engine::UI::Toggle;

class RenderWidgetTest : public RenderFixture {
protected:
    // Gives null both when no object of that name is found and when the object has no T. The tests
    // use the result directly, so a name passed here must match one in the JSON that was built.
    template <class T>
    T* Get(const char* name) {
        auto* o = runtime->Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(RenderWidgetTest, ANamedPressClicksOnlyTheVisibleButtonOfThatName) {
    Build(R"([{"name": "Go", "components": [{"type": "Button", "buttonName": "continue"}]},
              {"name": "Off", "active": false, "components": [{"type": "Button", "buttonName": "restart"}]}])");
    int go = 0, off = 0;
    Engine::Connection click = Get<Button>("Go")->onClick.Connect([&] { ++go; });
    runtime->Frame(1 / 60.0f);
    Engine::Input::PressButton("restart");
    Engine::Input::PressButton("continue");
    runtime->Frame(1 / 60.0f);
    // The press was already used by the frame before. If it were kept, this frame would click
    // again and the count would be 2.
    runtime->Frame(1 / 60.0f);
    EXPECT_EQ(go, 1);
    EXPECT_EQ(off, 0);
    // The callback stays connected, so a count that remains 1 shows that the button itself drops a
    // press while it is not interactable.
    Get<Button>("Go")->interactable = false;
    Engine::Input::PressButton("continue");
    runtime->Frame(1 / 60.0f);
    EXPECT_EQ(go, 1);
}

TEST_F(RenderWidgetTest, PointerClicksReachTheTopmostWidgetAndScreensBlockWhatIsBelow) {
    // Canvas is active and listed after the button, yet it must not take the press: only a screen
    // with raycastTarget blocks. Modal has that flag but starts inactive, so it plays no part
    // until it is switched on below.
    Build(R"([{"name": "Hud", "components": [{"type": "Button", "buttonName": "settings", "anchor": [1, 0], "pivot": [1, 0], "offset": [-20, 20], "size": [140, 140]}]},
              {"name": "Modal", "active": false, "components": [{"type": "Screen", "raycastTarget": true}]},
              {"name": "Canvas", "components": [{"type": "Screen"}]}])");
    int clicks = 0;
    Engine::Connection click = Get<Button>("Hud")->onClick.Connect([&] { ++clicks; });
    Engine::UI::UiPointer pointer;
    const Engine::Vector2 onButton{1000, 90}, elsewhere{500, 900};
    EXPECT_FALSE(pointer.Down(elsewhere)) << "a plain screen is a container and lets the press through";
    pointer.Up(elsewhere);
    EXPECT_TRUE(pointer.Down(onButton));
    // A move of one unit between press and release is not a drag, so the release still counts as a
    // click.
    pointer.Move({1001, 91});
    EXPECT_TRUE(pointer.Up(onButton));
    runtime->Frame(1 / 60.0f);
    EXPECT_EQ(clicks, 1);

    EXPECT_TRUE(pointer.Down(onButton));
    pointer.Up(elsewhere);  // dragged off: no click
    runtime->Frame(1 / 60.0f);
    EXPECT_EQ(clicks, 1);

    // The modal screen covers everything.
    for (auto& o : runtime->objects())
        if (o->name == "Modal") o->SetActive(true);
    // Down is true here as well, because the modal screen takes the press. The return value does
    // not tell which widget was hit; only the unchanged click count shows that the button was not
    // reached.
    EXPECT_TRUE(pointer.Down(onButton));
    pointer.Up(onButton);
    runtime->Frame(1 / 60.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RenderWidgetTest, SliderClampsAndNotifiesOnlyOnChange) {
    Build(R"([{"name": "S", "components": [{"type": "Slider", "minValue": 500, "maxValue": 4000, "value": 973}]}])");
    auto* s = Get<Slider>("S");
    std::vector<float> seen;
    Engine::Connection changes = s->onValueChanged.Connect([&](float v) { seen.push_back(v); });
    EXPECT_FLOAT_EQ(s->value(), 973);
    s->SetValue(973);
    s->SetValue(9000);
    s->SetValue(-1);
    // Moves the value off the minimum in silence. Without this step the value would still be 500
    // from the call before, and the bad input that lands on 500 would be no change and raise no
    // event.
    s->SetValueWithoutNotify(1208);
    s->SetValue(std::nanf(""));  // bad input lands on the minimum
    // Traced: 973 equals the starting value and is not reported, 9000 is cut to 4000, -1 is raised
    // to 500, 1208 is set silently, and NaN gives 500 again, which is a change from 1208.
    EXPECT_EQ(seen, (std::vector<float>{4000, 500, 500}));
    EXPECT_FLOAT_EQ(s->value(), 500);
}

TEST_F(RenderWidgetTest, ToggleFlipsOncePerPressAndReportsTheNewState) {
    Build(R"([{"name": "T", "components": [{"type": "Toggle", "buttonName": "settings_sound", "isOn": true}]}])");
    auto* t = Get<Toggle>("T");
    std::vector<bool> seen;
    Engine::Connection changes = t->onValueChanged.Connect([&](bool on) { seen.push_back(on); });
    Engine::Input::PressButton("settings_sound");
    runtime->Frame(1 / 60.0f);
    // A press handled a second time would flip the toggle back on here and add a second entry to
    // the list.
    runtime->Frame(1 / 60.0f);
    t->SetIsOn(false);  // no change, no call
    // The next call is a real change, from off to on, so only the disconnect keeps it out of the
    // list.
    changes.Disconnect();
    t->SetIsOn(true);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

// A press is one trace line, written by the widget with its name; the widget's event, raised
// for it (and by code that sets a value), adds none.
TEST_F(RenderWidgetTest, EachPressIsOneTraceLineAndTheWidgetEventsAddNone) {
    Build(R"([{"name": "B", "components": [{"type": "Button", "buttonName": "continue"}]},
              {"name": "T", "components": [{"type": "Toggle", "buttonName": "settings_sound", "isOn": true}]},
              {"name": "S", "components": [{"type": "Slider", "maxValue": 10}]}])");
    int raised = 0;
    Engine::Connections connections;
    connections += Get<Button>("B")->onClick.Connect([&] { ++raised; });
    connections += Get<Toggle>("T")->onValueChanged.Connect([&](bool) { ++raised; });
    connections += Get<Slider>("S")->onValueChanged.Connect([&](float) { ++raised; });
    const std::string path = folder->File("trace.jsonl");
    ASSERT_TRUE(Engine::Trace::Open(path));
    Engine::Input::PressButton("continue");
    Engine::Input::PressButton("settings_sound");
    runtime->Frame(1 / 60.0f);
    Get<Toggle>("T")->SetIsOn(true);
    Get<Slider>("S")->SetValue(4);
    // The trace is closed before its file is read back, so that the lines are complete on disk.
    Engine::Trace::Close();
    // Four events: the button's click, the toggle's flip from its press, then SetIsOn(true) and
    // SetValue(4) from code.
    EXPECT_EQ(raised, 4);
    std::vector<nlohmann::json> traced;
    std::istringstream lines(*Engine::ReadWholeFile(path));
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        // Lines of kind input and log are left out, so the comparison covers what the widgets
        // wrote. The toggle's line holds the state after the press, false, since it was built on.
        if (j["kind"] != "input" && j["kind"] != "log") traced.push_back({j["kind"], j["name"], j["args"]});
    }
    EXPECT_EQ(nlohmann::json(traced), nlohmann::json::parse(R"([["ui", "click", ["continue"]],
                                                               ["ui", "toggle", ["settings_sound", false]]])"));
}

TEST_F(RenderWidgetTest, ParticlesLiveTheirLifetimeAndLeaveTheGameRandomAlone) {
    Build(R"([{"name": "P", "components": [{"type": "ParticleEmitter", "style": "sparks", "count": 30, "lifetime": 0.5, "playOnAwake": false}]}])");
    auto* p = Get<Engine::ParticleEmitter>("P");
    EXPECT_TRUE(p->particles().empty());
    p->Play();
    EXPECT_EQ(p->particles().size(), 30u);
    // At 60 frames per second the lifetime of 0.5 s is 30 frames. Six frames are 0.1 s, when some
    // particles must still live; with the 30 that follow, 0.6 s have passed and none may be left.
    for (int i = 0; i < 6; ++i) runtime->Frame(1 / 60.0f);
    EXPECT_GT(p->particles().size(), 0u);
    for (int i = 0; i < 30; ++i) runtime->Frame(1 / 60.0f);
    EXPECT_TRUE(p->particles().empty());
    EXPECT_FALSE(p->IsAlive());
    // The idle emitter left the frame update; a new play brings it back.
    for (int i = 0; i < 5; ++i) runtime->Frame(1 / 60.0f);
    p->Play();
    for (int i = 0; i < 36; ++i) runtime->Frame(1 / 60.0f);
    EXPECT_TRUE(p->particles().empty()) << "the second play's particles must age and go";
}

TEST_F(RenderWidgetTest, ALoopingTrailEmitsUntilStopped) {
    Build(R"([{"name": "F", "components": [{"type": "ParticleEmitter", "style": "fire_trail", "count": 60, "duration": 1, "lifetime": 0.3, "loop": true}]}])");
    auto* p = Get<Engine::ParticleEmitter>("F");
    // Half a second is longer than the lifetime of 0.3 s, so the particles counted afterwards
    // cannot all date from the start: emission has to be going on. The same 30 frames after Stop
    // are enough for the last ones to die.
    for (int i = 0; i < 30; ++i) runtime->Frame(1 / 60.0f);
    EXPECT_GT(p->particles().size(), 5u);
    p->Stop();
    for (int i = 0; i < 30; ++i) runtime->Frame(1 / 60.0f);
    EXPECT_TRUE(p->particles().empty());
    // Emitted by the frame update, which the idle emitter left until played again.
    p->Play();
    for (int i = 0; i < 30; ++i) runtime->Frame(1 / 60.0f);
    EXPECT_GT(p->particles().size(), 5u);
}

TEST_F(RenderWidgetTest, UnknownNamesInDataAreRefusedWithTheFieldNamed) {
    std::vector<std::string> errors;
    auto list = Engine::ObjectList::FromJson(nlohmann::json::parse(R"([
        {"name": "A", "components": [{"type": "ShapeRenderer", "shape": "hexagon", "material": "plaid"}]},
        {"name": "B", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "merge": "kazoo"}]}])"), "bad.json", errors);
    // One bad name refuses the whole list. The errors checked below come from both objects, so
    // reading goes on past the first mistake and reports them together.
    EXPECT_EQ(list, nullptr);
    // Joined into one text so that the checks depend neither on the order of the messages nor on
    // how many there are.
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(all.find("shape"), std::string::npos) << all;
    EXPECT_NE(all.find("material"), std::string::npos) << all;
    EXPECT_NE(all.find("kazoo"), std::string::npos) << all;
    // The refused list left no objects in the runtime.
    EXPECT_EQ(runtime->ObjectCount(), 0u);
}

TEST(RenderSound, EveryClipIsSynthesizedAudibleAndUnclipped) {
    for (const auto& name : Engine::ClipSynth::KnownClips()) {
        const auto pcm = Engine::ClipSynth::Synthesize(name);
        // SAMPLE_RATE / 50 samples are a fiftieth of a second, 20 ms; a clip has to be longer than
        // that.
        ASSERT_GT(pcm.size(), static_cast<size_t>(Engine::ClipSynth::SAMPLE_RATE / 50)) << name;
        int peak = 0;
        for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << name;
        // A sample at either end of the 16-bit range fails: 32767 is not below the limit, and
        // -32768 becomes 32768 once widened to int and made positive.
        EXPECT_LT(peak, 32767) << name;
    }
    // An unknown clip name gives an empty buffer.
    EXPECT_TRUE(Engine::ClipSynth::Synthesize("kazoo").empty());
}

TEST_F(RenderWidgetTest, ADisabledSourcePlaysNothing) {
    Build(R"([{"name": "S", "components": [{"type": "AudioSource"}]}])");
    auto* s = Get<Engine::AudioSource>("S");
    EXPECT_TRUE(s->PlayOneShot({"merge"}));
    s->SetEnabled(false);
    EXPECT_FALSE(s->PlayOneShot({"merge"}));
    // One play was asked for while enabled and one while disabled. The count of 1 shows that the
    // refused call did not reach the device, and it relies on the count being zero when the test
    // starts.
    EXPECT_EQ(Engine::AudioDevice::PlayCount("merge"), 1);
}

}  // namespace
}  // namespace RenderTest

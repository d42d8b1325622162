/*
 * Raises game events on the shared hubs and counts, by clip name, what the sound manager starts on
 * the audio device. SetUp loads the real loader scene, which brings the SoundManager under test,
 * and registers a second scene holding another one. Time moves only through Step, so events raised
 * without a step between them fall at the same moment, which is what the throttle tests rely on.
 * The counters add up until reset, so a test that checks several clips or values clears them each
 * time.
 */
#include "ShellFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "game/hubs/LaunchEvents.h"
#include "game/hubs/LevelEvents.h"
#include "game/hubs/PuckEvents.h"
#include "shell/sound/SoundManager.h"

namespace ShellTest {
namespace {

using Engine::AudioDevice;

class SoundManagerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        runtime->RegisterScene("First", [this] { BuildSceneFile("scenes/Loader.json"); });
        // Brings a SoundManager of its own, to see how a copy behaves while the first one is still
        // there.
        runtime->RegisterScene("Second", [this] {
            Build(R"([{"name": "Sound2", "components": [{"type": "AudioSource"}, {"type": "SoundManager", "audioSource": ""}]}])");
        });
        runtime->LoadScene("First");
        Frame();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // manager without checking it again.
        ASSERT_NE(SoundManager::Of(*context), nullptr);
    }
    // Frames of 0.01 s, for the throttle's 0.1 s window.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) runtime->Frame(0.01f);
    }
};

struct EventCase {
    const char* clip;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*raise)();
};

TEST_F(SoundManagerTest, EachGameEventPlaysItsClipOnce) {
    const EventCase cases[] = {
        {"launch", [] { Engine::Shared<LaunchEvents>().OnPuckLaunch.Raise(); }},
        {"win", [] { Engine::Shared<LevelEvents>().OnWinGame.Raise(); }},
        {"merge", [] { Engine::Shared<PuckEvents>().OnMerge.Raise(); }},
        {"merge2x", [] { Engine::Shared<PuckEvents>().OnCombo2x.Raise(); }},
        {"merge3x", [] { Engine::Shared<PuckEvents>().OnCombo3x.Raise(); }},
        {"collision", [] { Engine::Shared<PuckEvents>().OnCollider.Raise(); }},
    };
    for (const auto& c : cases) {
        AudioDevice::ResetCounters();
        c.raise();
        EXPECT_EQ(AudioDevice::PlayCount(c.clip), 1) << c.clip;
        // The total shows that no other clip started along with the expected one.
        EXPECT_EQ(AudioDevice::TotalPlays(), 1) << c.clip;
        // 0.2 s, longer than the throttle's window, so no case can affect the next.
        Step(20);
    }
}

TEST_F(SoundManagerTest, CollisionsAreThrottledToOneStartPerTenthOfASecond) {
    for (int i = 0; i < 10; ++i) {
        Engine::Shared<PuckEvents>().OnCollider.Raise();
        // Steps after every second collision: five frames, 0.05 s in all.
        if (i % 2) Step(1);  // ten collisions within 0.05 s
    }
    EXPECT_EQ(AudioDevice::PlayCount("collision"), 1);
    // With the five frames above this makes eleven, just past the 0.1 s window.
    Step(6);  // 0.11 s after the first
    Engine::Shared<PuckEvents>().OnCollider.Raise();
    EXPECT_EQ(AudioDevice::PlayCount("collision"), 2);
    Engine::Shared<PuckEvents>().OnCollider.Raise();
    EXPECT_EQ(AudioDevice::PlayCount("collision"), 2) << "dropped, not queued";
    // A queued collision would have started within these 0.2 s.
    Step(20);
    EXPECT_EQ(AudioDevice::PlayCount("collision"), 2);
}

TEST_F(SoundManagerTest, NothingPlaysWhileMuted) {
    SoundManager::Of(*context)->SoundsMute();
    Engine::Shared<PuckEvents>().OnMerge.Raise();
    Engine::Shared<LaunchEvents>().OnPuckLaunch.Raise();
    EXPECT_EQ(AudioDevice::TotalPlays(), 0);
    SoundManager::Of(*context)->SoundsMute();
    Engine::Shared<PuckEvents>().OnMerge.Raise();
    // Exactly one: the merge raised while muted is not made up for later.
    EXPECT_EQ(AudioDevice::PlayCount("merge"), 1);
}

TEST_F(SoundManagerTest, ALaterCopyRemovesItselfAndTheFirstKeepsPlaying) {
    SoundManager* first = SoundManager::Of(*context);
    runtime->LoadScene("Second");
    // Frames for the scene to load and the extra copy to be removed.
    Step(2);
    EXPECT_EQ(SoundManager::Of(*context), first);
    EXPECT_EQ(runtime->Find("Sound2"), nullptr);
    Engine::Shared<PuckEvents>().OnMerge.Raise();
    // A copy that was still subscribed would make this two.
    EXPECT_EQ(AudioDevice::PlayCount("merge"), 1);
}

TEST_F(SoundManagerTest, ASecondGameHasASoundManagerOfItsOwn) {
    SoundManager* first = SoundManager::Of(*context);
    Engine::Context second;
    {
        // While the scope lives, `second` is the current context, so the components made here
        // belong to it. The scope ends before the first game is checked again.
        Engine::Context::Scope scope(second);
        Engine::GameObject* object = second.runtime().CreateObject("Sound");
        object->AddComponent<Engine::AudioSource>();
        SoundManager* own = object->AddComponent<SoundManager>();
        second.runtime().Frame(0.01f);
        EXPECT_EQ(SoundManager::Of(second), own) << "not taken for a copy of the first game's";
        EXPECT_EQ(second.runtime().Find("Sound"), object);
    }
    EXPECT_EQ(SoundManager::Of(*context), first);
}

TEST_F(SoundManagerTest, TheThrottleClearsInTheNextScene) {
    Engine::Shared<PuckEvents>().OnCollider.Raise();
    runtime->LoadScene("Second");
    // 0.12 s in the new scene: the throttle closed by the collision in the old scene must open
    // again there, although the load came in between.
    Step(12);
    Engine::Shared<PuckEvents>().OnCollider.Raise();
    EXPECT_EQ(AudioDevice::PlayCount("collision"), 2);
}

TEST_F(SoundManagerTest, PlaysAreTraced) {
    const std::string path = folder->File("trace.jsonl");
    ASSERT_TRUE(Engine::Trace::Open(path));
    Engine::Shared<PuckEvents>().OnMerge.Raise();
    // Closed before reading, so that the file is complete.
    Engine::Trace::Close();
    const auto text = Engine::ReadWholeFile(path);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find(R"("kind":"sound","name":"merge")"), std::string::npos) << *text;
}


// A merge sounds higher the higher its value; a big value adds a sparkle.
TEST_F(SoundManagerTest, AMergeSoundsHigherForAHigherValue) {
    // Compares each value with its half, from 8 against 4 up to 4096 against 2048, so the notes
    // must rise strictly over the whole range.
    for (int v = 8; v <= 4096; v *= 2) EXPECT_GT(SoundManager::MergeNote(v), SoundManager::MergeNote(v / 2)) << v;
    for (int v : {128, 256, 2048}) {
        SCOPED_TRACE(v);
        AudioDevice::ResetCounters();
        // The value comes first, as in a real merge, because OnMerge carries none itself.
        Engine::Shared<PuckEvents>().OnAddValueToSpawner.Raise(v);
        Engine::Shared<PuckEvents>().OnMerge.Raise();
        EXPECT_EQ(AudioDevice::PlayCount("merge"), 1);
        EXPECT_EQ(AudioDevice::PlayCount("sparkle"), v >= SoundManager::BIG_VALUE ? 1 : 0);
    }
    // The note is the clip's pitch: twelve semitones up is an octave, twice the crossings.
    auto crossings = [](int note) {
        const std::vector<int16_t> pcm = Engine::ClipSynth::Synthesize("merge", note);
        int n = 0;
        // The window runs from 0.05 s to 0.125 s of the clip.
        const size_t from = Engine::ClipSynth::SAMPLE_RATE / 20, to = Engine::ClipSynth::SAMPLE_RATE / 8;  // past the click
        // Counts sign changes, with zero taken as positive; a higher pitch gives more of them in
        // the same window. The size check covers a clip shorter than the window.
        for (size_t i = from + 1; i < to && i < pcm.size(); ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0);
        return n;
    };
    const int base = crossings(0);
    EXPECT_GT(crossings(5), base);
    // The window cuts the wave at arbitrary points, so a tenth of the base count is allowed: a
    // base of 80 would accept 152 to 168.
    EXPECT_NEAR(crossings(12), 2 * base, base * 0.1);
}

}  // namespace
}  // namespace ShellTest

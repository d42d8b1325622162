// The engine draws and plays the game's content only through what the game registered: a
// registered picture must be found by its name or its prefix (with the whole name handed to
// it), and a registered colour or clip must be the one looked up, replaced in place when
// registered again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/audio/ClipSynth.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageStore.h"
#include "engine/render/Palette.h"
#include "engine/render/PictureBook.h"
#include "engine/render/TextRenderer.h"

namespace {

std::vector<std::string> drawn;  // names the test drawing was called with

void Record(Engine::Canvas&, Engine::TextRenderer&, const std::string& name, float, float, float, float, Engine::Color) {
    drawn.push_back(name);
}

std::vector<int16_t> TestTone(float hz, int note) {
    Engine::ClipSynth::Buffer b(0.1f);
    const float f = hz * static_cast<float>(1 + note);
    Engine::ClipSynth::Tone(b, 0, 0.1f, f, f, 0.5f, 5);
    return Engine::ClipSynth::ToPcm(b);
}

TEST(ContentRegistration, PicturesAreFoundByTheirNameOrTheirPrefix) {
    Engine::PictureBook::Register("registration-test:", Record);
    Engine::PictureBook::Register("registration-test-plain", Record);
    Engine::DrawList list;
    Engine::ImageStore images;
    Engine::Canvas canvas(list, images);
    Engine::TextRenderer text(canvas);
    TempFolder folder;
    Engine::PictureBook pictures(folder.path());
    drawn.clear();
    list.Begin(64, 64, {0, 0, 0, 1});
    for (const char* name : {"registration-test:16", "registration-test-plain", "registration-test-plain:2", "registration-test"})
        pictures.Draw(canvas, text, name, 0, 0, 64, 64, {1, 1, 1, 1}, false);
    EXPECT_EQ(drawn, (std::vector<std::string>{"registration-test:16", "registration-test-plain"}));
}

TEST(ContentRegistration, ColoursAndClipsAreTheRegisteredOnesAndARegistrationReplaces) {
    Engine::Palette::Register("registration-test", {0.25f, 0.5f, 0.75f, 1});
    Engine::Palette::Register("registration-test", {0.5f, 0.5f, 0.5f, 0.5f});
    Engine::Color c;
    ASSERT_TRUE(Engine::Palette::Find("registration-test", c));
    EXPECT_EQ(c, (Engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(Engine::Palette::Find("registration-test-missing", c));

    // Real clips: the registry is the process's, and other tests play every clip it knows.
    Engine::ClipSynth::Register("registration-test", [](int note) { return TestTone(220, note); });
    Engine::ClipSynth::Register("registration-test", [](int note) { return TestTone(440, note); });
    ASSERT_NE(TestTone(220, 7), TestTone(440, 7));
    EXPECT_EQ(Engine::ClipSynth::Synthesize("registration-test", 7), TestTone(440, 7));
    const auto& known = Engine::ClipSynth::KnownClips();
    EXPECT_EQ(std::count(known.begin(), known.end(), "registration-test"), 1);
}

}  // namespace

// Which font draws which character, and in what order runs stand on screen.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/render/FontLookup.h"
#include "engine/render/TextFonts.h"
#include "engine/render/TextUtf8.h"

namespace {

using Engine::TextFonts;
using Engine::TextRun;

// Opens SDL_ttf around each test and gathers the warnings logged meanwhile, so that a test can
// demand none or exactly one.
class TextFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        logged = Engine::Log::MessageReceived().Connect([this](const std::string& m, const std::string&, Engine::LogLevel l) {
            if (l == Engine::LogLevel::Warning) warnings.push_back(m);
        });
    }
    void TearDown() override {
        // The order matters: the fonts have to be closed while SDL_ttf is still running, and the
        // members' destructors run only after TearDown, too late for that.
        logged.Disconnect();
        fonts.Close();
        TTF_Quit();
    }
    // Declared first, so it is built before the other members and outlives them.
    Engine::Context context;  // whose log the warnings go to
    // Splits one line into runs with the fonts under test choosing the faces. Characters without a
    // glyph are added to `missing`; callers that do not care leave it null.
    std::vector<TextRun> Runs(const std::string& line, std::vector<char32_t>* missing = nullptr) {
        return Engine::SplitRuns(Engine::Utf8::Decode(line), [this](char32_t c, int prev) { return fonts.FaceFor(c, prev); },
                                 missing);
    }
    TextFonts fonts;
    // Holds warnings only; messages of other levels are dropped by the listener.
    std::vector<std::string> warnings;
    Engine::Connection logged;
};

// Every text the interface and the bundled document can show, with its document column.
std::vector<std::pair<std::string, std::string>> ShownTexts() {
    std::vector<std::pair<std::string, std::string>> texts;
    const std::string assets = PUCKMERGE_ASSETS_DIR;
    // Nothing checks that the file opened: parsing an unopened stream throws, which fails the
    // test.
    std::ifstream doc(assets + "/kit/GameConfig_5f3c9a1e7b2d4c68a0e9f1b3d7c5a2e4_1.0.0");
    const nlohmann::json document = nlohmann::json::parse(doc);
    for (const auto& row : document.at("localization"))
        for (const auto& [column, text] : row.items())
            if (column != "code") texts.emplace_back(column, text.get<std::string>());
    // A std::function, because the lambda calls itself by name. It descends through every object
    // and array and collects string values found under "text" or "label" at any depth.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (const char* field : {"text", "label"})
                if (j.contains(field) && j[field].is_string()) texts.emplace_back("scene", j[field].get<std::string>());
            for (const auto& [name, value] : j.items()) walk(value);
        } else if (j.is_array()) {
            for (const auto& value : j) walk(value);
        }
    };
    // These texts have no document column, so failures name them "scene".
    for (const char* folder : {"ui", "scenes"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets + "/" + folder)) {
            std::ifstream in(entry.path());
            walk(nlohmann::json::parse(in));
        }
    return texts;
}

TEST_F(TextFontsTest, EveryShownCharacterHasAGlyphInTheFaceOfItsScript) {
    using S = Engine::TextScript;
    const auto texts = ShownTexts();
    // Without this an empty or shrunken collection would let the loops below pass with little or
    // nothing checked.
    ASSERT_GT(texts.size(), 300u);
    // Characters of scripts not listed here are not tied to a face; they only need a glyph
    // somewhere.
    const std::map<S, int> faceOfScript = {{S::Latin, TextFonts::PRIMARY},      {S::Cyrillic, TextFonts::PRIMARY},
                                           {S::Arabic, TextFonts::ARABIC},      {S::Devanagari, TextFonts::DEVANAGARI},
                                           {S::Han, TextFonts::CJK},            {S::Hiragana, TextFonts::CJK},
                                           {S::Katakana, TextFonts::CJK},       {S::Hangul, TextFonts::CJK}};
    for (const auto& [column, text] : texts) {
        std::stringstream lines(text);
        // Runs takes a single line, so the text is cut at its newlines first; a newline would
        // otherwise be looked up like a character.
        for (std::string line; std::getline(lines, line);) {
            std::vector<char32_t> missing;
            Runs(line, &missing);
            EXPECT_TRUE(missing.empty()) << column << ": " << line;
        }
        for (char32_t c : Engine::Utf8::Decode(text)) {
            if (auto it = faceOfScript.find(Engine::ScriptOf(c)); it != faceOfScript.end()) {
                EXPECT_EQ(fonts.FaceFor(c), it->second) << column << ": " << text;
            }
        }
    }
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(TextFontsTest, RunsStandInScreenOrder) {
    struct Case {
        const char* line;
        std::vector<std::pair<std::string, bool>> runs;  // text, right to left; left to right on screen
    };
    // The Arabic line is stored with the word first and the number last, yet 12 is expected first
    // because it stands on the left. The space stays with the Arabic run, whose text keeps its
    // stored order.
    const Case cases[] = {
        {"level 5", {{"level 5", false}}},
        {"المستوى 12", {{"12", false}, {"المستوى ", true}}},
        {"كومبو", {{"كومبو", true}}},
        {"64 तक मिलाएँ", {{"64 तक मिलाएँ", false}}},
        {"レベル 3", {{"レベル 3", false}}},
    };
    for (const Case& c : cases) {
        const auto runs = Runs(c.line);
        std::vector<std::pair<std::string, bool>> got;
        for (const TextRun& r : runs) {
            // Neighbouring runs that differ only in face read as one here.
            if (!got.empty() && got.back().second == r.rightToLeft) got.back().first += r.text;
            else got.emplace_back(r.text, r.rightToLeft);
        }
        EXPECT_EQ(got, c.runs) << c.line;
    }
}

TEST_F(TextFontsTest, ACharacterNoFaceHasIsLeftOutWithOneWarning) {
    std::vector<char32_t> missing;
    const auto runs = Runs("a\uE000b\uE000", &missing);
    // Both occurrences are listed, while the warning below comes once per character. The gaps do
    // not split the run either: a and b join into "ab".
    EXPECT_EQ(missing, (std::vector<char32_t>{0xE000, 0xE000}));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "ab");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Text: no font has a glyph for U+E000; it is left out");
}

TEST_F(TextFontsTest, AFileOpensOnceForEverySizeAndTheHalo) {
    TTF_Font* small = fonts.Font(TextFonts::CJK, 20);
    ASSERT_NE(small, nullptr);
    // Read now, because the next call resizes the very same font; a pointer from Font has the
    // asked size only until the file is asked for again.
    const int smallHeight = TTF_FontHeight(small);
    TTF_Font* large = fonts.Font(TextFonts::CJK, 40);
    EXPECT_EQ(large, small) << "one font for the file";
    EXPECT_GT(TTF_FontHeight(large), smallHeight * 3 / 2) << "set to the size asked for";
    // The halo is an outline set on the shared font, so the plain request that follows has to take
    // it off again.
    EXPECT_GT(TTF_GetFontOutline(fonts.Font(TextFonts::CJK, 40, true)), 0);
    EXPECT_EQ(TTF_GetFontOutline(fonts.Font(TextFonts::CJK, 40)), 0);
    EXPECT_EQ(TTF_FontHeight(fonts.Font(TextFonts::CJK, 20)), smallHeight);
    ASSERT_NE(fonts.Font(TextFonts::PRIMARY, 20), nullptr);
    // The primary and the CJK face may come from the same file, depending on the fonts installed,
    // and then only one is open.
    const size_t files = TextFonts::File(TextFonts::PRIMARY).path == TextFonts::File(TextFonts::CJK).path ? 1 : 2;
    EXPECT_EQ(fonts.OpenFiles(), files);
}

TEST(FontLookup, FindsAnyInstalledFaceThatCoversTheScript) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    struct Case {
        Engine::FontQuery query;
        bool found;
    };
    // A query succeeds only if one face has all its samples. In the last case A alone would be
    // found, but the private use character beside it makes the whole query fail.
    const Case cases[] = {
        // Families that are not installed: whatever face has the characters.
        {{{"No Such Family"}, {U'\u3042', U'\u4E00'}, "ja"}, true},
        {{{"No Such Family"}, {U'\u0627'}, "ar"}, true},
        {{{"DejaVu Sans"}, {U'A'}, "en"}, true},
        // A character of no installed face (the last private use point).
        {{{"DejaVu Sans"}, {U'A', U'\U0010FFFD'}, "en"}, false},
    };
    std::vector<Engine::FontQuery> queries;
    for (const Case& c : cases) queries.push_back(c.query);
    const auto found = Engine::FindFonts(queries);
    // Answers are matched to queries by position, so the sizes have to agree before the loop
    // indexes both.
    ASSERT_EQ(found.size(), queries.size());
    for (size_t i = 0; i < queries.size(); ++i) {
        EXPECT_EQ(!found[i].path.empty(), cases[i].found) << "case " << i << ": " << found[i].path;
        // An empty path means nothing was found, so there is no font to open.
        if (found[i].path.empty()) continue;
        // A font file can hold several faces, so the path alone does not name one; the index picks
        // it.
        TTF_Font* f = TTF_OpenFontIndex(found[i].path.c_str(), 20, found[i].index);
        ASSERT_NE(f, nullptr) << found[i].path;
        // Tests the characters and not the family name, since any covering face is a valid answer.
        for (char32_t c : queries[i].samples) EXPECT_TRUE(TTF_GlyphIsProvided32(f, c)) << found[i].path;
        TTF_CloseFont(f);
    }
    TTF_Quit();
}

}  // namespace

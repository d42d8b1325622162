/*
 * Checks how the kit picks a language, looks up and fills in its texts, and puts them on screen.
 * Setup both chooses the language, from the run option or the locale variables, and merges a list
 * of texts into a table that outlives the call. Lookups and the VelmoraLocalizationText component
 * then read that shared state, so a test sets its environment before it calls Setup. One test also
 * walks the game's interface files and holds the bundled document to the keys they use.
 */
#include "KitTestSupport.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/Template.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Text.h"
#include "engine/render/ui/Toggle.h"
#include "kit/VelmoraLocalization.h"
#include "kit/VelmoraLocalizationText.h"

using namespace KitTest;
using Engine::LogLevel;
using VelmoraSpace::LocalizationData;
using VelmoraSpace::VelmoraLocalization;

// Tests that set LANG unset it at their end, because environment variables belong to the whole
// process and would steer the tests that follow.
class VelmoraLocalizationTest : public KitFixture {
protected:
    // One row with only some columns filled. German, Hindi and Chinese differ from the English
    // text, so the text that comes back shows which column was read.
    static std::vector<LocalizationData> Document() {
        LocalizationData d;
        d.code = "hello";
        d.en = "Hello";
        d.de = "Hallo";
        d.hi = "नमस्ते";
        d.zh = "你好";
        return {d};
    }
};

TEST_F(VelmoraLocalizationTest, DeviceLanguageRules) {
    struct Case {
        const char* lang;
        const char* text;
        int warnings;
    };
    // Dutch and Swahili both end in English, but only Dutch is reported by name as unsupported; sw
    // falls back without a warning. The three Chinese locales, with region CN, TW or none, all
    // read the one zh column.
    for (Case c : {Case{"de_DE.UTF-8", "Hallo", 0}, Case{"nl_NL.UTF-8", "Hello", 1}, Case{"hi_IN.UTF-8", "नमस्ते", 0},
                   Case{"sw_KE.UTF-8", "Hello", 0}, Case{"zh_CN.UTF-8", "你好", 0}, Case{"zh_TW.UTF-8", "你好", 0},
                   Case{"zh.UTF-8", "你好", 0}}) {
        setenv("LANG", c.lang, 1);
        // Cleared for each case, so that the warning counted below belongs to this locale and not
        // to an earlier one.
        logs.clear();
        VelmoraLocalization::Setup(Document());
        EXPECT_EQ(VelmoraLocalization::GetLocalizedText("hello"), c.text) << c.lang;
        EXPECT_EQ(CountLogs("Lanugage: ", LogLevel::Warning), c.warnings) << c.lang;
    }
    setenv("LANG", "nl_NL.UTF-8", 1);
    logs.clear();
    // An empty document still runs the language choice, so the warning appears even when there are
    // no texts to look up.
    VelmoraLocalization::Setup({});
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].message, "Lanugage: Dutch is not supported! Changing to English!");
    unsetenv("LANG");
}

TEST_F(VelmoraLocalizationTest, LocaleVariablesFollowThePosixOrderForBothChecks) {
    struct Case {
        const char *language, *all, *messages, *lang;
        VelmoraLanguages expected;
    };
    using L = VelmoraLanguages;
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and an entry that yields no language
    // passes the choice on. In the POSIX row LC_ALL is skipped and LC_MESSAGES gives Hindi before
    // LANG is asked. In the last row the empty LANGUAGE counts as unset, so it_IT in LC_ALL beats
    // de_DE in LANG.
    for (Case c : {Case{"hi", nullptr, nullptr, "en_US.UTF-8", L::Hindi},  // the native "hi" check reads LANGUAGE too
                   Case{"fr:de", nullptr, nullptr, "en_US", L::French},    // a priority list: its first entry
                   Case{"eo:de", nullptr, nullptr, "de_DE.UTF-8", L::German},  // ... that has a language
                   Case{"eo:tlh", nullptr, nullptr, "fr_FR", L::French},   // none has: the next variable
                   Case{nullptr, "C", nullptr, "de_DE.UTF-8", L::German},  // C means unset, it does not win
                   Case{nullptr, "POSIX", "hi_IN", "en_US", L::Hindi},
                   Case{nullptr, "C.UTF-8", nullptr, nullptr, L::English},
                   Case{"", "it_IT", nullptr, "de_DE", L::Italian}}) {
        const std::pair<const char*, const char*> variables[] = {
            {"LANGUAGE", c.language}, {"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}};
        // Variables without a value are removed, not just left alone: one inherited from the shell
        // or the previous case could come earlier in the order and decide the result.
        for (auto [name, value] : variables) {
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
        VelmoraLocalization::Setup({});
        EXPECT_EQ(VelmoraLocalization::Current().currentLanguage, c.expected)
            << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
}

TEST_F(VelmoraLocalizationTest, CommandLineOverridesTheEnvironment) {
    setenv("LANG", "de_DE.UTF-8", 1);
    // The option takes a short code such as "hi" as well as a full language name such as
    // "ChineseTraditional". Either one wins over the German LANG, which stays set throughout.
    context->Get<Engine::RunOptions>().Set("language", "hi");
    VelmoraLocalization::Setup(Document());
    EXPECT_EQ(VelmoraLocalization::Current().currentLanguage, VelmoraLanguages::Hindi);
    context->Get<Engine::RunOptions>().Set("language", "ChineseTraditional");
    VelmoraLocalization::Setup(Document());
    EXPECT_EQ(VelmoraLocalization::Current().currentLanguage, VelmoraLanguages::ChineseTraditional);
    unsetenv("LANG");
}

TEST_F(VelmoraLocalizationTest, PlaceholdersAndLaterDocuments) {
    LocalizationData d;
    d.code = "goal";
    d.en = "{1} of {2}, {3}";
    LocalizationData keep;
    keep.code = "keep";
    keep.en = "first";
    VelmoraLocalization::Setup({d, keep});
    // Arguments are filled in one after the other, and each pass replaces every occurrence. With
    // chain, "{1} of {2}, {3}" first becomes "{2} of {2}, {3}" and then "10 of 10, {3}", so an
    // argument that itself contains a placeholder is expanded too. {3} has no argument and stays
    // as written.
    const std::string three = "3", ten = "10", chain = "{2}";
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("goal", &three, &ten), "3 of 10, {3}");
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("goal", &chain, &ten), "10 of 10, {3}");
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("missing"), "");
    d.en = "second";
    // Setup merges by code: "goal" is replaced, while "keep", which this list does not contain,
    // keeps its earlier text. The argument passed for a text without a placeholder is ignored.
    VelmoraLocalization::Setup({d});
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("goal", &three), "second");
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("keep"), "first");
}

// Keys the game's code looks up itself (the rest sit in the interface files).
const char* const CODE_KEYS[] = {"level", "combo_count", "ad", "rewarded_ad"};

// Visits every object and array at any depth, so a component is found wherever it is nested. A
// localized text without a key adds the empty string, which the caller checks for, so the omission
// is reported instead of lost.
void CollectKeys(const nlohmann::json& j, std::set<std::string>& keys) {
    if (j.is_object()) {
        if (j.value("type", "") == "VelmoraLocalizationText") keys.insert(j.value("key", ""));
        for (const auto& [name, value] : j.items()) CollectKeys(value, keys);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectKeys(value, keys);
    }
}

TEST_F(VelmoraLocalizationTest, EveryKeyInUseHasItsTextInAllFifteenLanguages) {
    std::set<std::string> keys(std::begin(CODE_KEYS), std::end(CODE_KEYS));
    for (const char* folder : {"ui", "scenes", "templates"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(PUCKMERGE_ASSETS_DIR) + "/" + folder))
            if (entry.path().extension() == ".json") {
                std::ifstream in(entry.path());
                CollectKeys(nlohmann::json::parse(in), keys);
            }
    // CODE_KEYS supplies four keys, so at least twelve must come from the files. This stops the
    // test from passing because the scan found next to nothing.
    ASSERT_GT(keys.size(), 15u);
    EXPECT_EQ(keys.count(""), 0u) << "a localized text without a key";

    setenv("LANG", "fr_FR.UTF-8", 1);
    ASSERT_TRUE(StartKit());
    const std::string five = "5";
    // A French text here shows that starting the kit has already handed the bundled document to
    // the localization table, with no Setup call in the test.
    EXPECT_EQ(Velmora::GetLocalizedText("level", &five), "niveau 5");
    std::map<std::string, const LocalizationData*> document;
    // The map points into the configuration's own list, so that list must not be reloaded while
    // the map is in use. Should a code appear twice, the later row is the one checked.
    for (const auto& d : VelmoraSpace::VelmoraRemoteConfig::Current().remoteJsonConfig.localization) document[d.code] = &d;
    for (const std::string& key : keys) {
        ASSERT_TRUE(document.count(key)) << key << " is not in the bundled document";
        const LocalizationData& d = *document[key];
        // The English text sets the rule for its row: a translation must contain {1} exactly when
        // English does. Otherwise a number would vanish from the sentence, or an unfilled {1}
        // would be shown to the player.
        const bool placeholder = d.en.find("{1}") != std::string::npos;
        for (const std::string* text : {&d.ar, &d.de, &d.en, &d.fr, &d.hi, &d.it, &d.jp, &d.ko, &d.pt, &d.ru, &d.sp,
                                        &d.tr, &d.zh}) {
            EXPECT_FALSE(text->empty()) << key;
            EXPECT_EQ(text->find("{1}") != std::string::npos, placeholder) << key << ": " << *text;
        }
    }
    unsetenv("LANG");
}

TEST_F(VelmoraLocalizationTest, AColumnLeftOutReadsInEnglish) {
    setenv("LANG", "de_DE.UTF-8", 1);
    LocalizationData d;
    d.code = "new";
    d.en = "New {1}";
    // The German column is empty, so the row's English text is used and its placeholder is still
    // filled.
    VelmoraLocalization::Setup({d});
    const std::string one = "1";
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("new", &one), "New 1");
    // The English text passed in serves only for a code the table lacks. "new" is in the table, so
    // "unused" never appears, while "absent" takes "level {1}" and becomes "level 7".
    EXPECT_EQ(VelmoraLocalization::LocalizedOrEnglish("new", "unused", {"2"}), "New 2");
    EXPECT_EQ(VelmoraLocalization::LocalizedOrEnglish("absent", "level {1}", {"7"}), "level 7");
    unsetenv("LANG");
}

TEST_F(VelmoraLocalizationTest, LocalizedTextFillsTextsLabelsAndNamedFieldsAndFollowsNewDocuments) {
    setenv("LANG", "de_DE.UTF-8", 1);
    auto row = [](const char* code, const char* en, const char* de) {
        LocalizationData d;
        d.code = code;
        d.en = en;
        d.de = de;
        return d;
    };
    VelmoraLocalization::Setup({row("title", "Level complete", "Level geschafft"), row("go", "Continue", "Weiter"),
                                row("on", "On", "An")});
    std::vector<std::string> errors;
    // Each object covers one target: a Text in capitals, a Button's label, a Toggle field chosen
    // by name, a key the table lacks, and a component with nothing to write to. The Toggle must
    // keep "Sound" as its label, since only onLabel is named. The missing key leaves the scene's
    // own text in place instead of blanking it.
    auto list = Engine::ObjectList::FromJson(nlohmann::json::parse(R"([
        {"name": "Title", "components": [{"type": "Text", "text": "LEVEL COMPLETE"},
                                         {"type": "VelmoraLocalizationText", "key": "title", "textTransformation": 2}]},
        {"name": "Go", "components": [{"type": "Button", "label": "CONTINUE"},
                                      {"type": "VelmoraLocalizationText", "key": "go"}]},
        {"name": "Sound", "components": [{"type": "Toggle", "label": "Sound"},
                                         {"type": "VelmoraLocalizationText", "key": "on", "field": "onLabel", "textTransformation": 2}]},
        {"name": "Kept", "components": [{"type": "Text", "text": "Scene text"},
                                        {"type": "VelmoraLocalizationText", "key": "not_in_the_table"}]},
        {"name": "Bare", "components": [{"type": "VelmoraLocalizationText", "key": "go"}]}])"),
                                             "test", errors);
    ASSERT_TRUE(list) << (errors.empty() ? "" : errors[0]);
    list->Instantiate();
    runtime->Frame(1 / 60.0f);
    auto* title = runtime->Find("Title")->GetComponent<Engine::UI::Text>();
    auto* go = runtime->Find("Go")->GetComponent<Engine::UI::Button>();
    auto* sound = runtime->Find("Sound")->GetComponent<Engine::UI::Toggle>();
    EXPECT_EQ(title->text, "LEVEL GESCHAFFT");
    EXPECT_EQ(go->label, "Weiter");
    EXPECT_EQ(sound->onLabel, "AN");
    EXPECT_EQ(sound->label, "Sound");
    EXPECT_EQ(runtime->Find("Kept")->GetComponent<Engine::UI::Text>()->text, "Scene text");
    EXPECT_EQ(CountLogs("No Text component attached!!", LogLevel::Error), 1);

    // A later document: a hidden screen takes it when it shows again, a shown one at its next frame.
    Engine::GameObject* goObject = runtime->Find("Go");
    goObject->SetActive(false);
    VelmoraLocalization::Setup({row("title", "Well done", "Gut gemacht"), row("go", "Next", "Nächstes")});
    EXPECT_EQ(go->label, "Weiter");
    goObject->SetActive(true);
    // No frame has run since SetActive, so the new text is already there when the screen becomes
    // visible and the old one is not shown for a frame.
    EXPECT_EQ(go->label, "Nächstes");
    runtime->Frame(1 / 60.0f);
    EXPECT_EQ(title->text, "GUT GEMACHT");
    EXPECT_EQ(CountLogs("No Text component attached!!", LogLevel::Error), 2);  // once per change, not per frame
    runtime->Frame(1 / 60.0f);
    EXPECT_EQ(CountLogs("No Text component attached!!", LogLevel::Error), 2);
    unsetenv("LANG");
}

TEST_F(VelmoraLocalizationTest, CaseFollowsTheLanguage) {
    struct Case {
        VelmoraLanguages language;
        const char* text;
        TextTransformation how;
        const char* expected;
    };
    // Plain byte-wise case mapping would fail most of these rows. The German ß grows into two
    // letters, accented and Cyrillic letters take several bytes in UTF-8, and Turkish pairs i with
    // İ and ı with I. "KAPALI" therefore lowers to "kapalı" in Turkish but to "kapali" in English.
    // Arabic has no case and comes back unchanged.
    const Case cases[] = {
        {VelmoraLanguages::German, "Schließen", TextTransformation::ToUpper, "SCHLIESSEN"},
        {VelmoraLanguages::French, "Paramètres", TextTransformation::ToUpper, "PARAMÈTRES"},
        {VelmoraLanguages::Italian, "Sì", TextTransformation::ToUpper, "SÌ"},
        {VelmoraLanguages::Russian, "Настройки", TextTransformation::ToUpper, "НАСТРОЙКИ"},
        {VelmoraLanguages::Turkish, "Devam et, bitir", TextTransformation::ToUpper, "DEVAM ET, BİTİR"},
        {VelmoraLanguages::Turkish, "KAPALI", TextTransformation::ToLower, "kapalı"},
        {VelmoraLanguages::English, "KAPALI", TextTransformation::ToLower, "kapali"},
        {VelmoraLanguages::Arabic, "الإعدادات", TextTransformation::ToUpper, "الإعدادات"},
    };
    for (const Case& c : cases) {
        // Transform takes no language argument and reads the current one, so the override has to
        // come first.
        VelmoraLocalization::OverrideLanguage(c.language);
        EXPECT_EQ(VelmoraLocalizationText::Transform(c.text, c.how), c.expected) << c.text;
    }
}

TEST_F(VelmoraLocalizationTest, TheKitSetsTheLanguageUnderItsPublishedSpellingToo) {
    VelmoraLocalization::Setup(Document());
    Velmora::OverrideLanguage(VelmoraLanguages::German);
    EXPECT_EQ(VelmoraLocalization::Current().currentLanguage, VelmoraLanguages::German);
    // A different language from the call before, so this check fails if the second spelling does
    // nothing. The text below follows the switch without another Setup, because the table keeps
    // its columns for all languages.
    Velmora::OverrideLanugage(VelmoraLanguages::Hindi);
    EXPECT_EQ(VelmoraLocalization::Current().currentLanguage, VelmoraLanguages::Hindi);
    EXPECT_EQ(Velmora::GetLocalizedText("hello"), "नमस्ते");
}

#include "KitTestSupport.h"

#include "kit/VelmoraLocalization.h"

using namespace KitTest;
using Engine::LogLevel;
using VelmoraSpace::LocalizationData;
using VelmoraSpace::VelmoraLocalization;

class VelmoraLocalizationTest : public KitFixture {
protected:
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
    for (Case c : {Case{"de_DE.UTF-8", "Hallo", 0}, Case{"nl_NL.UTF-8", "Hello", 1}, Case{"hi_IN.UTF-8", "नमस्ते", 0},
                   Case{"sw_KE.UTF-8", "Hello", 0}, Case{"zh_CN.UTF-8", "你好", 0}, Case{"zh_TW.UTF-8", "你好", 0},
                   Case{"zh.UTF-8", "你好", 0}}) {
        setenv("LANG", c.lang, 1);
        logs.clear();
        VelmoraLocalization::Setup(Document());
        EXPECT_EQ(VelmoraLocalization::GetLocalizedText("hello"), c.text) << c.lang;
        EXPECT_EQ(CountLogs("Lanugage: ", LogLevel::Warning), c.warnings) << c.lang;
    }
    setenv("LANG", "nl_NL.UTF-8", 1);
    logs.clear();
    VelmoraLocalization::Setup({});
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].message, "Lanugage: Dutch is not supported! Changing to English!");
    unsetenv("LANG");
}

TEST_F(VelmoraLocalizationTest, CommandLineOverridesTheEnvironment) {
    setenv("LANG", "de_DE.UTF-8", 1);
    Engine::CommandLine::Set("language", "hi");
    VelmoraLocalization::Setup(Document());
    EXPECT_EQ(VelmoraLocalization::currentLanguage, VelmoraLanguages::Hindi);
    Engine::CommandLine::Set("language", "ChineseTraditional");
    VelmoraLocalization::Setup(Document());
    EXPECT_EQ(VelmoraLocalization::currentLanguage, VelmoraLanguages::ChineseTraditional);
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
    const std::string three = "3", ten = "10", chain = "{2}";
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("goal", &three, &ten), "3 of 10, {3}");
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("goal", &chain, &ten), "10 of 10, {3}");
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("missing"), "");
    d.en = "second";
    VelmoraLocalization::Setup({d});
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("goal", &three), "second");
    EXPECT_EQ(VelmoraLocalization::GetLocalizedText("keep"), "first");
}

TEST_F(VelmoraLocalizationTest, BundledDocumentHasEveryVisibleTextInEveryLanguage) {
    setenv("LANG", "fr_FR.UTF-8", 1);
    ASSERT_TRUE(StartKit());
    const std::string five = "5";
    EXPECT_EQ(Velmora::GetLocalizedText("level", &five), "niveau 5");
    for (const auto& d : VelmoraSpace::VelmoraRemoteConfig::remoteJsonConfig.localization)
        for (const std::string* text : {&d.ar, &d.de, &d.en, &d.fr, &d.hi, &d.it, &d.jp, &d.ko, &d.pt, &d.ru, &d.sp,
                                        &d.tr, &d.zh})
            EXPECT_FALSE(text->empty()) << d.code;
    EXPECT_GE(VelmoraLocalization::localizationTexts.size(), 10u);
    unsetenv("LANG");
}

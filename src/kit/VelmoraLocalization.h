#pragma once
// Localized texts from the remote configuration: a table from text key to per-language text,
// refilled whenever a document is applied, looked up in the current language with a fall-back
// to English and placeholders "{1}".."{5}".
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "kit/VelmoraLanguages.h"
#include "kit/VelmoraRemoteJSONConfig.h"

namespace VelmoraSpace {

// The texts of one game and the language they are looked up in.
struct VelmoraLocalizationState {
    VelmoraLanguages currentLanguage = VelmoraLanguages::English;
    std::map<std::string, std::map<VelmoraLanguages, std::string>> localizationTexts;
    // Grows whenever what a lookup returns may have changed (a document, a language).
    unsigned revision = 0;
};

class VelmoraLocalization {
public:
    static constexpr std::array<VelmoraLanguages, 15> supportedLanguages = {
        VelmoraLanguages::Arabic,   VelmoraLanguages::German,  VelmoraLanguages::English,
        VelmoraLanguages::French,   VelmoraLanguages::Italian, VelmoraLanguages::Japanese,
        VelmoraLanguages::Korean,   VelmoraLanguages::Portuguese, VelmoraLanguages::Russian,
        VelmoraLanguages::Spanish,  VelmoraLanguages::Turkish, VelmoraLanguages::Chinese,
        VelmoraLanguages::ChineseTraditional, VelmoraLanguages::ChineseSimplified, VelmoraLanguages::Hindi};

    // The texts of the current game.
    static VelmoraLocalizationState& Current() { return Engine::Shared<VelmoraLocalizationState>(); }

    static void Setup(const std::vector<LocalizationData>& localizationDatas);
    // A null value is absent (its placeholder stays); an empty text is a value.
    static std::string GetLocalizedText(const std::string& key, const std::string* val1 = nullptr,
                                        const std::string* val2 = nullptr, const std::string* val3 = nullptr,
                                        const std::string* val4 = nullptr, const std::string* val5 = nullptr);
    // For texts the game writes itself: the key's text, else `english` (the text the game
    // shipped with), with "{1}".. replaced by `values` either way.
    static std::string LocalizedOrEnglish(const std::string& key, const std::string& english,
                                          const std::vector<std::string>& values = {});
    static std::string GetNativeSystemLanguage();
    static void OverrideLanguage(VelmoraLanguages language) {
        Current().currentLanguage = language;
        ++Current().revision;
    }
    // Grows whenever what a lookup returns may have changed (a document, a language), so that
    // texts already on screen know to look again.
    static unsigned Revision() { return Current().revision; }
};

}  // namespace VelmoraSpace

/*
 * Keeps the remote texts and turns a key into a finished string. Setup chooses the language and
 * fills the table in VelmoraLocalizationState; GetLocalizedText and LocalizedOrEnglish then find a
 * text through Lookup and fill its placeholders through Substitute. They differ in what a missing
 * text gives: an empty string, or the English text the caller passed.
 */
#include "kit/VelmoraLocalization.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "kit/DeviceLanguage.h"
#include "platform/nativekit/VelmoraJava.h"

namespace VelmoraSpace {

namespace {

// Value n replaces "{n}", in order, so a value may bring in a later placeholder.
std::string Substitute(std::string text, const std::string* const (&values)[5]) {
    for (int n = 0; n < 5; ++n) {
        if (!values[n]) continue;
        const std::string placeholder = "{" + std::to_string(n + 1) + "}";
        const std::string& value = *values[n];
        // The search goes on behind the inserted value, so a value that contains its own
        // placeholder, such as "{1}" given for {1}, is not replaced again without end.
        for (size_t pos = text.find(placeholder); pos != std::string::npos; pos = text.find(placeholder, pos + value.size()))
            text.replace(pos, placeholder.size(), value);
    }
    return text;
}

// The key's text in the current language; an empty text (a column the document left out)
// counts as missing and falls back to English. Null when neither has a text.
const std::string* Lookup(const std::string& key) {
    // The result points into the table, so it holds only until Setup replaces that key's entry;
    // both callers copy the text at once.
    const VelmoraLocalizationState& s = VelmoraLocalization::Current();
    auto entry = s.localizationTexts.find(key);
    if (entry == s.localizationTexts.end()) return nullptr;
    for (VelmoraLanguages language : {s.currentLanguage, VelmoraLanguages::English}) {
        auto it = entry->second.find(language);
        if (it != entry->second.end() && !it->second.empty()) return &it->second;
    }
    return nullptr;
}

}  // namespace

std::string VelmoraLocalization::GetNativeSystemLanguage() { return Platform::NativeKit::DefaultLocaleLanguage(); }

void VelmoraLocalization::Setup(const std::vector<LocalizationData>& localizationDatas) {
    using L = VelmoraLanguages;
    VelmoraLocalizationState& s = Current();
    VelmoraLanguages& currentLanguage = s.currentLanguage;
    // Detected anew on each call, so a language set by OverrideLanguage lasts only until the next
    // Setup.
    currentLanguage = DeviceLanguage();
    if (currentLanguage == L::Unknown) currentLanguage = GetNativeSystemLanguage() == "hi" ? L::Hindi : L::English;
    if (std::find(supportedLanguages.begin(), supportedLanguages.end(), currentLanguage) == supportedLanguages.end()) {
        // The kit's own warning text, its spelling included: log readers match on it.
        Engine::Log::Warning("Lanugage: " + LanguageName(currentLanguage) + " is not supported! Changing to English!");
        currentLanguage = L::English;
    }
    // Each entry is replaced whole, and a repeated code keeps its last row; keys that a new
    // document lacks stay from earlier ones. One Chinese column serves all three Chinese values.
    for (const LocalizationData& d : localizationDatas) {
        s.localizationTexts[d.code] = {
            {L::Arabic, d.ar},  {L::German, d.de},     {L::English, d.en}, {L::French, d.fr},
            {L::Italian, d.it}, {L::Japanese, d.jp},   {L::Korean, d.ko},  {L::Portuguese, d.pt},
            {L::Russian, d.ru}, {L::Spanish, d.sp},    {L::Turkish, d.tr}, {L::Chinese, d.zh},
            {L::ChineseTraditional, d.zh}, {L::ChineseSimplified, d.zh}, {L::Hindi, d.hi},
        };
    }
    ++s.revision;
}

std::string VelmoraLocalization::GetLocalizedText(const std::string& key, const std::string* val1,
                                                  const std::string* val2, const std::string* val3,
                                                  const std::string* val4, const std::string* val5) {
    const std::string* text = Lookup(key);
    return text ? Substitute(*text, {val1, val2, val3, val4, val5}) : "";
}

std::string VelmoraLocalization::LocalizedOrEnglish(const std::string& key, const std::string& english,
                                                    const std::vector<std::string>& values) {
    // Slots without a value stay null, so their placeholders remain in the text; values past the
    // fifth are ignored.
    const std::string* v[5] = {};
    for (size_t n = 0; n < values.size() && n < 5; ++n) v[n] = &values[n];
    const std::string* text = Lookup(key);
    return Substitute(text ? *text : english, v);
}

}  // namespace VelmoraSpace

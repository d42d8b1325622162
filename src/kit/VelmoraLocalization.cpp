#include "kit/VelmoraLocalization.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "kit/DeviceLanguage.h"
#include "platform/nativekit/VelmoraJava.h"

namespace VelmoraSpace {

std::string VelmoraLocalization::GetNativeSystemLanguage() { return Platform::NativeKit::DefaultLocaleLanguage(); }

void VelmoraLocalization::Setup(const std::vector<LocalizationData>& localizationDatas) {
    using L = VelmoraLanguages;
    currentLanguage = DeviceLanguage();
    if (currentLanguage == L::Unknown) currentLanguage = GetNativeSystemLanguage() == "hi" ? L::Hindi : L::English;
    if (std::find(supportedLanguages.begin(), supportedLanguages.end(), currentLanguage) == supportedLanguages.end()) {
        Engine::Log::Warning("Lanugage: " + LanguageName(currentLanguage) + " is not supported! Changing to English!");
        currentLanguage = L::English;
    }
    for (const LocalizationData& d : localizationDatas) {
        localizationTexts[d.code] = {
            {L::Arabic, d.ar},  {L::German, d.de},     {L::English, d.en}, {L::French, d.fr},
            {L::Italian, d.it}, {L::Japanese, d.jp},   {L::Korean, d.ko},  {L::Portuguese, d.pt},
            {L::Russian, d.ru}, {L::Spanish, d.sp},    {L::Turkish, d.tr}, {L::Chinese, d.zh},
            {L::ChineseTraditional, d.zh}, {L::ChineseSimplified, d.zh}, {L::Hindi, d.hi},
        };
    }
}

std::string VelmoraLocalization::GetLocalizedText(const std::string& key, const std::string* val1,
                                                  const std::string* val2, const std::string* val3,
                                                  const std::string* val4, const std::string* val5) {
    auto entry = localizationTexts.find(key);
    if (entry == localizationTexts.end()) return "";
    const auto& texts = entry->second;
    auto it = texts.find(currentLanguage);
    if (it == texts.end()) it = texts.find(VelmoraLanguages::English);
    if (it == texts.end()) return "";  // filled by hand without English: nothing sensible to show
    std::string text = it->second;
    const std::string* values[] = {val1, val2, val3, val4, val5};
    for (int n = 0; n < 5; ++n) {
        if (!values[n]) continue;
        const std::string placeholder = "{" + std::to_string(n + 1) + "}";
        const std::string& value = *values[n];
        for (size_t pos = text.find(placeholder); pos != std::string::npos; pos = text.find(placeholder, pos + value.size()))
            text.replace(pos, placeholder.size(), value);
    }
    return text;
}

void VelmoraLocalization::Reset() {
    currentLanguage = VelmoraLanguages::English;
    localizationTexts.clear();
}

}  // namespace VelmoraSpace

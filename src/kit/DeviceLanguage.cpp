/*
 * Works out the game's language from a launch option or, without one, from the system's preferred
 * locales. Names and locale strings are compared in lower case and end up as one enum value, with
 * Unknown for whatever has no match. Hindi is missing from the locale table, so both callers of
 * LanguageFromLocale treat it separately.
 */
#include "kit/DeviceLanguage.h"

#include <algorithm>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/RunOptions.h"
#include "platform/nativekit/VelmoraJava.h"

namespace VelmoraSpace {

namespace {

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

VelmoraLanguages LanguageFromLocale(const std::string& locale) {
    using L = VelmoraLanguages;
    static const std::map<std::string, L> CODES = {
        {"af", L::Afrikaans}, {"ar", L::Arabic},    {"eu", L::Basque},     {"be", L::Belarusian},
        {"bg", L::Bulgarian}, {"ca", L::Catalan},   {"zh", L::Chinese},    {"cs", L::Czech},
        {"da", L::Danish},    {"nl", L::Dutch},     {"en", L::English},    {"et", L::Estonian},
        {"fo", L::Faroese},   {"fi", L::Finnish},   {"fr", L::French},     {"de", L::German},
        {"el", L::Greek},     {"he", L::Hebrew},    {"iw", L::Hebrew},     {"hu", L::Hungarian},
        {"is", L::Icelandic}, {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},
        {"ja", L::Japanese},  {"ko", L::Korean},    {"lv", L::Latvian},    {"lt", L::Lithuanian},
        {"no", L::Norwegian}, {"nb", L::Norwegian}, {"nn", L::Norwegian},  {"pl", L::Polish},
        {"pt", L::Portuguese}, {"ro", L::Romanian}, {"ru", L::Russian},    {"sh", L::SerboCroatian},
        {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian}, {"bs", L::SerboCroatian}, {"sk", L::Slovak},
        {"sl", L::Slovenian}, {"es", L::Spanish},   {"sv", L::Swedish},    {"th", L::Thai},
        {"tr", L::Turkish},   {"uk", L::Ukrainian}, {"vi", L::Vietnamese},
    };
    // Cuts off encoding and modifier, then the region: "pt_BR.UTF-8" becomes "pt_br" and then
    // "pt". If no separator is found, the whole string is kept.
    const std::string full = Lower(locale.substr(0, locale.find_first_of(".@")));
    const std::string code = full.substr(0, full.find_first_of("_-"));
    if (code == "zh") {
        // Skips "zh" and its separator, so "zh_TW" gives "tw" and Traditional Chinese; a bare "zh"
        // has no region and gives plain Chinese.
        const std::string region = full.size() > 3 ? full.substr(3) : "";
        if (region == "cn" || region == "sg" || region == "hans") return L::ChineseSimplified;
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return L::ChineseTraditional;
        return L::Chinese;
    }
    auto it = CODES.find(code);
    return it == CODES.end() ? L::Unknown : it->second;
}

VelmoraLanguages LanguageFromOption(const std::string& option) {
    // Language names are tried before locales, since a full name such as "german" is no code in
    // the locale table. The loop needs the enum values to run from 0 to Hindi.
    for (int v = 0; v <= static_cast<int>(VelmoraLanguages::Hindi); ++v) {
        const auto language = static_cast<VelmoraLanguages>(v);
        if (Lower(LanguageName(language)) == Lower(option)) return language;
    }
    // Hindi has no platform value; an explicit choice of it is still honoured.
    if (Lower(option).rfind("hi", 0) == 0 && LanguageFromLocale(option) == VelmoraLanguages::Unknown)
        return VelmoraLanguages::Hindi;
    return LanguageFromLocale(option);
}

VelmoraLanguages DeviceLanguage() {
    const std::string option = Engine::Shared<Engine::RunOptions>().Get("language");
    // The option is final: even when it yields Unknown, the system's locales are not consulted.
    if (!option.empty()) return LanguageFromOption(option);
    // The first locale the game has a language for: "eo:de" plays in German.
    for (const std::string& locale : Platform::NativeKit::PreferredLocales()) {
        // Hindi must be caught before the table lookup. LanguageFromLocale gives Unknown for
        // "hi_IN", so the loop would move on, and a list of "hi_IN" and "en_US" would end in
        // English.
        const std::string lower = Lower(locale);
        // Hindi has no platform value; the native language check that follows picks it.
        if (lower == "hi" || lower.rfind("hi_", 0) == 0 || lower.rfind("hi.", 0) == 0) return VelmoraLanguages::Unknown;
        if (const VelmoraLanguages language = LanguageFromLocale(locale); language != VelmoraLanguages::Unknown) return language;
    }
    return VelmoraLanguages::Unknown;
}

}  // namespace VelmoraSpace

/*
 * Looks the option's text up as a language and turns an unknown one into an error line; when the
 * option is absent the check passes.
 */
#include "app/LanguageOption.h"

#include "kit/DeviceLanguage.h"

namespace App {

bool CheckLanguage(const Options& opts, std::string& error) {
    if (!opts.Has("language")) return true;
    const std::string code = opts.Get("language");
    if (VelmoraSpace::LanguageFromOption(code) != VelmoraLanguages::Unknown) return true;
    error = "--language: '" + Options::Quoted(code) + "' names no language (a code such as de, pt_BR, zh_TW, hi, or a name such as German)";
    return false;
}

}  // namespace App

#pragma once
// The device language as the platform numbers it. On the desktop it comes from the locale
// variables in the POSIX order (LANGUAGE's first entry, LC_ALL, LC_MESSAGES, LANG; C and POSIX
// count as unset), the same locale the native language check reads, unless the command line
// option "language" names one (a code such as "de" or "zh_TW", or a name such as "German").
#include <string>

#include "kit/VelmoraLanguages.h"

namespace VelmoraSpace {

VelmoraLanguages DeviceLanguage();
// "de_DE.UTF-8" -> German, "zh_TW" -> ChineseTraditional, "hi_IN" -> Unknown (no platform value).
VelmoraLanguages LanguageFromLocale(const std::string& locale);
// The "language" option: a name ("German", any case) or a code ("de", "zh_TW", "hi");
// Unknown when it names no language.
VelmoraLanguages LanguageFromOption(const std::string& option);

}  // namespace VelmoraSpace

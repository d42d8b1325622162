#pragma once
// The device language as the platform numbers it. On the desktop it is the first of the
// user's preferred locales the game has a language for (LANGUAGE's whole list, LC_ALL,
// LC_MESSAGES, LANG, then the system's list; C and POSIX count as unset), unless the command
// line option "language" names one (a code such as "de" or "zh_TW", or a name such as "German").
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

#pragma once
// `--language CODE`: refused with a clear error when it names no language, rather than a
// silent start in English.
#include <string>

#include "app/Options.h"

namespace App {

bool CheckLanguage(const Options& opts, std::string& error);

}  // namespace App

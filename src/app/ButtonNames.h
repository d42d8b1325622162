#pragma once
// The names that a script's "button" steps can press: every `buttonName` the game's scenes,
// templates and screens give a button, read from the assets so that new screens need no list.
#include <set>
#include <string>

namespace App {

std::set<std::string> ButtonNames(const std::string& assetsDir);

}  // namespace App

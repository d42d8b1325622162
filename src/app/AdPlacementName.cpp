/*
 * Derives English words from the id itself, then offers them to the localization as the fallback.
 */
#include "app/AdPlacementName.h"

#include <cctype>

#include "kit/VelmoraLocalization.h"

namespace App {
namespace {

void DropPrefix(std::string& s, const char* prefix) {
    const std::string p(prefix);
    if (s.rfind(p, 0) == 0) s.erase(0, p.size());
}

}  // namespace

std::string AdPlacementName(const std::string& placementId) {
    std::string words = placementId;
    DropPrefix(words, "ad_");
    // One pass in this order: "ad_rewarded_clear" becomes "rewarded_clear", then "clear".
    for (const char* format : {"interstitial_", "rewarded_", "banner_"}) DropPrefix(words, format);
    std::string spaced;
    for (char c : words) {
        if (c == '_' || c == '-' || c == '.') c = ' ';
        // Drops leading and repeated separators, so at most one space is left to trim at the end.
        if (c == ' ' && (spaced.empty() || spaced.back() == ' ')) continue;
        spaced += c;
    }
    if (!spaced.empty() && spaced.back() == ' ') spaced.pop_back();
    words = spaced;
    if (!words.empty()) words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    return VelmoraSpace::VelmoraLocalization::LocalizedOrEnglish(placementId, words);
}

}  // namespace App

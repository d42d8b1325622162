#pragma once
// Finds an installed font face through fontconfig: the first face, in fontconfig's order for
// the wanted families, bold weight and language, whose characters include every sample
// character of a script. A desktop with other fonts than ours (another distribution, a smaller
// CJK package) still gets a face for every script it has one for.
#include <string>
#include <vector>

namespace Engine {

struct FontQuery {
    std::vector<std::string> families;  // asked for first, in this order
    std::vector<char32_t> samples;      // characters the face must have
    std::string language;               // fontconfig language tag, e.g. "ja"
};

struct FoundFont {
    std::string path;  // empty: no installed face covers the samples
    long index = 0;    // face in a collection
};

// One fontconfig configuration is loaded for all the queries and let go afterwards.
std::vector<FoundFont> FindFonts(const std::vector<FontQuery>& queries);

}  // namespace Engine

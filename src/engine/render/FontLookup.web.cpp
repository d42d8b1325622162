// The page has no fontconfig and no installed fonts: the faces it draws with are the files its
// data package brings, at the paths the desktop falls back to, so every query finds nothing here.
#include "engine/render/FontLookup.h"

namespace Engine {

std::vector<FoundFont> FindFonts(const std::vector<FontQuery>& queries) { return std::vector<FoundFont>(queries.size()); }

}  // namespace Engine

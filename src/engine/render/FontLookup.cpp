/*
 * Looks up one font file per query by letting fontconfig rank the installed faces and taking the
 * first that passes a strict check. Find builds the pattern and walks the ranking, and Covers
 * tests each face. The smart pointers with their deleters release the fontconfig objects on every
 * return path.
 */
#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace Engine {
namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetFree {
    void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
struct ConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

bool Covers(const FcPattern* font, const std::vector<char32_t>& samples) {
    FcCharSet* chars = nullptr;
    // The set belongs to the font pattern and is not freed here.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
    for (char32_t c : samples)
        if (!FcCharSetHasChar(chars, c)) return false;
    // Bitmap faces are refused even when they have all the characters.
    FcBool scalable = FcFalse;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

FoundFont Find(FcConfig* config, const FontQuery& q) {
    std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
    for (const std::string& family : q.families)
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Added after the requested families, as the generic last choice.
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!q.language.empty())
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(q.language.c_str()));
    // Coverage ranks above the family in fontconfig's order, so a face that has the script
    // comes before the families asked for when those lack it.
    std::unique_ptr<FcCharSet, CharSetFree> wanted(FcCharSetCreate());
    for (char32_t c : q.samples) FcCharSetAddChar(wanted.get(), c);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    // Both substitutions must come before the sort: they apply the configuration's rules and fill
    // in the defaults that matching relies on.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so faces that add no new characters to those before them stay in
    // the list.
    std::unique_ptr<FcFontSet, FontSetFree> sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) return {};
    for (int i = 0; i < sorted->nfont; ++i) {
        const FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        if (!Covers(font, q.samples) || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // file points into the sorted set, so the path is copied into the result before that set
        // is destroyed.
        return {reinterpret_cast<const char*>(file), index};
    }
    return {};
}

}  // namespace

std::vector<FoundFont> FindFonts(const std::vector<FontQuery>& queries) {
    std::vector<FoundFont> found(queries.size());
    std::unique_ptr<FcConfig, ConfigFree> config(FcInitLoadConfigAndFonts());
    // Results line up with the queries by index; without a configuration they all keep an empty
    // path.
    if (!config) return found;
    for (size_t i = 0; i < queries.size(); ++i) found[i] = Find(config.get(), queries[i]);
    return found;
}

}  // namespace Engine

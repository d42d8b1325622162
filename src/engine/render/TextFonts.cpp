/*
 * Picks the font face that draws each character and opens faces at the sizes asked for. Runs sends
 * plain ASCII straight to the primary face; for other lines SplitRuns calls back into FaceFor,
 * which asks Has whether a face holds the glyph, and Has asks any open font that Probe finds. Open
 * fonts sit in two maps, plain and outlined, that own the pointers until Close, so a caller must
 * not keep one past it.
 */
#include "engine/render/TextFonts.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/TextUtf8.h"

namespace Engine {
namespace {

constexpr int PROBE_SIZE = 24;

int PreferredFace(TextScript script) {
    switch (script) {
        case TextScript::Arabic: return TextFonts::ARABIC;
        case TextScript::Devanagari: return TextFonts::DEVANAGARI;
        case TextScript::Han:
        case TextScript::Hiragana:
        case TextScript::Katakana:
        case TextScript::Hangul: return TextFonts::CJK;
        default: return TextFonts::PRIMARY;
    }
}

// The cast matters where char is signed: bytes from 0x80 up would turn negative and pass as ASCII.
bool AllAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// UI cuts of the Noto faces: their line heights stay close to DejaVu's.
const TextFonts::FaceFile TextFonts::FILES[FACE_COUNT] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansArabicUI-Bold.ttf", 0},
    {"/usr/share/fonts/truetype/noto/NotoSansDevanagariUI-Bold.ttf", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0},
};

// The _failed flags survive, so a face that could not open is not tried again. Emptying the maps
// lets the destructor call Close a second time without closing a font twice.
void TextFonts::Close() {
    for (auto& [key, f] : _fonts) TTF_CloseFont(f);
    for (auto& [key, f] : _outlined) TTF_CloseFont(f);
    _fonts.clear();
    _outlined.clear();
}

TTF_Font* TextFonts::Font(int face, int size, bool outline) {
    if (face < 0 || face >= FACE_COUNT || _failed[face]) return nullptr;
    auto& table = outline ? _outlined : _fonts;
    const auto key = std::make_pair(face, size);
    if (auto it = table.find(key); it != table.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(FILES[face].path, size, FILES[face].index);
    if (!f) {
        // A missing face costs its script, never the text: its characters go to other faces.
        _failed[face] = true;
        // The primary face is left out here because TextRenderer's constructor logs its own error
        // for it.
        if (face != PRIMARY) Log::Warning(std::string("Text: font not found, its script falls back: ") + FILES[face].path);
        return nullptr;
    }
    // Whole-number division: size 48 gives an outline of 3, size 10 the minimum of 1. RenderRuns
    // repeats this formula for its padding, so change both together.
    if (outline) TTF_SetFontOutline(f, std::max(1, size / 14));
    return table[key] = f;
}

TTF_Font* TextFonts::Probe(int face) {
    if (face < 0 || face >= FACE_COUNT || _failed[face]) return nullptr;
    for (auto& [key, f] : _fonts)
        if (key.first == face) return f;
    return Font(face, PROBE_SIZE);
}

bool TextFonts::Has(int face, char32_t c) {
    TTF_Font* f = Probe(face);
    return f && TTF_GlyphIsProvided32(f, c);
}

int TextFonts::FaceFor(char32_t c, int previousFace) {
    const TextScript script = ScriptOf(c);
    const int preferred = PreferredFace(script);
    // Spaces, digits and punctuation stay in the run they stand in.
    if (script == TextScript::Common && previousFace >= 0 && Has(previousFace, c)) return previousFace;
    if (Has(preferred, c)) return preferred;
    for (int face = 0; face < FACE_COUNT; ++face)
        if (face != preferred && Has(face, c)) return face;
    if (_warned.insert(c).second) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        Log::Warning(std::string("Text: no font has a glyph for ") + code + "; it is left out");
    }
    return -1;
}

std::vector<TextRun> TextFonts::Runs(const std::string& line) {
    // The common case: plain ASCII is one run of the primary face.
    if (AllAscii(line) && Probe(PRIMARY)) {
        // The defaults of TextRun fit here: face 0 is PRIMARY, read left to right.
        TextRun run;
        run.text = line;
        return {run};
    }
    return SplitRuns(Utf8::Decode(line), [this](char32_t c, int previous) { return FaceFor(c, previous); });
}

}  // namespace Engine

/*
 * Finds a font file for each face, opens it when a character first needs it and decides which face
 * draws which character. Runs cuts a line by asking FaceFor about its characters, and the caller
 * then takes each run's face from Font. Both go through OpenFace, which keeps the opened fonts in
 * _open and quick pointers to them in _byFace. The file lookup is shared by the whole process,
 * while the opened fonts belong to one object.
 */
#include "engine/render/TextFonts.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/FontLookup.h"
#include "engine/render/TextUtf8.h"

namespace Engine {
namespace {

constexpr int PROBE_SIZE = 24;

// Scripts without a face of their own, Hebrew among them, start at the primary face; FaceFor tries
// the others when it lacks the glyph.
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

bool AllAscii(const std::string& s) {
    // The cast matters where char is signed: byte 0xC3 would be negative there and pass as ASCII.
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The faces the game was drawn with come first (UI cuts of the Noto faces keep line heights
// close to DejaVu's); the paths are where Debian puts them, used only if fontconfig finds none.
struct Wanted {
    FontQuery query;
    const char* debianPath;
};
// Rows are indexed by TextFonts::Face, so their order must follow that enum.
const Wanted WANTED[TextFonts::FACE_COUNT] = {
    {{{"DejaVu Sans"}, {U'A', U'\u0416', U'\u03A9'}, "en"}, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {{{"Noto Sans Arabic UI", "Noto Sans Arabic"}, {U'\u0627', U'\u0644', U'\u0645'}, "ar"},
     "/usr/share/fonts/truetype/noto/NotoSansArabicUI-Bold.ttf"},
    {{{"Noto Sans Devanagari UI", "Noto Sans Devanagari"}, {U'\u0915', U'\u093F', U'\u094D'}, "hi"},
     "/usr/share/fonts/truetype/noto/NotoSansDevanagariUI-Bold.ttf"},
    {{{"Noto Sans CJK JP"}, {U'\u3042', U'\u30A2', U'\u4E00', U'\uAC00'}, "ja"},
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
};

std::vector<TextFonts::FaceFile> LookUpFiles() {
    std::vector<FontQuery> queries;
    for (const Wanted& w : WANTED) queries.push_back(w.query);
    const std::vector<FoundFont> found = FindFonts(queries);
    std::vector<TextFonts::FaceFile> files(TextFonts::FACE_COUNT);
    // found is read with the index of the query, so it must hold one result per query in the same
    // order. A face with neither a match nor a Debian file keeps its empty path.
    for (int face = 0; face < TextFonts::FACE_COUNT; ++face) {
        std::error_code error;
        if (!found[face].path.empty()) files[face] = {found[face].path, found[face].index};
        else if (std::filesystem::is_regular_file(WANTED[face].debianPath, error)) files[face] = {WANTED[face].debianPath, 0};
    }
    return files;
}

}  // namespace

const TextFonts::FaceFile& TextFonts::File(int face) {
    static const std::vector<FaceFile> files = LookUpFiles();
    return files[static_cast<size_t>(face)];
}

void TextFonts::Close() {
    // _byFace points into _open, so both are emptied together. _failed stays set: a face that
    // could not open is not tried again after a Close.
    for (auto& [key, open] : _open) TTF_CloseFont(open.font);
    _open.clear();
    std::fill(std::begin(_byFace), std::end(_byFace), nullptr);
}

TextFonts::Open* TextFonts::OpenFace(int face) {
    if (face < 0 || face >= FACE_COUNT || _failed[face]) return nullptr;
    if (_byFace[face]) return _byFace[face];
    const FaceFile& file = File(face);
    const auto key = std::make_pair(file.path, file.index);
    // Two faces may resolve to the same file and index; they then share one entry, and setting the
    // size for one sets it for the other.
    if (auto it = _open.find(key); it != _open.end()) return _byFace[face] = &it->second;
    TTF_Font* f = file.path.empty() ? nullptr : TTF_OpenFontIndex(file.path.c_str(), PROBE_SIZE, file.index);
    if (!f) {
        // A missing face costs its script, never the text: its characters go to other faces.
        _failed[face] = true;
        // The primary face is not reported here because TextRenderer's constructor logs its
        // absence as an error.
        if (face != PRIMARY)
            Log::Warning(file.path.empty() ? std::string("Text: no installed font covers a script; it falls back (face ") +
                                                 std::to_string(face) + ")"
                                           : "Text: font not found, its script falls back: " + file.path);
        return nullptr;
    }
    // A std::map does not move its entries when others are added, so the pointer holds until
    // Close.
    return _byFace[face] = &(_open[key] = {f, PROBE_SIZE, 0});
}

TTF_Font* TextFonts::Font(int face, int size, bool outline) {
    Open* open = OpenFace(face);
    if (!open) return nullptr;
    // Either change empties SDL_ttf's glyph cache, so only what differs is set.
    if (open->size != size && TTF_SetFontSize(open->font, size) == 0) open->size = size;
    // The halo's width follows the size: 28 gives 2, and 10 gives 0, raised to 1. RenderRuns
    // computes its margin by the same formula, so change both together.
    if (const int width = outline ? std::max(1, size / 14) : 0; open->outlineWidth != width) {
        TTF_SetFontOutline(open->font, width);
        open->outlineWidth = width;
    }
    return open->font;
}

TTF_Font* TextFonts::Probe(int face) {
    Open* open = OpenFace(face);
    return open ? open->font : nullptr;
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
    // Earlier faces are asked first, so the CJK file is opened here only if the others lack the
    // character.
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
        // The defaults of TextRun fit as they are: face 0 is PRIMARY, read left to right. If the
        // primary face cannot open, the line takes the long way below and other faces may draw it.
        TextRun run;
        run.text = line;
        return {run};
    }
    return SplitRuns(Utf8::Decode(line), [this](char32_t c, int previous) { return FaceFor(c, previous); });
}

}  // namespace Engine

#pragma once
// The fonts text is drawn in: DejaVu Sans Bold for Latin, Cyrillic and Greek, and Noto faces
// for Arabic, Devanagari and Chinese, Japanese and Korean. A face opens when a character first
// needs it, so a start in English never reads the large CJK file. Each character goes to the
// face of its script, else the first face that has it; one that no face has is left out with
// one warning, so no text shows an empty box.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

#include "engine/render/TextRuns.h"

namespace Engine {

class TextFonts {
public:
    enum Face { PRIMARY = 0, ARABIC = 1, DEVANAGARI = 2, CJK = 3, FACE_COUNT = 4 };
    struct FaceFile {
        const char* path;
        long index;  // face in a collection
    };
    static const FaceFile FILES[FACE_COUNT];

    TextFonts() = default;
    ~TextFonts() { Close(); }
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

    // The face that draws `c`, preferring `previousFace` for spaces and punctuation so that a
    // run stays whole; -1 when no face has it (logged once per character).
    int FaceFor(char32_t c, int previousFace = -1);
    // The line in runs, left to right on screen.
    std::vector<TextRun> Runs(const std::string& line);
    // The face at point size `size`, plain or with the halo's outline; null if it cannot open.
    TTF_Font* Font(int face, int size, bool outline = false);
    bool Available(int face) { return Probe(face) != nullptr; }
    void Close();  // every open font; faces reopen on their next use

private:
    TTF_Font* Probe(int face);  // any open size of the face, to ask about glyphs
    bool Has(int face, char32_t c);

    std::map<std::pair<int, int>, TTF_Font*> _fonts, _outlined;  // (face, size)
    bool _failed[FACE_COUNT] = {};
    std::set<char32_t> _warned;
};

}  // namespace Engine

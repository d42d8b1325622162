#pragma once
// The fonts text is drawn in: a bold sans face for Latin, Cyrillic and Greek, and one each for
// Arabic, Devanagari and Chinese, Japanese and Korean, found through fontconfig (any installed
// face that covers the script; the faces this game was drawn with are asked for first). A face
// opens when a character first needs it, so a start in English never reads the large CJK file,
// and each file opens once, shared by every size and the halo's outline. Each character goes
// to the face of its script, else the first face that has it; one that no face has is left out
// with one warning, so no text shows an empty box.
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
        std::string path;  // empty: no installed face covers the script
        long index = 0;    // face in a collection
    };

    TextFonts() = default;
    ~TextFonts() { Close(); }
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;

    // The file that draws `face` (looked up once per process).
    static const FaceFile& File(int face);
    // The face that draws `c`, preferring `previousFace` for spaces and punctuation so that a
    // run stays whole; -1 when no face has it (logged once per character).
    int FaceFor(char32_t c, int previousFace = -1);
    // The line in runs, left to right on screen.
    std::vector<TextRun> Runs(const std::string& line);
    // The face set to point size `size`, plain or with the halo's outline; null if it cannot
    // open. Faces from one file share one font, so the setting holds until the next call for
    // the same file: use the font before asking for another.
    TTF_Font* Font(int face, int size, bool outline = false);
    bool Available(int face) { return Probe(face) != nullptr; }
    // How many font files are open (each once, whatever the sizes).
    size_t OpenFiles() const { return _open.size(); }
    void Close();  // every open font; faces reopen on their next use

private:
    struct Open {
        TTF_Font* font;
        int size;
        int outlineWidth;
    };
    Open* OpenFace(int face);
    TTF_Font* Probe(int face);  // the face at whatever size, to ask about glyphs
    bool Has(int face, char32_t c);

    std::map<std::pair<std::string, long>, Open> _open;  // by file and face index
    Open* _byFace[FACE_COUNT] = {};                      // into _open, so that a lookup copies no path
    bool _failed[FACE_COUNT] = {};
    std::set<char32_t> _warned;
};

}  // namespace Engine

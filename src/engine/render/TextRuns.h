#pragma once
// Cuts one line of text into runs that one font shapes in one direction, in the order they
// stand on screen from left to right. Bidirectional text the plain way, enough for interface
// lines: the first strong letter sets the line's direction, numbers read left to right, and
// spaces and punctuation take the direction of the letters on both sides, else the line's.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class TextScript { Common, Latin, Cyrillic, Greek, Arabic, Hebrew, Devanagari, Han, Hiragana, Katakana, Hangul };

TextScript ScriptOf(char32_t c);
// The ISO 15924 tag that HarfBuzz shapes the script by ("Arab", "Deva", ...).
const char* ScriptTag(TextScript script);

struct TextRun {
    std::string text;  // UTF-8, in logical order
    int face = 0;
    bool rightToLeft = false;
    TextScript script = TextScript::Common;
};

// `faceFor(c, previousFace)` names the font that draws `c` (-1: none does). Characters no font
// draws are left out and listed in `missing`.
using FaceChooser = std::function<int(char32_t c, int previousFace)>;
std::vector<TextRun> SplitRuns(const std::u32string& line, const FaceChooser& faceFor,
                               std::vector<char32_t>* missing = nullptr);

}  // namespace Engine

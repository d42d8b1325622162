/*
 * Cuts a line into runs of one face and one direction and puts them in screen order. SplitRuns
 * first gives each character a script and a direction class, takes the line's direction from its
 * first strong letter, then settles numbers and neutrals from their surroundings. After that it
 * walks the characters in reading order, asks the caller's chooser for a face, and builds the runs
 * that it finally reorders. The text inside a run stays in logical order, because the shaper turns
 * it.
 */
#include "engine/render/TextRuns.h"

#include <algorithm>

#include "engine/render/TextUtf8.h"

namespace Engine {
namespace {

// Bidirectional classes, reduced: strong left-to-right or right-to-left letters, numbers,
// marks that follow the letter before them, and neutrals.
enum class Bidi { L, R, Number, Mark, Neutral };

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// The order of the tests matters: combining marks and Arabic-Indic digits have script Common and
// lie below 0x2000, so the range test further down would make them left-to-right letters if they
// got that far.
Bidi ClassOf(char32_t c, TextScript script) {
    if (In(c, U'0', U'9') || In(c, 0x0660, 0x0669) || In(c, 0x06F0, 0x06F9)) return Bidi::Number;
    if (In(c, 0x0300, 0x036F) || c == 0x200C || c == 0x200D || In(c, 0xFE00, 0xFE0F)) return Bidi::Mark;
    if (script == TextScript::Arabic || script == TextScript::Hebrew) return Bidi::R;
    if (script != TextScript::Common) return Bidi::L;
    // Latin-1 and other letters outside the listed scripts still read left to right.
    if (In(c, U'A', U'Z') || In(c, U'a', U'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000)) return Bidi::L;
    return Bidi::Neutral;
}

}  // namespace

TextScript ScriptOf(char32_t c) {
    using S = TextScript;
    if (In(c, U'A', U'Z') || In(c, U'a', U'z') || In(c, 0xC0, 0x24F) || In(c, 0x1E00, 0x1EFF)) {
        return c == 0xD7 || c == 0xF7 ? S::Common : S::Latin;
    }
    if (In(c, 0x0370, 0x03FF) || In(c, 0x1F00, 0x1FFF)) return S::Greek;
    if (In(c, 0x0400, 0x052F)) return S::Cyrillic;
    if (In(c, 0x0590, 0x05FF) || In(c, 0xFB1D, 0xFB4F)) return S::Hebrew;
    if ((In(c, 0x0600, 0x06FF) && !In(c, 0x0660, 0x0669) && !In(c, 0x06F0, 0x06F9) && c != 0x060C && c != 0x061F) ||
        In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) || In(c, 0xFE70, 0xFEFF))
        return S::Arabic;
    if (In(c, 0x0900, 0x097F) || In(c, 0xA8E0, 0xA8FF)) return S::Devanagari;
    if (In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xAC00, 0xD7AF)) return S::Hangul;
    if (In(c, 0x3040, 0x309F)) return S::Hiragana;
    if (In(c, 0x30A0, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F)) return S::Katakana;
    if (In(c, 0x2E80, 0x2FDF) || In(c, 0x3000, 0x303F) || In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) ||
        In(c, 0xF900, 0xFAFF) || In(c, 0xFF00, 0xFF65) || In(c, 0x20000, 0x3FFFF))
        return S::Han;
    return S::Common;
}

const char* ScriptTag(TextScript script) {
    switch (script) {
        case TextScript::Latin: return "Latn";
        case TextScript::Cyrillic: return "Cyrl";
        case TextScript::Greek: return "Grek";
        case TextScript::Arabic: return "Arab";
        case TextScript::Hebrew: return "Hebr";
        case TextScript::Devanagari: return "Deva";
        case TextScript::Han: return "Hani";
        case TextScript::Hiragana: return "Hira";
        case TextScript::Katakana: return "Kana";
        case TextScript::Hangul: return "Hang";
        case TextScript::Common: break;
    }
    return "Zyyy";
}

std::vector<TextRun> SplitRuns(const std::u32string& line, const FaceChooser& faceFor, std::vector<char32_t>* missing) {
    const size_t n = line.size();
    std::vector<TextScript> script(n);
    std::vector<Bidi> cls(n);
    for (size_t i = 0; i < n; ++i) {
        script[i] = ScriptOf(line[i]);
        cls[i] = ClassOf(line[i], script[i]);
        // A mark takes the class already settled for the character before it, so several marks in
        // a row follow the same letter; one at the start is neutral.
        if (cls[i] == Bidi::Mark) cls[i] = i > 0 ? cls[i - 1] : Bidi::Neutral;
    }
    bool rtlLine = false;
    for (Bidi c : cls)
        if (c == Bidi::L || c == Bidi::R) {
            rtlLine = c == Bidi::R;
            break;
        }
    // Numbers after a left-to-right letter belong to it; otherwise they count as right-to-left
    // when neutrals look around them (so "level 5" stays together inside Arabic text).
    std::vector<Bidi> strong(n);
    // Numbers before the first letter follow the line's direction.
    Bidi lastStrong = rtlLine ? Bidi::R : Bidi::L;
    for (size_t i = 0; i < n; ++i) {
        if (cls[i] == Bidi::L || cls[i] == Bidi::R) lastStrong = cls[i];
        strong[i] = cls[i] == Bidi::Number ? (lastStrong == Bidi::L ? Bidi::L : Bidi::R) : cls[i];
    }
    std::vector<bool> rtl(n);
    for (size_t i = 0; i < n; ++i) {
        if (strong[i] != Bidi::Neutral) {
            // Uses cls, not strong: a number after an Arabic letter counts as right-to-left for
            // its neighbours, yet its own digits are laid out left to right.
            rtl[i] = cls[i] == Bidi::R;
            continue;
        }
        size_t a = i, b = i;
        while (a > 0 && strong[a - 1] == Bidi::Neutral) --a;
        while (b < n && strong[b] == Bidi::Neutral) ++b;
        const bool before = a == 0 ? rtlLine : strong[a - 1] == Bidi::R;
        const bool after = b == n ? rtlLine : strong[b] == Bidi::R;
        // The line's ends count as the line's direction. A space between an Arabic and a Latin
        // word has two different sides and goes with the line.
        rtl[i] = before == after ? before : rtlLine;
    }

    std::vector<TextRun> runs;
    int previousFace = -1;
    for (size_t i = 0; i < n; ++i) {
        const int face = faceFor(line[i], previousFace);
        if (face < 0) {
            if (missing) missing->push_back(line[i]);
            // Leaves previousFace alone, so a left-out character does not by itself break the run
            // around it.
            continue;
        }
        previousFace = face;
        // A change of script alone starts no run: Han followed by Hiragana in the CJK face stays
        // one run, tagged by its first script other than Common.
        if (runs.empty() || runs.back().face != face || runs.back().rightToLeft != rtl[i]) {
            runs.push_back({});
            runs.back().face = face;
            runs.back().rightToLeft = rtl[i];
        }
        TextRun& run = runs.back();
        run.text += Utf8::Encode(line[i]);
        if (run.script == TextScript::Common) run.script = script[i];
    }
    // Screen order: a right-to-left line turns the whole sequence around, then puts each
    // left-to-right stretch back in reading order; a left-to-right line turns only its
    // right-to-left stretches.
    if (rtlLine) std::reverse(runs.begin(), runs.end());
    // Say an Arabic line has runs A, L1, L2, with L1 and L2 left to right in two faces. Reversed
    // they are L2, L1, A; this loop then turns the first two back, giving L1, L2, A.
    for (size_t i = 0; i < runs.size();) {
        size_t j = i;
        while (j < runs.size() && runs[j].rightToLeft == !rtlLine) ++j;
        if (j > i + 1) std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
        i = j == i ? i + 1 : j;
    }
    return runs;
}

}  // namespace Engine

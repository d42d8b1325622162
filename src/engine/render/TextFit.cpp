#include "engine/render/TextFit.h"

#include <algorithm>

#include "engine/render/TextRuns.h"
#include "engine/render/TextUtf8.h"

namespace Engine {
namespace {

constexpr float SHRINK_STEP = 0.04f;

bool BreaksAround(char32_t c) {
    const TextScript s = ScriptOf(c);
    return s == TextScript::Han || s == TextScript::Hiragana || s == TextScript::Katakana;
}

// Characters that may not begin a line: closing marks, small kana, the prolonged sound mark.
bool NoLineStart(char32_t c) {
    static const std::u32string CLOSING = U"、。，．！？：；」』）】〉》ー…!?.,:;)ぁぃぅぇぉっゃゅょァィゥェォッャュョ";
    return CLOSING.find(c) != std::u32string::npos;
}

bool IsKana(char32_t c) {
    const TextScript s = ScriptOf(c);
    return s == TextScript::Hiragana || s == TextScript::Katakana;
}

// Japanese has no spaces, but a line must not break inside a word: it breaks between phrases
// — after the particles and endings in hiragana, before a word in kanji or katakana — where
// the script changes between kanji and katakana, and after a full stop or a comma.
bool JapanesePhraseBreak(char32_t before, char32_t c) {
    if (before == U'、' || before == U'。' || before == U'！' || before == U'？') return true;
    if (!BreaksAround(before) || !BreaksAround(c)) return false;
    const TextScript b = ScriptOf(before), s = ScriptOf(c);
    if (b == TextScript::Hiragana) return s != TextScript::Hiragana;
    return s != TextScript::Hiragana && s != b;
}

// Units that stay on one line: a word with the spaces after it; in Japanese a phrase; in
// Chinese one character; each with the closing marks after it.
std::vector<std::u32string> Units(const std::u32string& line) {
    std::vector<std::u32string> units;
    std::u32string unit;
    const bool japanese = std::any_of(line.begin(), line.end(), IsKana);
    for (size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        const bool space = c == U' ';
        const bool cjkBreak = !unit.empty() && (japanese ? !space && JapanesePhraseBreak(unit.back(), c)
                                                         : BreaksAround(c) || (!space && BreaksAround(unit.back())));
        const bool startsNew = !unit.empty() && !NoLineStart(c) && ((!space && unit.back() == U' ') || cjkBreak);
        if (startsNew) {
            units.push_back(unit);
            unit.clear();
        }
        unit += c;
    }
    if (!unit.empty()) units.push_back(unit);
    return units;
}

// Spaces at the end of a line neither count towards its width nor reach the output.
std::string Trimmed(const std::u32string& s) {
    size_t end = s.size();
    while (end > 0 && s[end - 1] == U' ') --end;
    return Utf8::Encode(s.substr(0, end));
}

float Widest(const std::vector<std::string>& lines, float px, const LineMeasure& measure) {
    float w = 0;
    for (const auto& line : lines) w = std::max(w, measure(line, px));
    return w;
}

}  // namespace

// The result has at least one line: empty text gives one empty line, and a final newline adds
// another.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) return out;
        start = nl + 1;
    }
}

std::vector<std::string> WrapLines(const std::string& text, float width, float px, const LineMeasure& measure) {
    std::vector<std::string> out;
    for (const std::string& written : SplitLines(text)) {
        std::u32string current;
        for (const std::u32string& unit : Units(Utf8::Decode(written))) {
            // A unit wider than the limit is not split but gets a line to itself, so lines can
            // exceed `width`.
            if (!current.empty() && measure(Trimmed(current + unit), px) > width) {
                out.push_back(Trimmed(current));
                current.clear();
            }
            current += unit;
        }
        // Runs for empty written lines too, which preserves blank lines.
        out.push_back(Trimmed(current));
    }
    return out;
}

FittedText FitText(const std::string& text, float px, float maxWidth, float maxHeight, const LineMeasure& measure) {
    FittedText fit{SplitLines(text), px};
    if (maxWidth <= 0 || px <= 0) return fit;
    const float width = Widest(fit.lines, px, measure);
    const float lines = static_cast<float>(fit.lines.size());
    float shrink = std::min(1.0f, width > 0 ? maxWidth / width : 1.0f);
    // Each line counts as `px` high, so three lines at 40 in a height of 60 need a factor of 0.5.
    if (maxHeight > 0) shrink = std::min(shrink, maxHeight / (lines * px));
    if (shrink >= 1.0f) return fit;
    fit.px = px * shrink;
    // With no height limit the written lines are kept and only shrunk.
    if (maxHeight <= 0) return fit;
    // Breaking the lines again is worth it only at a larger size than plain shrinking gives.
    for (float scale = 1.0f; scale > shrink + 1e-4f; scale -= SHRINK_STEP) {
        // Text is measured at full size against a widened limit instead of at the smaller size: at
        // scale 0.5 a box of 200 allows 400.
        const float limit = maxWidth / scale;
        std::vector<std::string> wrapped = WrapLines(text, limit, px, measure);
        // The width is checked again because of units that could not be broken. Scales run
        // downwards, so the first match is the largest size tried that fits.
        if (static_cast<float>(wrapped.size()) * px * scale <= maxHeight && Widest(wrapped, px, measure) <= limit) {
            fit.lines = std::move(wrapped);
            fit.px = px * scale;
            return fit;
        }
    }
    return fit;
}

}  // namespace Engine

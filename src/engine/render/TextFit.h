#pragma once
// Fits a text into its widget's box: at the asked size when it fits; else the larger of two
// sizes that fit, the lines as written shrunk, or the lines broken again at spaces (and
// between Chinese and Japanese characters) into more, shorter lines.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct FittedText {
    std::vector<std::string> lines;
    float px = 0;  // line height
};

// Width of one line at line height `px`.
using LineMeasure = std::function<float(const std::string& line, float px)>;

// The lines as written, split at '\n' (an empty text is one empty line).
std::vector<std::string> SplitLines(const std::string& text);

// `maxHeight` <= 0: one box line per written line, shrunk to `maxWidth` only.
FittedText FitText(const std::string& text, float px, float maxWidth, float maxHeight, const LineMeasure& measure);

// The written lines ('\n') broken into lines no wider than `width` where the text allows.
std::vector<std::string> WrapLines(const std::string& text, float width, float px, const LineMeasure& measure);

}  // namespace Engine

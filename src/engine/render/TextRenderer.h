#pragma once
// Text in bold faces that cover the game's scripts (TextFonts), shaped by HarfBuzz run by run
// (TextRuns: Arabic joins and reads right to left, Devanagari forms its conjuncts). Each line is
// rendered once per whole-pixel size and colour, on its halo, into one stored image, so steady text
// costs one plain copy per frame. Without the primary font text is skipped with one error line,
// never a crash.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextFit.h"
#include "engine/render/TextFonts.h"

namespace Engine {

enum class HAlign { Left, Center, Right };

class TextRenderer {
public:
    explicit TextRenderer(Canvas& canvas);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Ready() const { return _ready; }

    // Draws `text` (lines split at '\n') with line height `px`, vertically centred on
    // `at.y`; `at.x` is the left, centre or right edge. A halo keeps it readable on any
    // background. Shrinks to `maxWidth` pixels when that is > 0; with a `maxHeight` too, it
    // shrinks or breaks into more lines, whichever keeps it larger (TextFit).
    void Draw(const std::string& text, Vector2 at, float px, Color color, HAlign align = HAlign::Center,
              bool halo = true, float maxWidth = 0, float maxHeight = 0);
    // Width and height in pixels at line height `px`.
    Vector2 Measure(const std::string& text, float px);
    // The line height Draw uses for a text fitted to `maxWidth` alone (no `maxHeight`); 0 when
    // it would draw nothing.
    float DrawnPixels(const std::string& text, float px, float maxWidth = 0);

    size_t CachedCount() const { return _cache.size(); }

private:
    struct Entry {
        ImageId image = 0;               // the line in its colour, on its halo
        int w = 0, h = 0, pad = 0;       // size of the line itself; halo margin
        int rise = 0;                    // how far taller faces reach above the primary's line
    };
    const Entry* Get(const std::string& line, int bucket, Color color, bool halo);
    // The runs drawn side by side on one baseline; `rise` as in Entry.
    SDL_Surface* RenderRuns(const std::vector<TextRun>& runs, int size, SDL_Color color, bool outline, int* rise);
    float LineWidth(const std::string& line, int bucket);
    int Bucket(float px) const;
    TTF_Font* Font(int size) { return _faces.Font(TextFonts::PRIMARY, size); }
    // The primary face's line height at `size` (0: no font), kept: asking the font for it
    // would set its size, which empties its glyph cache, for every label of another size.
    int LineHeight(int size);
    void DropCache();

    Canvas& _canvas;
    bool _ready = false;
    bool _ttfHeld = false;
    float _sizePerPixel = 0.86f;  // font size per pixel of line height
    TextFonts _faces;
    TextCache<uint64_t, Entry> _cache;                    // by size, colour and halo
    TextCache<int, float> _widths;                        // by size
    TextCache<std::tuple<long, long, long>, FittedText> _fits;  // by line height, width and height
    std::vector<int> _heights;                            // by size; -1 unknown
};

}  // namespace Engine

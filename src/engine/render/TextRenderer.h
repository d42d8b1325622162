#pragma once
// Text in DejaVu Sans Bold. Each line is rendered once per whole-pixel size and colour, on its
// halo, into one texture, so steady text costs one plain copy per frame. Without the font file text is skipped with one error line, never a crash.
#include <map>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace Engine {

enum class HAlign { Left, Center, Right };

class TextRenderer {
public:
    static constexpr const char* FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Ready() const { return _ready; }

    // Draws `text` (lines split at '\n') with line height `px`, vertically centred on
    // `at.y`; `at.x` is the left, centre or right edge. A halo keeps it readable on any
    // background. Shrinks to `maxWidth` pixels when that is > 0.
    void Draw(const std::string& text, Vector2 at, float px, Color color, HAlign align = HAlign::Center,
              bool halo = true, float maxWidth = 0);
    // Width and height in pixels at line height `px`.
    Vector2 Measure(const std::string& text, float px);

    size_t CachedCount() const { return _cache.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;  // the line in its colour, on its halo
        int w = 0, h = 0, pad = 0;       // size of the line itself; halo margin
    };
    const Entry* Get(const std::string& line, int bucket, Color color, bool halo);
    float LineWidth(const std::string& line, int bucket);
    int Bucket(float px) const;
    TTF_Font* Font(int size);  // opened on first use
    void DropCache();

    SDL_Renderer* _r;
    bool _ready = false;
    bool _ttfHeld = false;
    float _sizePerPixel = 0.86f;  // font size per pixel of line height
    std::map<int, TTF_Font*> _fonts, _outlineFonts;
    std::map<std::string, Entry> _cache;
    std::map<std::string, float> _widths;
};

}  // namespace Engine

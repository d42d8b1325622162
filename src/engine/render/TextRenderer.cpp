/*
 * Draws and measures text. Draw settles the line height, turns it into a whole font size with
 * Bucket and asks Get for one image per line, which RenderRuns builds when the cache has none.
 * Measure takes the same runs and fonts through LineWidth but renders nothing. Both paths change
 * the size, outline, direction and script of shared fonts in place, so a font must be used before
 * the next one is requested. SDL_ttf is started by the first renderer and shut down when the last
 * one that holds it goes.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PixelRound.h"

namespace Engine {
namespace {

// Text is rendered at its whole-pixel size, so that drawing is a plain copy; above this it is
// scaled from this size.
constexpr int MAX_EXACT = 160;
constexpr int MIN_SIZE = 6;
// Applies to the images, the widths and the fits separately. A cache that reaches it is emptied
// whole, since no order of use is kept.
constexpr size_t CACHE_LIMIT = 800;


// Counts only the renderers that set _ttfHeld; one whose TTF_Init failed neither adds to it nor
// takes from it.
int _ttfUsers = 0;
bool _fontErrorLogged = false;

// A run's font set up for the run's direction and script before HarfBuzz shapes it.
TTF_Font* Prepared(TTF_Font* f, const TextRun& run) {
    if (!f) return nullptr;
    // Both settings stay on the shared font, so they are set for left-to-right runs too; otherwise
    // a Latin run could inherit the direction of an Arabic one.
    TTF_SetFontDirection(f, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    // A run of nothing but digits or punctuation is Common and is shaped as Latin.
    TTF_SetFontScriptName(f, ScriptTag(run.script == TextScript::Common ? TextScript::Latin : run.script));
    return f;
}

// Copies `src` into `dst` at (x, y) keeping the more opaque pixel: runs of one colour that
// touch at their edges merge without darkening the anti-aliasing. Both are ARGB8888.
void MergeMaxAlpha(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        // Rows and columns outside dst are skipped, so src may overhang any edge.
        if (dy < 0 || dy >= dst->h) continue;
        // The pitch counts bytes and may exceed four per pixel, so rows are stepped as bytes
        // before the cast to pixels.
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            // Alpha is the top byte. The whole pixel is replaced, not blended: alpha 200 over 90
            // leaves 200, and on a tie the pixel already there stays.
            if ((from[sx] >> 24) > (to[dx] >> 24)) to[dx] = from[sx];
        }
    }
}

}  // namespace

TextRenderer::TextRenderer(Canvas& canvas) : _canvas(canvas) {
    if (_ttfUsers == 0 && TTF_Init() != 0) {
        Log::Error(std::string("Text disabled: ") + TTF_GetError());
        // _ready and _ttfHeld are still false, so drawing and measuring do nothing and the
        // destructor leaves the count alone.
        return;
    }
    ++_ttfUsers;
    _ttfHeld = true;
    // If the face is 56 pixels high at size 48, the ratio is 48 / 56, about 0.857. Without a font
    // the default ratio stays.
    if (TTF_Font* probe = Font(48)) _sizePerPixel = 48.0f / static_cast<float>(std::max(1, TTF_FontHeight(probe)));
    _ready = _faces.Available(TextFonts::PRIMARY);
    if (!_ready && !_fontErrorLogged) {
        const std::string& path = TextFonts::File(TextFonts::PRIMARY).path;
        Log::Error("Text disabled, font not found: " + (path.empty() ? std::string("no installed font covers Latin text") : path));
        _fontErrorLogged = true;
    }
}

// The fonts are closed by hand because _faces is destroyed only after this body, when TTF_Quit may
// already have run. Its own Close then finds nothing open.
TextRenderer::~TextRenderer() {
    DropCache();
    _faces.Close();  // before TTF_Quit
    if (_ttfHeld && --_ttfUsers == 0) TTF_Quit();
}

// Only the entries go; the images they name are left to the canvas's image store.
void TextRenderer::DropCache() { _cache.clear(); }

int TextRenderer::LineHeight(int size) {
    if (_heights.empty()) _heights.assign(MAX_EXACT + 1, -1);
    // The table covers sizes 0 to MAX_EXACT, which holds every result of Bucket. Callers take 0 as
    // "no font" and draw nothing.
    if (size < 0 || size > MAX_EXACT) return 0;
    int& h = _heights[static_cast<size_t>(size)];
    if (h < 0) {
        TTF_Font* f = Font(size);
        h = f ? TTF_FontHeight(f) : 0;
    }
    return h;
}

int TextRenderer::Bucket(float px) const {
    // At the default ratio a line height of 300 asks for size 258 and gets 160, which Draw then
    // scales up; a height of 4 asks for 3.44 and gets 6.
    return std::clamp(RoundPixel(px * _sizePerPixel), MIN_SIZE, MAX_EXACT);
}

// Returns a new surface that the caller must free or pass on, or null when nothing can be drawn.
// The halo's pass gives no rise, since the fill's pass has already set it.
SDL_Surface* TextRenderer::RenderRuns(const std::vector<TextRun>& runs, int size, SDL_Color color, bool outline,
                                      int* rise) {
    if (runs.empty()) return nullptr;
    // Faces of one file share a font set to the size asked for last: each is used before the next is asked for.
    TTF_Font* primary = Font(size);
    if (!primary) return nullptr;
    const int primaryAscent = TTF_FontAscent(primary);
    if (runs.size() == 1) {
        TTF_Font* plain = _faces.Font(runs[0].face, size);
        if (!plain || runs[0].text.empty()) return nullptr;
        // Read before the outline is set, as both calls may return the same font. An ascent of 30
        // against the primary's 26 gives a rise of 4; a lower face gives 0.
        if (rise) *rise = std::max(0, TTF_FontAscent(plain) - primaryAscent);
        TTF_Font* f = Prepared(_faces.Font(runs[0].face, size, outline), runs[0]);
        return f ? TTF_RenderUTF8_Blended(f, runs[0].text.c_str(), color) : nullptr;
    }
    // Runs sit side by side on one baseline, placed by their plain widths so that the halo's
    // runs line up with the fill's.
    struct Placed {
        bool drawn;
        int x, ascent;
    };
    std::vector<Placed> placed;
    int width = 0, ascent = 0, descent = 0;
    for (const TextRun& run : runs) {
        TTF_Font* plain = Prepared(_faces.Font(run.face, size), run);
        int w = 0, h = 0;
        if (!plain || TTF_SizeUTF8(plain, run.text.c_str(), &w, &h) != 0) {
            // A run that cannot be measured still gets a slot, so that placed and runs keep
            // matching indexes, but it takes no width.
            placed.push_back({false, width, 0});
            continue;
        }
        placed.push_back({true, width, TTF_FontAscent(plain)});
        width += w;
        ascent = std::max(ascent, TTF_FontAscent(plain));
        // SDL_ttf reports the descent as a negative number, hence the sign.
        descent = std::max(descent, -TTF_FontDescent(plain));
    }
    const int pad = outline ? std::max(1, size / 14) : 0;
    SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width + 2 * pad), std::max(1, ascent + descent + 2 * pad),
                                                       32, SDL_PIXELFORMAT_ARGB8888);
    if (!line) return nullptr;
    SDL_FillRect(line, nullptr, 0);
    for (size_t i = 0; i < runs.size(); ++i) {
        TTF_Font* f = placed[i].drawn && !runs[i].text.empty() ? Prepared(_faces.Font(runs[i].face, size, outline), runs[i]) : nullptr;
        if (!f) continue;
        SDL_Surface* part = TTF_RenderUTF8_Blended(f, runs[i].text.c_str(), color);
        if (!part) continue;
        SDL_Surface* argb = part->format->format == SDL_PIXELFORMAT_ARGB8888 ? part : SDL_ConvertSurfaceFormat(part, SDL_PIXELFORMAT_ARGB8888, 0);
        // The run's own ascent brings the baselines together: with 30 for the line and 26 for this
        // run, it starts 4 pixels down. Outlined glyphs sit pad pixels further in on both axes,
        // which Get makes up for when it lays the fill on the ring.
        if (argb) MergeMaxAlpha(argb, line, placed[i].x, ascent - placed[i].ascent);
        // argb may be part itself, and freeing both would then free one surface twice.
        if (argb && argb != part) SDL_FreeSurface(argb);
        SDL_FreeSurface(part);
    }
    if (rise) *rise = std::max(0, ascent - primaryAscent);
    return line;
}

const TextRenderer::Entry* TextRenderer::Get(const std::string& line, int bucket, Color color, bool halo) {
    const Uint8 r = static_cast<Uint8>(std::clamp(color.r, 0.0f, 1.0f) * 255);
    const Uint8 g = static_cast<Uint8>(std::clamp(color.g, 0.0f, 1.0f) * 255);
    const Uint8 b = static_cast<Uint8>(std::clamp(color.b, 0.0f, 1.0f) * 255);
    const uint32_t rgb = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    // Size in the high 32 bits, halo in bit 24, colour below. Alpha is left out because Draw
    // applies it when copying, so a label that fades keeps using one image.
    const uint64_t numbers = (uint64_t{static_cast<uint32_t>(bucket)} << 32) | (uint64_t{halo} << 24) | rgb;
    // The store may have let the image go to keep within its budget.
    if (const Entry* found = _cache.Find(numbers, line); found && _canvas.images().Pixels(found->image)) return found;
    // Emptied before the new entry goes in, so the pointer returned is good. A later call may
    // empty the cache again, so use the entry at once, as Draw does.
    if (_cache.size() >= CACHE_LIMIT) DropCache();
    if (!Font(bucket)) return nullptr;
    // Fill and halo are composed once into one image: one copy per label and frame.
    const std::vector<TextRun> runs = _faces.Runs(line);
    Entry e;
    SDL_Surface* fill = RenderRuns(runs, bucket, SDL_Color{r, g, b, 255}, false, &e.rise);
    if (!fill) return nullptr;
    e.w = fill->w;
    e.h = fill->h;
    SDL_Surface* composed = fill;
    if (halo) {
        const float lum = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        // Light text gets a dark ring and dark text a light one: yellow comes to 0.89 and gets
        // shade 20, pure red to 0.3 and gets 245.
        const Uint8 shade = lum > 0.5f ? 20 : 245;
        SDL_Surface* ring = RenderRuns(runs, bucket, SDL_Color{shade, shade, shade, 205}, true, nullptr);
        if (ring) {
            // The ring is wider by the margin on both sides: 104 against 100 gives a pad of 2. If
            // no ring could be made, the fill is used alone with pad 0.
            e.pad = (ring->w - fill->w) / 2;
            SDL_Rect at{e.pad, e.pad, fill->w, fill->h};
            // Blending lets the ring show through the fill's soft edges and empty pixels instead
            // of being overwritten by them.
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(fill, nullptr, ring, &at);
            SDL_FreeSurface(fill);
            composed = ring;
        }
    }
    // The line comes last, so a '|' inside it cannot be taken for a separator. White "Hello" at
    // size 26 with a halo gives "text|26|16777215h|Hello".
    const std::string key = "text|" + std::to_string(bucket) + '|' + std::to_string(rgb) + (halo ? "h|" : "|") + line;
    e.image = _canvas.images().Add(key, composed);
    if (!e.image) return nullptr;
    return &_cache.Put(numbers, line, e);
}

// Width in pixels at font size `bucket`, without the halo's margin; Measure scales it to the line
// height asked for. A run that cannot be measured adds nothing, as in RenderRuns.
float TextRenderer::LineWidth(const std::string& line, int bucket) {
    if (const float* known = _widths.Find(bucket, line)) return *known;
    if (_widths.size() >= CACHE_LIMIT) _widths.clear();
    int total = 0;
    for (const TextRun& run : _faces.Runs(line)) {
        int w = 0, h = 0;
        if (TTF_Font* f = Prepared(_faces.Font(run.face, bucket), run); f && TTF_SizeUTF8(f, run.text.c_str(), &w, &h) == 0)
            total += w;
    }
    return _widths.Put(bucket, line, static_cast<float>(total));
}

Vector2 TextRenderer::Measure(const std::string& text, float px) {
    if (!_ready || px <= 0) return {};
    const int bucket = Bucket(px);
    const int height = LineHeight(bucket);
    if (height <= 0) return {};
    // Scales from the font's real line height to the one asked for: if size 160 is 186 pixels
    // high, a px of 300 gives about 1.61.
    const float k = px / static_cast<float>(height);
    float w = 0;
    const auto lines = SplitLines(text);
    for (const auto& line : lines) w = std::max(w, LineWidth(line, bucket) * k);
    return {w, px * static_cast<float>(lines.size())};
}

float TextRenderer::DrawnPixels(const std::string& text, float px, float maxWidth) {
    if (!_ready || text.empty() || px < 2 || px > 4000) return 0;
    if (maxWidth > 0) {
        const float w = Measure(text, px).x;
        // Width grows in step with px: a text 200 wide at 40 goes into 100 at 20.
        if (w > maxWidth) px *= maxWidth / w;
    }
    return px;
}

void TextRenderer::Draw(const std::string& text, Vector2 at, float px, Color color, HAlign align, bool halo,
                        float maxWidth, float maxHeight) {
    if (!_ready || text.empty() || px < 2 || px > 4000) return;
    std::vector<std::string> fitted;
    if (maxWidth > 0 && maxHeight > 0) {
        // Fitting measures several candidates; a steady label pays for that once.
        const auto numbers = std::make_tuple(std::lround(px), std::lround(maxWidth), std::lround(maxHeight));
        // The key holds whole pixels, so boxes 100.2 and 100.4 wide share one fit.
        const FittedText* fit = _fits.Find(numbers, text);
        if (!fit) {
            if (_fits.size() >= CACHE_LIMIT) _fits.clear();
            // The measuring callback fills _widths and never touches _fits, so this cache does not
            // change while its new value is being computed.
            fit = &_fits.Put(numbers, text, FitText(text, px, maxWidth, maxHeight,
                                                    [this](const std::string& line, float size) { return Measure(line, size).x; }));
        }
        fitted = fit->lines;
        px = fit->px;
        // Fitting can shrink the text below the limit checked at the top.
        if (px < 2) return;
    } else if (maxWidth > 0) {
        px = DrawnPixels(text, px, maxWidth);
    }
    const int bucket = Bucket(px);
    const int height = LineHeight(bucket);
    if (height <= 0) return;
    // At whole-pixel sizes the copy is unscaled (k = 1), which keeps drawing cheap.
    const float natural = static_cast<float>(height);
    const float k = px * _sizePerPixel > static_cast<float>(MAX_EXACT) ? px / natural : 1.0f;
    // A fit has at least one line, so an empty list means that no box height was given.
    const auto lines = fitted.empty() ? SplitLines(text) : fitted;
    // Top of the whole block: three lines of 20 centred on 100 start at 70, 90 and 110.
    float y = at.y - 0.5f * px * static_cast<float>(lines.size());
    // The stored image already has its colour, so the tint is white and carries only the alpha.
    const Color fade{1, 1, 1, std::clamp(color.a, 0.0f, 1.0f)};
    for (const auto& line : lines) {
        // An empty line draws nothing but still moves y down by one line.
        if (!line.empty()) {
            if (const Entry* e = Get(line, bucket, color, halo)) {
                const float w = static_cast<float>(e->w) * k, h = static_cast<float>(e->h) * k;
                const float pad = static_cast<float>(e->pad) * k, rise = static_cast<float>(e->rise) * k;
                // w leaves out the halo, so the letters and not the ring are aligned to at.x. Pad
                // and rise are then taken off the corner, which keeps the baseline in place when a
                // taller face is in the line.
                const float x = at.x - (align == HAlign::Center ? w * 0.5f : align == HAlign::Right ? w : 0);
                // Whole-pixel placement keeps the copy a plain blit.
                SDL_Rect r{RoundPixel(x - pad), RoundPixel(y - pad - rise),
                           RoundPixel(w + 2 * pad), RoundPixel(h + 2 * pad)};
                if (k == 1.0f) { r.w = e->w + 2 * e->pad; r.h = e->h + 2 * e->pad; }
                _canvas.Image(e->image, r, fade);
            }
        }
        y += px;
    }
}

}  // namespace Engine

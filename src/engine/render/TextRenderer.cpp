#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Text is rendered at its whole-pixel size, so that drawing is a plain copy; above this it is
// scaled from this size.
constexpr int MAX_EXACT = 160;
constexpr int MIN_SIZE = 6;
constexpr size_t CACHE_LIMIT = 800;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

int _ttfUsers = 0;
bool _fontErrorLogged = false;

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : _r(renderer) {
    if (_ttfUsers == 0 && TTF_Init() != 0) {
        Log::Error(std::string("Text disabled: ") + TTF_GetError());
        return;
    }
    ++_ttfUsers;
    _ttfHeld = true;
    if (TTF_Font* probe = Font(48)) _sizePerPixel = 48.0f / static_cast<float>(std::max(1, TTF_FontHeight(probe)));
    _ready = !_fonts.empty();
    if (!_ready && !_fontErrorLogged) {
        Log::Error(std::string("Text disabled, font not found: ") + FONT_PATH);
        _fontErrorLogged = true;
    }
}

TextRenderer::~TextRenderer() {
    DropCache();
    for (auto& [b, f] : _fonts) TTF_CloseFont(f);
    for (auto& [b, f] : _outlineFonts) TTF_CloseFont(f);
    if (_ttfHeld && --_ttfUsers == 0) TTF_Quit();
}

void TextRenderer::DropCache() {
    for (auto& [k, e] : _cache)
        if (e.texture) SDL_DestroyTexture(e.texture);
    _cache.clear();
}

int TextRenderer::Bucket(float px) const {
    return std::clamp(static_cast<int>(std::lround(px * _sizePerPixel)), MIN_SIZE, MAX_EXACT);
}

TTF_Font* TextRenderer::Font(int size) {
    auto it = _fonts.find(size);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(FONT_PATH, size);
    TTF_Font* o = f ? TTF_OpenFont(FONT_PATH, size) : nullptr;
    if (!o) {
        if (f) TTF_CloseFont(f);
        return nullptr;
    }
    TTF_SetFontOutline(o, std::max(1, size / 14));
    _outlineFonts[size] = o;
    return _fonts[size] = f;
}

const TextRenderer::Entry* TextRenderer::Get(const std::string& line, int bucket, Color color, bool halo) {
    const Uint8 r = static_cast<Uint8>(std::clamp(color.r, 0.0f, 1.0f) * 255);
    const Uint8 g = static_cast<Uint8>(std::clamp(color.g, 0.0f, 1.0f) * 255);
    const Uint8 b = static_cast<Uint8>(std::clamp(color.b, 0.0f, 1.0f) * 255);
    std::string key = std::to_string(bucket) + '|' + std::to_string((r << 16) | (g << 8) | b) + (halo ? "h|" : "|") + line;
    auto it = _cache.find(key);
    if (it != _cache.end()) return &it->second;
    if (_cache.size() >= CACHE_LIMIT) DropCache();
    if (!Font(bucket)) return nullptr;
    // Fill and halo are composed once into one texture: one copy per label and frame.
    SDL_Surface* fill = TTF_RenderUTF8_Blended(_fonts[bucket], line.c_str(), SDL_Color{r, g, b, 255});
    if (!fill) return nullptr;
    Entry e;
    e.w = fill->w;
    e.h = fill->h;
    SDL_Surface* composed = fill;
    if (halo) {
        const float lum = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        const Uint8 shade = lum > 0.5f ? 20 : 245;
        SDL_Surface* ring = TTF_RenderUTF8_Blended(_outlineFonts[bucket], line.c_str(), SDL_Color{shade, shade, shade, 205});
        if (ring) {
            e.pad = (ring->w - fill->w) / 2;
            SDL_Rect at{e.pad, e.pad, fill->w, fill->h};
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(fill, nullptr, ring, &at);
            SDL_FreeSurface(fill);
            composed = ring;
        }
    }
    e.texture = SDL_CreateTextureFromSurface(_r, composed);
    SDL_FreeSurface(composed);
    if (!e.texture) return nullptr;
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    return &_cache.emplace(std::move(key), e).first->second;
}

float TextRenderer::LineWidth(const std::string& line, int bucket) {
    const std::string key = std::to_string(bucket) + '|' + line;
    auto it = _widths.find(key);
    if (it != _widths.end()) return it->second;
    if (_widths.size() >= CACHE_LIMIT) _widths.clear();
    int w = 0, h = 0;
    if (TTF_SizeUTF8(_fonts[bucket], line.c_str(), &w, &h) != 0) w = 0;
    return _widths[key] = static_cast<float>(w);
}

Vector2 TextRenderer::Measure(const std::string& text, float px) {
    if (!_ready || px <= 0) return {};
    const int bucket = Bucket(px);
    if (!Font(bucket)) return {};
    const float k = px / static_cast<float>(TTF_FontHeight(_fonts[bucket]));
    float w = 0;
    const auto lines = Lines(text);
    for (const auto& line : lines) w = std::max(w, LineWidth(line, bucket) * k);
    return {w, px * static_cast<float>(lines.size())};
}

void TextRenderer::Draw(const std::string& text, Vector2 at, float px, Color color, HAlign align, bool halo,
                        float maxWidth) {
    if (!_ready || text.empty() || px < 2 || px > 4000) return;
    if (maxWidth > 0) {
        const float w = Measure(text, px).x;
        if (w > maxWidth) px *= maxWidth / w;
    }
    const int bucket = Bucket(px);
    if (!Font(bucket)) return;
    // At whole-pixel sizes the copy is unscaled (k = 1), which keeps drawing cheap.
    const float natural = static_cast<float>(TTF_FontHeight(_fonts[bucket]));
    const float k = px * _sizePerPixel > static_cast<float>(MAX_EXACT) ? px / natural : 1.0f;
    const auto lines = Lines(text);
    float y = at.y - 0.5f * px * static_cast<float>(lines.size());
    const Uint8 alpha = static_cast<Uint8>(std::clamp(color.a, 0.0f, 1.0f) * 255);
    for (const auto& line : lines) {
        if (!line.empty()) {
            if (const Entry* e = Get(line, bucket, color, halo)) {
                const float w = static_cast<float>(e->w) * k, h = static_cast<float>(e->h) * k;
                const float pad = static_cast<float>(e->pad) * k;
                const float x = at.x - (align == HAlign::Center ? w * 0.5f : align == HAlign::Right ? w : 0);
                // Whole-pixel placement keeps the copy a plain blit.
                SDL_Rect r{static_cast<int>(std::lround(x - pad)), static_cast<int>(std::lround(y - pad)),
                           static_cast<int>(std::lround(w + 2 * pad)), static_cast<int>(std::lround(h + 2 * pad))};
                if (k == 1.0f) { r.w = e->w + 2 * e->pad; r.h = e->h + 2 * e->pad; }
                SDL_SetTextureAlphaMod(e->texture, alpha);
                SDL_RenderCopy(_r, e->texture, nullptr, &r);
            }
        }
        y += px;
    }
}

}  // namespace Engine

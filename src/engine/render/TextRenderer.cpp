#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {
namespace {

constexpr int BUCKETS[] = {24, 48, 96};
constexpr size_t CACHE_LIMIT = 600;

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
    for (int b : BUCKETS) {
        TTF_Font* f = TTF_OpenFont(FONT_PATH, b);
        TTF_Font* o = TTF_OpenFont(FONT_PATH, b);
        if (!f || !o) {
            if (f) TTF_CloseFont(f);
            if (o) TTF_CloseFont(o);
            if (!_fontErrorLogged) Log::Error(std::string("Text disabled, font not found: ") + FONT_PATH);
            _fontErrorLogged = true;
            return;
        }
        TTF_SetFontOutline(o, std::max(1, b / 14));
        _fonts[b] = f;
        _outlineFonts[b] = o;
    }
    _ready = true;
}

TextRenderer::~TextRenderer() {
    DropCache();
    for (auto& [b, f] : _fonts) TTF_CloseFont(f);
    for (auto& [b, f] : _outlineFonts) TTF_CloseFont(f);
    if (_ttfHeld && --_ttfUsers == 0) TTF_Quit();
}

void TextRenderer::DropCache() {
    for (auto& [k, e] : _cache) {
        if (e.fill) SDL_DestroyTexture(e.fill);
        if (e.halo) SDL_DestroyTexture(e.halo);
    }
    _cache.clear();
}

int TextRenderer::Bucket(float px) {
    for (int b : BUCKETS)
        if (px <= static_cast<float>(b) * 1.15f) return b;
    return BUCKETS[std::size(BUCKETS) - 1];
}

const TextRenderer::Entry* TextRenderer::Get(const std::string& line, int bucket) {
    const std::string key = std::to_string(bucket) + '|' + line;
    auto it = _cache.find(key);
    if (it != _cache.end()) return &it->second;
    if (_cache.size() >= CACHE_LIMIT) DropCache();
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* fill = TTF_RenderUTF8_Blended(_fonts[bucket], line.c_str(), white);
    SDL_Surface* halo = TTF_RenderUTF8_Blended(_outlineFonts[bucket], line.c_str(), white);
    Entry e;
    if (fill) {
        e.fill = SDL_CreateTextureFromSurface(_r, fill);
        e.w = fill->w;
        e.h = fill->h;
        SDL_FreeSurface(fill);
    }
    if (halo) {
        e.halo = SDL_CreateTextureFromSurface(_r, halo);
        e.haloPad = (halo->w - e.w) / 2;
        SDL_FreeSurface(halo);
    }
    for (SDL_Texture* t : {e.fill, e.halo})
        if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return &_cache.emplace(key, e).first->second;
}

Vector2 TextRenderer::Measure(const std::string& text, float px) {
    if (!_ready || px <= 0) return {};
    const int bucket = Bucket(px);
    const float k = px / static_cast<float>(TTF_FontHeight(_fonts[bucket]));
    float w = 0;
    const auto lines = Lines(text);
    for (const auto& line : lines) {
        if (line.empty()) continue;
        if (const Entry* e = Get(line, bucket)) w = std::max(w, static_cast<float>(e->w) * k);
    }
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
    const float k = px / static_cast<float>(TTF_FontHeight(_fonts[bucket]));
    const auto lines = Lines(text);
    float y = at.y - 0.5f * px * static_cast<float>(lines.size());
    const Uint8 alpha = static_cast<Uint8>(std::clamp(color.a, 0.0f, 1.0f) * 255);
    for (const auto& line : lines) {
        if (!line.empty()) {
            const Entry* e = Get(line, bucket);
            if (e && e->fill) {
                const float w = static_cast<float>(e->w) * k, h = static_cast<float>(e->h) * k;
                float x = at.x - (align == HAlign::Center ? w * 0.5f : align == HAlign::Right ? w : 0);
                if (halo && e->halo) {
                    const float pad = static_cast<float>(e->haloPad) * k;
                    SDL_FRect hr{x - pad, y - pad, w + 2 * pad, h + 2 * pad};
                    const float lum = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
                    const Uint8 shade = lum > 0.5f ? 20 : 245;
                    SDL_SetTextureColorMod(e->halo, shade, shade, shade);
                    SDL_SetTextureAlphaMod(e->halo, static_cast<Uint8>(alpha * 0.8f));
                    SDL_RenderCopyF(_r, e->halo, nullptr, &hr);
                }
                SDL_FRect r{x, y, w, h};
                SDL_SetTextureColorMod(e->fill, static_cast<Uint8>(std::clamp(color.r, 0.0f, 1.0f) * 255),
                                       static_cast<Uint8>(std::clamp(color.g, 0.0f, 1.0f) * 255),
                                       static_cast<Uint8>(std::clamp(color.b, 0.0f, 1.0f) * 255));
                SDL_SetTextureAlphaMod(e->fill, alpha);
                SDL_RenderCopyF(_r, e->fill, nullptr, &r);
            }
        }
        y += px;
    }
}

}  // namespace Engine

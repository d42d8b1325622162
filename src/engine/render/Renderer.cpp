#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Palette.h"
#include "engine/render/PictureBook.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/ui/Widget.h"

namespace Engine {
namespace {

ViewRect Letterbox(int windowW, int windowH) {
    ViewRect v;
    v.h = std::max(16, std::min(windowH, windowW * 16 / 9));
    v.w = std::max(9, v.h * 9 / 16);
    v.x = (windowW - v.w) / 2;
    v.y = (windowH - v.h) / 2;
    return v;
}

}  // namespace

Renderer::Renderer(int width, int height) {
    _view = {0, 0, std::max(9, width), std::max(16, height)};
    CreateTarget(_view.w, _view.h);
}

Renderer::Renderer(SDL_Window* window) : _window(window) {
    int w = DEFAULT_WIDTH, h = DEFAULT_HEIGHT;
    SDL_GetWindowSize(window, &w, &h);
    _view = Letterbox(w, h);
    CreateTarget(_view.w, _view.h);
}

Renderer::~Renderer() {
    if (_registered && Runtime::HasCurrent()) Runtime::Current().RemoveSystem(this);
    DestroyTarget();
    if (_current == this) _current = nullptr;
}

bool Renderer::CreateTarget(int width, int height) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Log::Error(std::string("Renderer could not be created: ") + SDL_GetError());
        DestroyTarget();
        return false;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _canvas = std::make_unique<Canvas>(_renderer);
    _text = std::make_unique<TextRenderer>(_renderer);
    _pictures = std::make_unique<PictureBook>(_renderer, std::string(PUCKMERGE_ASSETS_DIR) + "/ui");
    _current = this;
    if (!_registered && Runtime::HasCurrent()) {
        Runtime::Current().AddSystem(this);
        _registered = true;
    }
    _drawn = false;
    return true;
}

void Renderer::DestroyTarget() {
    _pictures.reset();
    _text.reset();
    _canvas.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
}

void Renderer::Resize() {
    if (!_window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    const ViewRect next = Letterbox(w, h);
    if (next.w == _view.w && next.h == _view.h) { _view = next; return; }
    _view = next;
    DestroyTarget();
    CreateTarget(_view.w, _view.h);
}

void Renderer::OnDraw() {
    DrawFrame();
    Present();
}

void Renderer::DrawFrame() {
    if (!_renderer || !Runtime::HasCurrent()) return;
    Camera::SetViewSize(_view.w, _view.h);
    Camera* camera = Camera::main();
    Color background;
    Palette::Find("background", background);
    _canvas->Clear(camera ? camera->backgroundColor : background);
    if (camera) {
        camera->UpdateView(0);
        _world.Draw(*_canvas, *_text, *camera);
    }
    _ui.Draw(*_canvas, *_text, *_pictures, _view.w, _view.h);
    if (_overlay) _overlay(*_canvas, *_text, static_cast<float>(_view.w) / UI::REFERENCE_WIDTH);
    SDL_RenderFlush(_renderer);
    _drawn = true;
}

void Renderer::Present() {
    if (!_window || !_surface) return;
    SDL_Surface* target = SDL_GetWindowSurface(_window);
    if (!target) return;
    if (target->w != _view.x * 2 + _view.w || target->h != _view.y * 2 + _view.h) {
        // The window changed size since the last frame; the next one draws at the new size.
        Resize();
        target = SDL_GetWindowSurface(_window);
        if (!target) return;
    }
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_Rect dst{_view.x, _view.y, _view.w, _view.h};
    SDL_BlitSurface(_surface, nullptr, target, &dst);
    SDL_UpdateWindowSurface(_window);
}

Vector2 Renderer::WindowToView(float x, float y) const { return {x - static_cast<float>(_view.x), y - static_cast<float>(_view.y)}; }

Vector2 Renderer::WindowToReference(float x, float y) const {
    const Vector2 v = WindowToView(x, y);
    const float k = UI::REFERENCE_WIDTH / static_cast<float>(std::max(1, _view.w));
    return {v.x * k, v.y * k};
}

bool Renderer::SaveLastFrame(const std::string& path) const {
    if (!_drawn) {
        Log::Error("Screenshot " + path + " not written: nothing has been drawn");
        return false;
    }
    const std::string error = WritePng(_surface, path);
    if (!error.empty()) {
        Log::Error("Screenshot " + path + " not written: " + error);
        return false;
    }
    Log::Info("Screenshot written: " + path);
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (_current && _current->ok()) {
        _current->DrawFrame();
        return _current->SaveLastFrame(path);
    }
    Renderer offscreen(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    if (!offscreen.ok()) return false;
    offscreen.DrawFrame();
    return offscreen.SaveLastFrame(path);
}

}  // namespace Engine

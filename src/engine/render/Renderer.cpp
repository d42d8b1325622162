#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/AssetFolder.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Downscale.h"
#include "engine/render/Palette.h"
#include "engine/render/Screenshot.h"
#include "engine/render/ui/Widget.h"

namespace Engine {
namespace {

// Finds the largest 9:16 view that fits and centres it. A 540 x 1200 window gives a height of
// min(1200, 960) = 960, a width of 540 and bars of 120 above and below. The minimum of 9 x 16
// keeps a tiny or minimised window from producing a view without pixels.
ViewRect Letterbox(int windowW, int windowH) {
    ViewRect v;
    v.h = std::max(16, std::min(windowH, windowW * 16 / 9));
    v.w = std::max(9, v.h * 9 / 16);
    v.x = (windowW - v.w) / 2;
    v.y = (windowH - v.h) / 2;
    return v;
}

// OpenGL that rasterizes on the CPU: slower than our own software path and no GPU to spare.
bool CpuOpenGl(const std::string& name) {
    // Searched as substrings because the target's name holds the driver and device together with
    // other text.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

// Whether the machine has a GPU device at all: the kernel's DRM nodes (every Mesa hardware
// driver) or NVIDIA's own. Without one OpenGL can only rasterize on the CPU, and finding that
// out by opening it costs start-up time and memory for nothing.
bool HasGpuDevice() {
    // With an error code a missing /dev/dri yields an empty iteration instead of an exception, and
    // so counts as no GPU.
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("render", 0) == 0 || entry.path().filename().string().rfind("card", 0) == 0)
            return true;
    return false;
}

}  // namespace

// On unknown text `out` keeps its previous value.
bool ParseRendererChoice(const std::string& text, RendererChoice& out) {
    if (text == "auto") out = RendererChoice::Auto;
    else if (text == "software") out = RendererChoice::Software;
    else if (text == "accelerated") out = RendererChoice::Accelerated;
    else return false;
    return true;
}

Renderer::Renderer(int width, int height) : _pictures(AssetFolder::Path() + "/ui") {
    // The two sizes are clamped separately, so an offscreen view keeps the requested shape and is
    // not forced to 9:16.
    _view = {0, 0, std::max(9, width), std::max(16, height)};
    if (CreateTarget()) Register();
}

Renderer::Renderer(SDL_Window* window, RendererChoice choice)
    : _window(window), _choice(choice), _pictures(AssetFolder::Path() + "/ui") {
    LayOut();
    if (!CreateTarget()) return;
    Log::Info("Renderer: " + (accelerated() ? "accelerated (" + _target->name() + ")" : std::string("software")));
    Register();
}

struct CurrentRenderer {
    // Not owned; the renderer's destructor resets it.
    Renderer* renderer = nullptr;
};

Renderer* Renderer::Current() {
    if (!Context::HasCurrent()) return nullptr;
    return Context::Current().Get<CurrentRenderer>().renderer;
}

Renderer::~Renderer() {
    if (_registered) _context->runtime().RemoveSystem(this);
    _target.reset();
    ClosePixelPresenter();
    if (!_context) return;
    Renderer*& current = _context->Get<CurrentRenderer>().renderer;
    if (current == this) current = nullptr;
}

// The last renderer to register becomes the current one. Without a game context `_context` stays
// null, and the renderer works but is not called in the drawing phase.
void Renderer::Register() {
    if (!Context::HasCurrent()) return;
    _context = &Context::Current();
    _context->Get<CurrentRenderer>().renderer = this;
    if (!_registered) {
        _context->runtime().AddSystem(this);
        _registered = true;
    }
}

bool Renderer::CreateTarget() {
    _target.reset();
    _drawn = false;
    _presentAll = true;
    if (_window && _choice == RendererChoice::Auto && !HasGpuDevice()) {
        Log::Info("No GPU device (/dev/dri, /dev/nvidiactl); drawing in software");
        _choice = RendererChoice::Software;
    }
    if (_window && _choice != RendererChoice::Software) {
        std::string why;
        _target = DrawTarget::Accelerated(_window, _view.w, _view.h, why);
        if (_target && _choice == RendererChoice::Auto && CpuOpenGl(_target->name())) {
            Log::Info("OpenGL draws on the CPU here (" + _target->name() + "); drawing in software");
            _target.reset();
            _choice = RendererChoice::Software;  // and so after a resize
        } else if (!_target) {
            (_choice == RendererChoice::Accelerated ? Log::Warning : Log::Info)(
                "No accelerated renderer (" + why + "); drawing in software");
            _choice = RendererChoice::Software;
        }
    }
    if (!_target && _window && (_presenter || OpenPixelPresenter())) {
        _target = DrawTarget::Software(_view.w, _view.h);
        _textureW = _textureH = 0;  // a new frame surface: the texture is made again to its size
    }
    if (!_target && _window && !SDL_GetWindowSurface(_window)) {
        // Some video drivers (Wayland without a texture framebuffer) give no window surface;
        // the accelerated renderer still draws there, if only on the CPU.
        Log::Warning(std::string("The window has no surface to draw in (") + SDL_GetError() +
                     "); drawing with the accelerated renderer");
        std::string why;
        _target = DrawTarget::Accelerated(_window, _view.w, _view.h, why);
        if (!_target) {
            Log::Error("Renderer could not be created: no window surface and no accelerated renderer (" + why + ")");
            return false;
        }
        _choice = RendererChoice::Accelerated;
        return true;
    }
    if (!_target) _target = DrawTarget::Software(_view.w, _view.h);
    if (!_target) {
        Log::Error(std::string("Renderer could not be created: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool Renderer::OpenPixelPresenter() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // X11's own surface has the pixels; the browser's canvas is sized by the page.
    if (!driver || std::string(driver) != "wayland") return false;
    // SDL's software renderer would draw into the point-sized stand-in itself: only a real one.
    _presenter = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (!_presenter) {
        Log::Debug(std::string("The software frame goes to the window surface: ") + SDL_GetError());
        return false;
    }
    LayOut();  // now in the renderer's output pixels
    return true;
}

void Renderer::ClosePixelPresenter() {
    if (_frameTexture) SDL_DestroyTexture(_frameTexture);
    if (_presenter) SDL_DestroyRenderer(_presenter);
    _frameTexture = nullptr;
    _presenter = nullptr;
}

void Renderer::PresentThroughTexture(const SDL_Rect& at) {
    SDL_Surface* frame = _target->surface();
    if (!_frameTexture || _textureW != frame->w || _textureH != frame->h) {
        if (_frameTexture) SDL_DestroyTexture(_frameTexture);
        _frameTexture = SDL_CreateTexture(_presenter, frame->format->format, SDL_TEXTUREACCESS_STREAMING, frame->w, frame->h);
        if (!_frameTexture) {
            Log::Error(std::string("The frame could not be shown: ") + SDL_GetError());
            return;
        }
        _textureW = frame->w, _textureH = frame->h;
        _presentAll = true;
    }
    const auto upload = [&](const SDL_Rect& r) {
        const auto* pixels = static_cast<const uint8_t*>(frame->pixels) + r.y * frame->pitch + r.x * frame->format->BytesPerPixel;
        SDL_UpdateTexture(_frameTexture, &r, pixels, frame->pitch);
    };
    if (_presentAll) upload({0, 0, frame->w, frame->h});
    else
        for (const SDL_Rect& r : _unpresented) upload(r);
    // The back buffer is undefined after each present: the whole window is drawn every time.
    SDL_SetRenderDrawColor(_presenter, 0, 0, 0, 255);
    SDL_RenderClear(_presenter);
    SDL_RenderCopy(_presenter, _frameTexture, nullptr, &at);
    SDL_RenderPresent(_presenter);
}

void Renderer::WindowPixels(int& w, int& h) const {
    w = DEFAULT_WIDTH, h = DEFAULT_HEIGHT;
    if (_presenter && SDL_GetRendererOutputSize(_presenter, &w, &h) == 0) return;
    // The software path copies into the window surface: its size is the one that counts, even
    // while SDL's own idea of the window size lags behind (fullscreen without a window manager).
    if (_target && _target->kind() == DrawTarget::Kind::Software) {
        if (SDL_Surface* surface = SDL_GetWindowSurface(_window)) {
            w = surface->w, h = surface->h;
            return;
        }
    }
    SDL_GetWindowSizeInPixels(_window, &w, &h);
}

void Renderer::LayOut() {
    int w = 0, h = 0;
    WindowPixels(w, h);
    _laidOutW = w, _laidOutH = h;
    _view = Letterbox(w, h);
    int pointsW = w, pointsH = h;
    SDL_GetWindowSize(_window, &pointsW, &pointsH);
    _pixelsPerPoint = {static_cast<float>(w) / static_cast<float>(std::max(1, pointsW)),
                       static_cast<float>(h) / static_cast<float>(std::max(1, pointsH))};
}

void Renderer::Resize() {
    if (!_window) return;
    const ViewRect before = _view;
    LayOut();
    _presentAll = true;
    if (before.w != _view.w || before.h != _view.h) CreateTarget();
}

void Renderer::OnDraw() {
    DrawFrame();
    Present();
}

void Renderer::DrawFrame() {
    if (!_target || !Runtime::HasCurrent()) return;
    Camera::SetViewSize(_view.w, _view.h);
    Camera* camera = Camera::main();
    Color background;
    Palette::Find("background", background);
    // Without a main camera the frame is still drawn, with the interface on the palette's
    // background colour.
    _list.Begin(_view.w, _view.h, camera ? camera->backgroundColor : background);
    if (camera) {
        camera->UpdateView(0);
        _world.Draw(_canvas, _text, *camera);
    }
    _ui.Draw(_canvas, _text, _pictures, _view.w, _view.h);
    if (_overlay) _overlay(_canvas, _text, static_cast<float>(_view.w) / UI::REFERENCE_WIDTH);
    // Closes the last recorded item, so it has to come before the target reads the list.
    _list.EndItem();
    _target->Draw(_list, _images);
    const auto& changed = _target->changed();
    // Appended, not replaced: several frames can be drawn before one present, for instance through
    // SaveScreenshot, and the window needs the changes of them all.
    _unpresented.insert(_unpresented.end(), changed.begin(), changed.end());
    _drawn = true;
}

void Renderer::Present() {
    if (!_window || !_target || !_drawn) return;
    if (_unpresented.empty() && !_presentAll) return;  // nothing changed: the window keeps its pixels
    const SDL_Rect at{_view.x, _view.y, _view.w, _view.h};
    if (_target->kind() == DrawTarget::Kind::Accelerated) {
        _target->PresentAccelerated(at);
    } else if (_presenter) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(_presenter, &w, &h) == 0 && (w != _laidOutW || h != _laidOutH)) {
            Resize();  // as below: the window changed size before its event came
            DrawFrame();
            if (_target->kind() != DrawTarget::Kind::Software) return;
        }
        PresentThroughTexture({_view.x, _view.y, _view.w, _view.h});
    } else {
        SDL_Surface* window = SDL_GetWindowSurface(_window);
        if (!window) return;
        if (window->w != _laidOutW || window->h != _laidOutH) {
            // The window changed size since this frame was laid out (no size event has come, or
            // not yet): lay it out again and draw it whole at the new size.
            Resize();
            DrawFrame();
            window = SDL_GetWindowSurface(_window);
            if (!window || _target->kind() != DrawTarget::Kind::Software) return;
        }
        if (_presentAll) {
            SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
            SDL_Rect dst = at;
            SDL_BlitSurface(_target->surface(), nullptr, window, &dst);
            SDL_UpdateWindowSurface(_window);
        } else {
            for (SDL_Rect& r : _unpresented) {
                SDL_Rect dst{r.x + at.x, r.y + at.y, r.w, r.h};
                SDL_BlitSurface(_target->surface(), &r, window, &dst);
                r = dst;
            }
            SDL_UpdateWindowSurfaceRects(_window, _unpresented.data(), static_cast<int>(_unpresented.size()));
        }
    }
    _unpresented.clear();
    _presentAll = false;
}

Vector2 Renderer::WindowToView(float x, float y) const {
    return {x * _pixelsPerPoint.x - static_cast<float>(_view.x), y * _pixelsPerPoint.y - static_cast<float>(_view.y)};
}

// With a 540 pixel wide view at x = 80, y = 0, the window point (180, 50) is (100, 50) in the view
// and (200, 100) in reference pixels. Points on the bars give values outside the view.
Vector2 Renderer::WindowToReference(float x, float y) const {
    const Vector2 v = WindowToView(x, y);
    const float k = UI::REFERENCE_WIDTH / static_cast<float>(std::max(1, _view.w));
    return {v.x * k, v.y * k};
}

bool Renderer::SaveLastFrame(const std::string& path, int width) const {
    if (!_drawn || !_target) {
        Log::Error("Screenshot " + path + " not written: nothing has been drawn");
        return false;
    }
    SurfacePtr pixels(_target->ReadPixels());
    // Only ever shrinks; a width of 0 or one not below the frame's keeps the full size.
    if (pixels && width > 0 && width < pixels->w) pixels = ScaledToWidth(pixels.get(), width);
    const std::string error = pixels ? WritePng(pixels.get(), path) : std::string("the frame could not be read: ") + SDL_GetError();
    if (!error.empty()) {
        Log::Error("Screenshot " + path + " not written: " + error);
        return false;
    }
    Log::Info("Screenshot written: " + path);
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path, int width) {
    if (Renderer* current = Current(); current && current->ok()) {
        // Draws without presenting, so what changed stays queued for the window's next Present.
        current->DrawFrame();
        return current->SaveLastFrame(path, width);
    }
    Renderer offscreen(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    if (!offscreen.ok()) return false;
    offscreen.DrawFrame();
    return offscreen.SaveLastFrame(path, width);
}

}  // namespace Engine

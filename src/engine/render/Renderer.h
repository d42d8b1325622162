#pragma once
// Draws the running scene with SDL's software renderer into a 9:16 view surface: the field
// through the main camera, then the interface, then an optional overlay (the ad screen).
// In a window the view is letterboxed into the window surface on every present; without a
// window the same drawing serves screenshots. One renderer is current at a time; it hooks into
// the runtime's drawing phase while it lives.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldPass.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Renderer;

namespace Engine {

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Renderer : public RuntimeSystem {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // Offscreen: draws into a surface of this size (headless screenshots, benchmarks).
    Renderer(int width, int height);
    // Windowed: presents into `window` (not owned), letterboxed to 9:16.
    explicit Renderer(SDL_Window* window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer* Current() { return _current; }
    bool ok() const { return _renderer != nullptr; }

    void OnDraw() override;
    // Draws one frame into the view surface (no present).
    void DrawFrame();
    // Copies the view into the window, black bars around it.
    void Present();
    // The window changed size: the view follows (the next frame draws at the new size).
    void Resize();

    ViewRect view() const { return _view; }
    // Window pixel to reference UI pixel (1080 x 1920) and to view pixel.
    Vector2 WindowToReference(float x, float y) const;
    Vector2 WindowToView(float x, float y) const;

    // PNG of the last drawn frame.
    bool SaveLastFrame(const std::string& path) const;
    // A PNG of the scene as it is now: the current renderer draws a frame, or, with none (a
    // headless run), a temporary offscreen one does.
    static bool SaveScreenshot(const std::string& path);

    // Drawn after the interface, in view pixels; `scale` is view pixels per reference pixel.
    using Overlay = std::function<void(class Canvas&, class TextRenderer&, float scale)>;
    void SetOverlay(Overlay overlay) { _overlay = std::move(overlay); }

    // Counters for the frame benchmark and tests.
    size_t lastWorldItems() const { return _world.lastDrawCount(); }

private:
    bool CreateTarget(int width, int height);
    void DestroyTarget();

    static inline Renderer* _current = nullptr;
    SDL_Window* _window = nullptr;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Canvas> _canvas;
    std::unique_ptr<TextRenderer> _text;
    std::unique_ptr<PictureBook> _pictures;
    WorldPass _world;
    UiPass _ui;
    Overlay _overlay;
    ViewRect _view;
    bool _registered = false;
    bool _drawn = false;
};

}  // namespace Engine

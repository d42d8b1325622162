#pragma once
// Draws the running scene into a 9:16 view: the field through the main camera, then the
// interface, then an optional overlay (the ad screen). Each frame is recorded as a draw list
// and handed to a draw target: in a window SDL's accelerated renderer with vsync where the
// system has a GPU, else (or on request) the software renderer; offscreen (screenshots,
// tests, benchmarks) always the software one. A frame that changes nothing draws and
// presents nothing. One renderer is current per game context at a time; it hooks into the
// drawing phase of the context it was made in while it lives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawTarget.h"
#include "engine/render/ImageStore.h"
#include "engine/render/PictureBook.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/UiPass.h"
#include "engine/render/WorldPass.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace Engine {

// The per-game slot Current() reads: the renderer of one game context.
struct CurrentRenderer;

struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Which renderer a window draws with. Auto takes a GPU when there is one, and the software
// path where OpenGL itself would draw on the CPU (Mesa's llvmpipe under a virtual display).
enum class RendererChoice { Auto, Software, Accelerated };
// "auto", "software", "accelerated"; false for anything else.
bool ParseRendererChoice(const std::string& text, RendererChoice& out);

class Renderer : public RuntimeSystem {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // Offscreen: draws in software into a view of this size (headless screenshots, benchmarks).
    Renderer(int width, int height);
    // Windowed: presents into `window` (not owned), letterboxed to 9:16.
    explicit Renderer(SDL_Window* window, RendererChoice choice = RendererChoice::Auto);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The current context's renderer; nullptr while none is.
    static Renderer* Current();
    bool ok() const { return _target != nullptr; }
    bool accelerated() const { return _target && _target->kind() == DrawTarget::Kind::Accelerated; }
    // "software", or the accelerated driver and device ("opengl on <device>, vsync").
    std::string name() const { return _target ? _target->name() : "none"; }

    void OnDraw() override;
    // Records one frame and draws what changed into the view (no present).
    void DrawFrame();
    // Shows what the last frames changed in the window, black bars around the view.
    void Present();
    // The window changed size: the view follows (the next frame draws at the new size).
    void Resize();
    // The window lost its pixels (exposed): the next present shows the whole view.
    void Invalidate() { _presentAll = true; }

    // In window pixels, which a high-DPI desktop makes more than the window's points.
    ViewRect view() const { return _view; }
    Vector2 pixelsPerPoint() const { return _pixelsPerPoint; }
    // Measures text as this view draws it.
    TextRenderer& text() { return _text; }
    // Window point (as mouse events give it) to reference UI pixel (1080 x 1920) and to view pixel.
    Vector2 WindowToReference(float x, float y) const;
    Vector2 WindowToView(float x, float y) const;

    // PNG of the last drawn frame; `width` > 0 shrinks it to that many pixels across.
    bool SaveLastFrame(const std::string& path, int width = 0) const;
    // A PNG of the scene as it is now: the current renderer draws a frame, or, with none (a
    // headless run), a temporary offscreen one does.
    static bool SaveScreenshot(const std::string& path, int width = 0);

    // Drawn after the interface, in view pixels; `scale` is view pixels per reference pixel.
    using Overlay = std::function<void(class Canvas&, class TextRenderer&, float scale)>;
    void SetOverlay(Overlay overlay) { _overlay = std::move(overlay); }

    // Counters for the frame benchmark and tests.
    size_t lastWorldItems() const { return _world.lastDrawCount(); }
    const DrawList& lastList() const { return _list; }
    const DrawTarget* target() const { return _target.get(); }

private:
    bool CreateTarget();
    void Register();
    void WindowPixels(int& w, int& h) const;
    // Wayland windows have no surface of their own: SDL stands one in, sized in points, which
    // halves the frame on a scaled desktop. The software frame goes through a texture of the
    // window's real pixel size instead, where SDL can make a renderer for it.
    bool OpenPixelPresenter();
    void ClosePixelPresenter();
    void PresentThroughTexture(const SDL_Rect& at);
    // The view letterboxed into the window's pixels as they are now.
    void LayOut();

    // Where it registered; nullptr for one made without a game context.
    Context* _context = nullptr;
    SDL_Window* _window = nullptr;
    RendererChoice _choice = RendererChoice::Software;
    DrawList _list;
    ImageStore _images;
    Canvas _canvas{_list, _images};
    TextRenderer _text{_canvas};
    PictureBook _pictures;
    std::unique_ptr<DrawTarget> _target;
    WorldPass _world;
    UiPass _ui;
    Overlay _overlay;
    ViewRect _view;
    int _laidOutW = 0, _laidOutH = 0;  // the window pixels `_view` was laid out in
    Vector2 _pixelsPerPoint{1, 1};
    bool _registered = false;
    bool _drawn = false;
    bool _presentAll = true;
    std::vector<SDL_Rect> _unpresented;  // view pixels drawn since the last present
    SDL_Renderer* _presenter = nullptr;  // the window's renderer for the software frame, if any
    SDL_Texture* _frameTexture = nullptr;
    int _textureW = 0, _textureH = 0;
};

}  // namespace Engine

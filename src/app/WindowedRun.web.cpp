// The game on a web page: the canvas is the window, the browser's animation frames drive the
// loop (emscripten_set_main_loop), the page's size is the window's. A page has no quit: the
// tab closes, and saves already made are on disk (the page syncs each one, see web/site).
#include "app/WindowedRun.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/GateRoute.h"
#include "app/WindowedAdOverlay.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/input/PressGate.h"
#include "engine/render/Renderer.h"
#include "engine/window/SdlInput.h"

namespace App {
namespace {

struct Page {
    WindowedOptions options;
    SDL_Window* window = nullptr;
    std::unique_ptr<Engine::Renderer> renderer;
    std::unique_ptr<Engine::SdlInput> input;
    Engine::PressGate gate;
    double startMs = 0, lastMs = 0;
    bool gameShown = false;
    bool resized = false;
};

// The canvas's size in CSS pixels, less a pixel where the 9:16 view would sit off-centre by half
// a pixel: the renderer presents only into a window whose bars are even on both sides.
void CanvasSize(int& w, int& h) {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    w = std::max(90, static_cast<int>(cw));
    h = std::max(160, static_cast<int>(ch));
    for (int i = 0; i < 3; ++i) {
        const int viewH = std::max(16, std::min(h, w * 16 / 9)), viewW = std::max(9, viewH * 9 / 16);
        if ((w - viewW) % 2 == 0 && (h - viewH) % 2 == 0) return;
        if ((w - viewW) % 2) --w;
        if ((h - viewH) % 2) --h;
    }
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* page) {
    static_cast<Page*>(page)->resized = true;
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // A hidden tab may be closed without another word: it loses focus, and the preferences
    // are saved now, as a closed window saves them on the desktop.
    Engine::Runtime::Current().SetFocus(!e->hidden);
    if (e->hidden) Engine::Prefs::Save();
    return EM_FALSE;
}

void Frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    Engine::Runtime& runtime = Engine::Runtime::Current();
    if (page.resized) {
        page.resized = false;
        int w = 0, h = 0;
        CanvasSize(w, h);
        SDL_SetWindowSize(page.window, w, h);
        page.renderer->Resize();
        page.renderer->Invalidate();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Browsers let a page's sound start only from a gesture; until then plays are recorded.
        if (!Engine::AudioDevice::IsOpen() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN))
            Engine::AudioDevice::Open();
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) page.renderer->Invalidate();
        if (RouteThroughGate(page.gate, e, *page.renderer) == Engine::PressGate::Route::Game) page.input->HandleEvent(e);
    }
    const double now = emscripten_get_now();
    const float dt = std::clamp(static_cast<float>((now - page.lastMs) / 1000.0), 0.0f, 0.25f);
    page.lastMs = now;
    if (page.options.beforeFrame) page.options.beforeFrame();
    runtime.Frame(dt);
    if (!page.gameShown && runtime.activeScene() == "Game") {
        page.gameShown = true;
        page.gate.SetGameDrawn();
        // The page's clock starts with its navigation: this is the time a player waited.
        char line[96];
        std::snprintf(line, sizeof line, "First game frame drawn %.3f s after start", now / 1000.0);
        Engine::Log::Info(line);
        EM_ASM({ if (Module.onGameShown) Module.onGameShown(); });
    }
    // The trace and the log are line-buffered streams to the console; a frame's lines show now.
    std::fflush(nullptr);
}

}  // namespace

bool CanOpenWindow() { return true; }

int RunWindowed(const WindowedOptions& options, const std::function<void()>& startGame) {
    Engine::RendererChoice choice = Engine::RendererChoice::Auto;
    if (!Engine::ParseRendererChoice(options.renderer, choice)) {
        Engine::Log::Error("Unknown renderer '" + options.renderer + "' (auto, software or accelerated)");
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::Error(std::string("The canvas could not be used: ") + SDL_GetError());
        return 1;
    }
    // Lives as long as the page: the loop below never returns to the caller.
    auto* page = new Page();
    page->options = options;
    int w = 0, h = 0;
    CanvasSize(w, h);
    page->window = SDL_CreateWindow("Puckmerge", 0, 0, w, h, 0);
    if (!page->window) {
        Engine::Log::Error(std::string("The canvas could not be used: ") + SDL_GetError());
        return 1;
    }
    page->renderer = std::make_unique<Engine::Renderer>(page->window, choice);
    if (!page->renderer->ok()) return 1;  // the renderer has logged why
    page->renderer->SetOverlay(&WindowedAdOverlay::Draw);
    page->input = std::make_unique<Engine::SdlInput>(*page->renderer);
    Engine::Log::Info("Haptics: the browser gives no controller rumble; taps are counted and traced only");
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, page, EM_FALSE, OnResize);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);

    // The page asks for the trace (?trace): its lines go to the console, one message each.
    if (const char* trace = std::getenv("PUCKMERGE_TRACE"); trace && *trace && !Engine::Trace::Open("/dev/stdout"))
        Engine::Log::Warning("The trace could not be opened on the console");
    Engine::Runtime& runtime = Engine::Runtime::Current();
    page->startMs = page->lastMs = emscripten_get_now();
    runtime.SetRealClock([page] { return (emscripten_get_now() - page->startMs) / 1000.0; });
    if (startGame) startGame();
    // Simulating an endless loop unwinds to the browser without returning: the caller's
    // objects (the game session) stay where they are for the page's lifetime.
    emscripten_set_main_loop_arg(Frame, page, 0, 1);
    return 0;
}

}  // namespace App

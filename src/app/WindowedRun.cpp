#include "app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <ctime>
#include <iterator>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "app/GateRoute.h"
#include "app/WindowedAdOverlay.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Display.h"
#include "engine/render/FrameRate.h"
#include "engine/render/Renderer.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RumbleHaptics.h"

namespace App {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds since this process started (the kernel's start time), for the start-up figure.
double SecondsSinceProcessStart() {
    const std::string text = Engine::ReadWholeFile("/proc/self/stat").value_or("");
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - static_cast<double>(startTicks) / ticks;
}

// Without a window manager no size or expose event follows the switch: the renderer is told
// at once, so that the next frame is drawn and presented whole at the new size.
void ToggleFullscreen(SDL_Window* window, Engine::Renderer& renderer) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Engine::Log::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
    renderer.Resize();
    renderer.Invalidate();
}

}  // namespace

bool CanOpenWindow() { return Engine::Display::CanOpen(); }

int RunWindowed(const WindowedOptions& options, const std::function<void()>& startGame) {
    Engine::RendererChoice choice = Engine::RendererChoice::Auto;
    if (!Engine::ParseRendererChoice(options.renderer, choice)) {
        Engine::Log::Error("Unknown renderer '" + options.renderer + "' (auto, software or accelerated)");
        return 2;
    }
    // The software path copies its view into the window surface; without this SDL probes
    // OpenGL for that surface (a GL context on a hidden window), which costs start-up time
    // and tens of megabytes for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        return 1;
    }
    // Portrait 9:16 that fits the desktop (a laptop screen may be shorter than the default).
    int width = std::max(90, options.width), height = std::max(160, options.height);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10) {
        height = std::max(160, usable.h * 9 / 10 / 16 * 16);
        width = height / 16 * 9;
    }
    SDL_Window* window = SDL_CreateWindow("Puckmerge", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        Engine::Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);

    Engine::Runtime& runtime = Engine::Runtime::Current();
    const auto started = Clock::now();
    runtime.SetRealClock([started] { return std::chrono::duration<double>(Clock::now() - started).count(); });
    {
        Engine::Renderer renderer(window, choice);
        if (!renderer.ok()) {
            runtime.SetRealClock(nullptr);
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return 1;  // the renderer has logged why
        }
        renderer.SetOverlay(&WindowedAdOverlay::Draw);
        Engine::SdlInput input(renderer);
        Platform::RumbleHaptics rumble;
        Platform::Haptics::SetBackend(&rumble);
        Engine::AudioDevice::Open();

        if (startGame) startGame();

        auto last = Clock::now();
        bool quit = false;
        bool gameShown = false;
        Engine::PressGate gate;
        while (!quit) {
            const auto frameStart = Clock::now();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT: quit = true; break;
                    case SDL_KEYDOWN:
                        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen(window, renderer);
                        break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) renderer.Resize();
                        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) renderer.Invalidate();
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime.SetFocus(true);
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime.SetFocus(false);
                        break;
                    case SDL_CONTROLLERDEVICEADDED: rumble.ControllerAdded(e.cdevice.which); break;
                    case SDL_CONTROLLERDEVICEREMOVED: rumble.ControllerRemoved(e.cdevice.which); break;
                    default: break;
                }
                if (RouteThroughGate(gate, e, renderer) == Engine::PressGate::Route::Game) input.HandleEvent(e);
            }
            const auto now = Clock::now();
            const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.25f);
            last = now;
            if (options.beforeFrame) options.beforeFrame();
            runtime.Frame(dt);
            if (!gameShown && runtime.activeScene() == "Game") {
                gameShown = true;
                gate.SetGameDrawn();
                char line[96];
                std::snprintf(line, sizeof line, "First game frame drawn %.3f s after start", SecondsSinceProcessStart());
                Engine::Log::Info(line);
            }
            if (runtime.quitRequested()) quit = true;
            if (options.seconds > 0 && std::chrono::duration<double>(Clock::now() - started).count() >= options.seconds)
                quit = true;
            if (const int fps = Engine::FrameRate::Target(); fps > 0) {
                const auto due = frameStart + std::chrono::microseconds(1000000 / fps);
                if (Clock::now() < due) std::this_thread::sleep_until(due);
            }
        }
        if (!options.screenshot.empty()) renderer.SaveLastFrame(options.screenshot);
        runtime.Shutdown();
        Platform::Haptics::SetBackend(nullptr);
        Engine::AudioDevice::Close();
    }
    runtime.SetRealClock(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace App

#include "app/WindowedRun.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <ctime>
#include <iterator>
#include <sstream>
#include <optional>
#include <thread>

#include <unistd.h>

#include "app/AdPause.h"
#include "app/GameIcon.h"
#include "app/GateRoute.h"
#include "app/WindowPlacement.h"
#include "app/WindowedAdOverlay.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/AimControls.h"
#include "engine/window/MenuFocus.h"
#include "engine/input/PressGate.h"
#include "engine/render/Display.h"
#include "engine/render/FrameRate.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowManager.h"
#include "engine/window/SdlInput.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RumbleHaptics.h"
#include "shell/tutorial/ControlsAtHand.h"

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

// F11. Where a window manager runs it makes the window fullscreen; on a bare X server nobody
// would, so the window itself is moved over the whole display and back. Either way the
// renderer is told at once: no size or expose event may follow the switch.
class Fullscreen {
public:
    explicit Fullscreen(SDL_Window* window) : _window(window) {}
    bool on() const { return _covering || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    void Toggle(Engine::Renderer& renderer) {
        if (_covering) {
            SDL_SetWindowSize(_window, _before.w, _before.h);
            SDL_SetWindowPosition(_window, _before.x, _before.y);
            _covering = false;
        } else if (!on() && Engine::WindowManager::MissingOnX11(_window)) {
            SDL_Rect display{};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &display) != 0) {
                Engine::Log::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
                return;
            }
            SDL_GetWindowPosition(_window, &_before.x, &_before.y);
            SDL_GetWindowSize(_window, &_before.w, &_before.h);
            SDL_SetWindowPosition(_window, display.x, display.y);
            SDL_SetWindowSize(_window, display.w, display.h);
            _covering = true;
        } else if (SDL_SetWindowFullscreen(_window, on() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Engine::Log::Warning(std::string("Fullscreen could not be switched: ") + SDL_GetError());
        }
        renderer.Resize();
        renderer.Invalidate();
    }

private:
    SDL_Window* _window;
    bool _covering = false;  // the window covers the display by itself (no window manager)
    SDL_Rect _before{};
};

std::string PlacementFile() { return Engine::DataFolder::Chosen() ? Engine::DataFolder::File("window.txt") : ""; }

// The last run's place, when it still lies on a display (a monitor may have gone since). The
// window is shown here: only a shown window knows the frame a window manager puts around it,
// and the place kept is that of its inside.
void ShowWhereItWas(SDL_Window* window, const std::optional<WindowPlacement>& kept) {
    if (!kept) {
        SDL_ShowWindow(window);
        return;
    }
    const WindowPlacement& p = *kept;
    const SDL_Rect placed{p.x, p.y, p.width, p.height};
    bool visible = false;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds{}, overlap{};
        if (SDL_GetDisplayUsableBounds(d, &bounds) == 0 && SDL_IntersectRect(&bounds, &placed, &overlap) &&
            overlap.w >= 64 && overlap.h >= 64)
            visible = true;
    }
    if (visible) SDL_SetWindowSize(window, p.width, p.height);
    SDL_ShowWindow(window);
    if (visible) SDL_SetWindowPosition(window, p.x, p.y);
}

void Keep(const WindowPlacement& windowed, bool fullscreen) {
    const std::string file = PlacementFile();
    if (file.empty()) return;
    WindowPlacement p = windowed;
    p.fullscreen = fullscreen;
    WriteWindowPlacement(file, p);
}

// The windowed place, kept up to date while the window is not fullscreen.
WindowPlacement WindowedPlace(SDL_Window* window, const Fullscreen& fullscreen, const WindowPlacement& before) {
    if (fullscreen.on() || (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        return before;
    WindowPlacement p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    return p;
}

bool ControllerPluggedIn() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) return true;
    return false;
}

}  // namespace

bool CanOpenWindow() { return Engine::Display::CanOpen(); }

int RunWindowed(const WindowedOptions& options, const std::function<void()>& startGame) {
    Engine::RendererChoice choice = Engine::RendererChoice::Auto;
    if (!Engine::ParseRendererChoice(options.renderer, choice)) {
        Engine::Log::Error("Unknown renderer '" + options.renderer + "' (auto, software or accelerated)");
        return 2;
    }
    // The desktop matches the window to its menu entry and icon by this class; SDL reads it
    // from the environment (a class the user set there stays).
    setenv("SDL_VIDEO_X11_WMCLASS", PUCKMERGE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", PUCKMERGE_APP_ID, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Engine::Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        return 1;
    }
    // On X11 the software path copies its view into a shared-memory window surface; without
    // this SDL probes OpenGL for that surface (a GL context on a hidden window), which costs
    // start-up time and tens of megabytes for nothing. Wayland has no such surface: there SDL
    // needs a renderer of its own behind the window surface.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string(driver) == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Portrait 9:16 that fits the desktop (a laptop screen may be shorter than the default).
    int width = std::max(90, options.width), height = std::max(160, options.height);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10) {
        height = std::max(160, usable.h * 9 / 10 / 16 * 16);
        width = height / 16 * 9;
    }
    const std::optional<WindowPlacement> kept = PlacementFile().empty() ? std::nullopt : ReadWindowPlacement(PlacementFile());
    SDL_Window* window = SDL_CreateWindow("Puckmerge", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) {
        Engine::Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 160, 160);
    if (Engine::SurfacePtr icon = DrawGameIcon(64)) SDL_SetWindowIcon(window, icon.get());
    ShowWhereItWas(window, kept);
    Fullscreen fullscreen(window);
    WindowPlacement windowed = kept.value_or(WindowedPlace(window, fullscreen, {}));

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
        Engine::MenuFocus menu;
        renderer.SetOverlay([&menu](Engine::Canvas& canvas, Engine::TextRenderer& text, float scale) {
            menu.Draw(canvas, scale);
            WindowedAdOverlay::Draw(canvas, text, scale);
        });
        Engine::SdlInput input(renderer);
        Engine::AimControls aim;
        if (kept && kept->fullscreen) fullscreen.Toggle(renderer);
        Platform::RumbleHaptics rumble;
        Platform::Haptics::SetBackend(&rumble);
        Engine::AudioDevice::Open();

        if (startGame) startGame();
        ControlsAtHand::Current() = {true, ControllerPluggedIn()};

        auto last = Clock::now();
        bool quit = false;
        bool gameShown = false;
        // A window manager frames a new window a moment after it shows: until then SDL places
        // the frame, not the inside, where it was asked. The place is given again once known.
        int placeChecks = kept && !kept->fullscreen ? 60 : 0;
        Engine::PressGate gate;
        while (!quit) {
            const auto frameStart = Clock::now();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT: quit = true; break;
                    case SDL_KEYDOWN:
                        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) fullscreen.Toggle(renderer);
                        break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) renderer.Resize();
                        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) renderer.Invalidate();
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime.SetFocus(true);
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime.SetFocus(false);
                        // Away from the player the game holds still, as behind an ad.
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                            AdPause::SetWindowAway(true);
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                            AdPause::SetWindowAway(false);
                        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                            windowed = WindowedPlace(window, fullscreen, windowed);
                        break;
                    case SDL_CONTROLLERDEVICEADDED:
                        rumble.ControllerAdded(e.cdevice.which);
                        ControlsAtHand::Current().pad = true;
                        break;
                    case SDL_CONTROLLERDEVICEREMOVED:
                        rumble.ControllerRemoved(e.cdevice.which);
                        ControlsAtHand::Current().pad = ControllerPluggedIn();
                        break;
                    default: break;
                }
                // A menu on screen takes its keys first; other aiming keys aim.
                if (RouteThroughGate(gate, e, renderer) == Engine::PressGate::Route::Game && !menu.HandleEvent(e) &&
                    !aim.HandleEvent(e))
                    input.HandleEvent(e);
            }
            const auto now = Clock::now();
            const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.25f);
            last = now;
            if (placeChecks > 0) {
                --placeChecks;
                int x = 0, y = 0, top = 0;
                SDL_GetWindowPosition(window, &x, &y);
                if (SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) == 0 && top > 0) {
                    if (x != kept->x || y != kept->y) SDL_SetWindowPosition(window, kept->x, kept->y);
                    placeChecks = 0;
                }
            }
            if (options.beforeFrame) options.beforeFrame();
            aim.Update(dt);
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
        Keep(windowed, fullscreen.on());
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

/*
 * Asks the gate where each pointer or key event belongs, telling it whether the ad is up, and
 * hands the overlay its share on the way. The caller passes an event on only when the answer is
 * Route::Game.
 */
#include "app/GateRoute.h"

#include "app/WindowedAdOverlay.h"
#include "engine/render/Renderer.h"

namespace App {

Engine::PressGate::Route RouteThroughGate(Engine::PressGate& gate, const SDL_Event& e, const Engine::Renderer& renderer) {
    using Route = Engine::PressGate::Route;
    // Read once, before a press or key below can ask the ad to close, so the gate judges the event
    // by the state it arrived in.
    const bool overlay = WindowedAdOverlay::Showing();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT) return Route::Game;
            const Route route = gate.PointerDown(overlay);
            // Press compares with reference coordinates, so the window's pixels are converted
            // first.
            if (route == Route::Overlay)
                WindowedAdOverlay::Press(renderer.WindowToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return route;
        }
        case SDL_MOUSEMOTION: return gate.PointerMove(overlay);
        case SDL_MOUSEBUTTONUP: return e.button.button == SDL_BUTTON_LEFT ? gate.PointerUp(overlay) : Route::Game;
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            if (overlay) WindowedAdOverlay::Key(e);
            return gate.Key(overlay);
        default: return Route::Game;
    }
}

}  // namespace App

/*
 * Routes a press by an owner chosen at its down and cleared at its up, so the moves and the
 * release follow that choice even if the overlay opens or closes in between.
 */
#include "engine/input/PressGate.h"

namespace Engine {

PressGate::Route PressGate::PointerDown(bool overlayShowing) {
    if (_owner == Owner::Game) return Route::Game;  // a second down without an up: the game's press goes on
    // Tested before the drawn flag, so an overlay shown ahead of the game's first frame still gets
    // its presses.
    if (overlayShowing) {
        _owner = Owner::Overlay;
        return Route::Overlay;
    }
    if (!_gameDrawn) {
        _owner = Owner::Dropped;
        return Route::Drop;
    }
    _owner = Owner::Game;
    return Route::Game;
}

PressGate::Route PressGate::PointerMove(bool overlayShowing) const {
    switch (_owner) {
        case Owner::Game: return Route::Game;
        case Owner::Overlay:
        case Owner::Dropped: return Route::Drop;
        case Owner::None: break;
    }
    return overlayShowing || !_gameDrawn ? Route::Drop : Route::Game;
}

PressGate::Route PressGate::PointerUp(bool overlayShowing) {
    const Owner owner = _owner;
    _owner = Owner::None;
    switch (owner) {
        case Owner::Game: return Route::Game;
        // The overlay is sent only the down.
        case Owner::Overlay:
        case Owner::Dropped: return Route::Drop;
        case Owner::None: break;
    }
    return overlayShowing || !_gameDrawn ? Route::Drop : Route::Game;
}

}  // namespace Engine

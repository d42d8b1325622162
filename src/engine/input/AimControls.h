#pragma once
// Aiming without a pointer. The arrow keys (or A/D and W/S) and a game controller's left
// stick or D-pad turn and pull the aim; Space, Enter or the controller's A button shoots and
// its B button lets go without a shot. The aim is handed on as a pointer drag on the field
// plane, so the launch sees (and the aim ring, line and arrow show) exactly what a drag gives.
// Controllers may come and go while the game runs.
#include <SDL.h>

#include <map>

#include "engine/core/Math.h"

namespace Engine {

class AimControls {
public:
    // How fast a held key or a full stick turns (degrees/s) and pulls (field units/s), and
    // the pull a fresh aim starts with and never goes beyond.
    static constexpr float TURN_RATE = 70, PULL_RATE = 2.5f, FIRST_PULL = 1.6f, LONGEST_PULL = 7;

    AimControls();
    ~AimControls();
    AimControls(const AimControls&) = delete;
    AimControls& operator=(const AimControls&) = delete;

    // Every window event passes here; returns true when it was aiming input.
    bool HandleEvent(const SDL_Event& event);
    // Once per frame, before the frame runs: moves the aim by what is held.
    void Update(float realDeltaSeconds);
    bool aiming() const { return _aiming; }
    // The pull from the drag's start, in field units (down from the puck shoots up).
    Vector2 pull() const;

private:
    void Begin();
    void Release();

    bool _subsystem = false;
    std::map<SDL_JoystickID, SDL_GameController*> _controllers;
    // Held: -1..1 per direction, from keys (full) and the stick (its deflection).
    float _keyTurn = 0, _keyPull = 0, _stickTurn = 0, _stickPull = 0, _padTurn = 0, _padPull = 0;
    int _left = 0, _right = 0, _up = 0, _down = 0;  // keys held per direction
    bool _aiming = false;
    float _angle = 0, _length = FIRST_PULL;  // degrees from straight down
    Vector2 _origin{};                        // where the drag went down
    bool _pressedThisFrame = false, _placeNextFrame = false;
};

}  // namespace Engine

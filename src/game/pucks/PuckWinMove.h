#pragma once
// The winning puck's exit: it shakes, then leaves physics and flies and turns in front of the
// camera; at the start of the flight (PuckEvents::OnPuckToCam) every other puck blasts once.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PuckWinMove : public Engine::Component {
public:
    static constexpr float SHAKE_DELAY = 0.5f;
    static constexpr float SHAKE_TIME = 0.49f;
    static constexpr float MOVE_DELAY = 1.0f;
    static constexpr float FLIGHT_TIME = 1.0f;

    Engine::Vector3 cameraFrontPosition{0, 16.6f, -10};
    Engine::Vector3 cameraFrontRotation{270, -180, -180};

    void Awake() override;
    void Start() override;

    // Game seconds until the flight ends: negative before it began (unknown), 0 once arrived.
    float FlightLeft() const;

private:
    void Begin();
    void Shaking();
    void MoveToCam();
    void Rotating();

    uint64_t _addedFrame = 0;
    float _flightStart = -1;  // game time the flight began, -1 before
};

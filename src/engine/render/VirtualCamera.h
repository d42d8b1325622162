#pragma once
// A camera view that the main camera takes on while it has the highest priority among the
// enabled virtual cameras (ties: the one enabled last). Game code raises and lowers
// `Priority` to switch views: the merge shake raises a shaking view above the ordinary one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"

namespace Engine {

class VirtualCamera;

// The enabled virtual cameras of one game context.
struct VirtualCameraSet {
    std::vector<VirtualCamera*> enabled;
    unsigned serial = 0;  // counts switch-ons: the latest wins a tie
};

class VirtualCamera : public Component {
public:
    int Priority = 0;
    float fieldOfView = 60;
    // Shake while live: world units of offset and oscillations per second (0: no shake).
    float shakeAmplitude = 0;
    float shakeFrequency = 12;

    static VirtualCamera* Live() { return LiveIn(Context::Current()); }  // highest priority enabled, or nullptr
    static VirtualCamera* LiveIn(Context& context);

    void OnEnable() override;
    void OnDisable() override;

private:
    unsigned _enabledAt = 0;
};

}  // namespace Engine

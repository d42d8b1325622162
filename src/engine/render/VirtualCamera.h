#pragma once
// A camera view that the main camera takes on while it has the highest priority among the
// enabled virtual cameras (ties: the one enabled last). Game code raises and lowers
// `Priority` to switch views: the merge shake raises a shaking view above the ordinary one.
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class VirtualCamera : public Component {
public:
    int Priority = 0;
    float fieldOfView = 60;
    // Shake while live: world units of offset and oscillations per second (0: no shake).
    float shakeAmplitude = 0;
    float shakeFrequency = 12;

    static VirtualCamera* Live();  // highest priority enabled, or nullptr
    static const std::vector<VirtualCamera*>& All() { return _all; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<VirtualCamera*> _all;
    static inline unsigned _serial = 0;
    unsigned _enabledAt = 0;
};

}  // namespace Engine

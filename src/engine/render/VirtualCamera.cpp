#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace Engine {

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : _all) {
        if (!v->isActiveAndEnabled()) continue;
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->_enabledAt > best->_enabledAt))
            best = v;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    _enabledAt = ++_serial;
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(_all, this); }

REGISTER_COMPONENT(VirtualCamera) {
    type.Field("Priority", &VirtualCamera::Priority)
        .Field("priority", &VirtualCamera::Priority)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("shakeAmplitude", &VirtualCamera::shakeAmplitude)
        .Field("shakeFrequency", &VirtualCamera::shakeFrequency);
}

}  // namespace Engine

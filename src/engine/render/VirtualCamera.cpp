/*
 * Keeps each context's switched-on cameras in a set that OnEnable and OnDisable maintain, and
 * picks the live one by a linear scan. The set's serial stamps each enabling, which gives equal
 * priorities a definite winner.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace Engine {

VirtualCamera* VirtualCamera::LiveIn(Context& context) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : context.Get<VirtualCameraSet>().enabled) {
        if (!v->isActiveAndEnabled()) continue;
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->_enabledAt > best->_enabledAt))
            best = v;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    VirtualCameraSet& set = context().Get<VirtualCameraSet>();
    _enabledAt = ++set.serial;
    if (std::find(set.enabled.begin(), set.enabled.end(), this) == set.enabled.end()) set.enabled.push_back(this);
}

// The set holds raw pointers and LiveIn dereferences them, so a camera must leave it here before
// it is destroyed.
void VirtualCamera::OnDisable() { std::erase(context().Get<VirtualCameraSet>().enabled, this); }

REGISTER_COMPONENT(VirtualCamera) {
    type.Field("Priority", &VirtualCamera::Priority)
        .Field("priority", &VirtualCamera::Priority)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("shakeAmplitude", &VirtualCamera::shakeAmplitude)
        .Field("shakeFrequency", &VirtualCamera::shakeFrequency);
}

}  // namespace Engine

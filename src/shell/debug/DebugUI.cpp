#include "shell/debug/DebugUI.h"

#include "engine/core/ComponentRegistry.h"
#include "kit/VelmoraRemoteConfig.h"

void DebugUI::Start() {
    if (text) text->SetText(VelmoraSpace::VelmoraRemoteConfig::version);
}

REGISTER_COMPONENT(DebugUI) { type.Field("text", &DebugUI::text); }

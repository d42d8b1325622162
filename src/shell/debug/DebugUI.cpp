#include "shell/debug/DebugUI.h"

#include "engine/core/ComponentRegistry.h"
#include "kit/VelmoraRemoteConfig.h"

// The label sits in the first scene, which starts before any document has been applied, so it
// follows the version rather than reading it once.
void DebugUI::Start() { Update(); }

void DebugUI::Update() {
    if (text && text->text != VelmoraSpace::VelmoraRemoteConfig::State().version)
        text->SetText(VelmoraSpace::VelmoraRemoteConfig::State().version);
}

REGISTER_COMPONENT(DebugUI) { type.Field("text", &DebugUI::text); }

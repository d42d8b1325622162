#include "shell/debug/DebugUI.h"

#include "engine/core/ComponentRegistry.h"
#include "services/config/ConfigService.h"

// The label sits in the first scene, which starts before any document has been applied, so it
// follows the version rather than reading it once.
void DebugUI::Start() { Update(); }

void DebugUI::Update() {
    const std::string& version = Services::Config::ConfigService::ConfigVersion();
    if (text && text->text != version) text->SetText(version);
}

REGISTER_COMPONENT(DebugUI) { type.Field("text", &DebugUI::text); }

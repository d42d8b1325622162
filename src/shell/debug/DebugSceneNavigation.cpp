/*
 * On S, stores sceneNumToLoad under Keys::Level before it loads scene 0, so the value is already
 * in the preferences when that scene starts.
 */
#include "shell/debug/DebugSceneNavigation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/hubs/Keys.h"

void DebugSceneNavigation::Update() {
    if (!Engine::Input::GetKeyDown("s")) return;
    Engine::Prefs::SetInt(Keys::Level, sceneNumToLoad);
    Engine::SceneManager::LoadScene(0);
}

REGISTER_COMPONENT(DebugSceneNavigation) { type.Field("sceneNumToLoad", &DebugSceneNavigation::sceneNumToLoad); }

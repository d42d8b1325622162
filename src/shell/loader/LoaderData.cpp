/*
 * A first start is recognised by the missing key alone; the version stored under it is not
 * compared.
 */
#include "shell/loader/LoaderData.h"

#include "engine/core/Prefs.h"

namespace Game::Loader {

bool LoaderData::IsFirstGameStart() { return !Engine::Prefs::HasKey(KEY_INITIAL_VERSION); }

void LoaderData::MarkGameStarted(const std::string& configVersion) {
    Engine::Prefs::SetString(KEY_INITIAL_VERSION, configVersion);
    Engine::Prefs::Save();
}

}  // namespace Game::Loader

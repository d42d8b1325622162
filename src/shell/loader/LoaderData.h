#pragma once
// First-start bookkeeping: the preference key whose presence marks that the game has started
// on this device before.
#include <string>

namespace Game::Loader {

class LoaderData {
public:
    static constexpr const char* KEY_INITIAL_VERSION = "game.initial_version";

    static bool IsFirstGameStart();
    // Stores the configuration version of the first start and writes the store to disk at once,
    // so a crash right after cannot report the first start twice.
    static void MarkGameStarted(const std::string& configVersion);
};

}  // namespace Game::Loader

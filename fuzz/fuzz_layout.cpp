// Layouts given with `sim --layout FILE`: the file is read, built into the Game scene and
// played for a few seconds by the playtest bot, exactly as a headless run does. A bad layout
// must be refused with log lines or played; it must never bring the game down.
#include <filesystem>

#include "FuzzSupport.h"
#include "GameStateReset.h"
#include "app/GameSession.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataFolder.h"
#include "engine/core/RunOptions.h"
#include "platform/BuildSettings.h"

namespace {

constexpr int FRAMES = 180;  // three seconds: past the control lock, the first launch and respawn

// The class-wide state a process starts with, so every input runs as its own process would.
void FreshProcessState() {
    ResetGameState();
    Platform::BuildSettings::Reload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    static const std::string folder = Engine::DataFolder::Path();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string layout = folder + "/layout.json";
    if (!Engine::WriteFileAtomically(layout, Fuzz::Text(data, size)).empty()) Fuzz::Fail("cannot write " + layout);

    FreshProcessState();
    {
        App::SessionOptions options;
        options.dataDir = folder;
        options.firstScene = "Game";
        options.run.Set("headless", "1");
        options.run.Set("layout", layout);
        options.run.Set("levels", "1");
        App::GameSession session(options);
        Engine::Log::SetEchoToStderr(false);
        session.Start();
        Engine::Context::Scope scope(session.context());
        Engine::GameObject* bot = session.runtime().CreateObject("[Bot]");
        session.runtime().DontDestroyOnLoad(bot);
        Engine::ComponentRegistry::ProcessWide().Add(*bot, "PlaytestBot");
        for (int i = 0; i < FRAMES && !session.runtime().quitRequested(); ++i) session.Frame(1.0f / 60.0f);
        session.End();
    }
    FreshProcessState();
    return 0;
}

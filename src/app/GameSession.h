#pragma once
// One run of the game, windowed or headless: the data folder, the log, the preferences, the
// seeded generator, the trace, the runtime with physics and tweens, the templates, the scenes
// "Loader" (0) and "Game" (1), and the kit's entry before the first scene.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"

namespace App {

struct SessionOptions {
    std::string dataDir;     // empty: the default data folder
    uint64_t seed = 1;
    std::string traceFile;   // empty: no trace
    std::string firstScene;  // empty: the build's first scene
    Engine::RunOptions run;  // what the game's components read (--level, --bot, --language, ...)
};

class GameSession {
public:
    explicit GameSession(const SessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine::Context& context() { return *_context; }
    Engine::Runtime& runtime() { return _context->runtime(); }
    // False when set-up failed in a way that makes running pointless (logged).
    bool ok() const { return _ok; }
    // Set-up stopped because another running game uses the data folder.
    bool folderInUse() const { return _folderInUse; }
    const std::string& dataFolder() const { return _dataFolder; }
    // Asks for the first scene; it is built at the end of the next frame.
    void Start();
    void Frame(float dt) {
        Engine::Context::Scope scope(*_context);
        _context->runtime().Frame(dt);
    }
    // OnApplicationQuit everywhere, preferences saved, trace closed.
    void End();

    static std::string AssetsDir();

private:
    void RegisterScenes();
    std::unique_ptr<Engine::Context> _context;
    Engine::Connection _levelStarts;
    std::string _firstScene;
    bool _ok = true;
    bool _folderInUse = false;
    std::string _dataFolder;
    bool _ended = false;
};

}  // namespace App

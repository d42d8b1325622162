#include "app/GameSession.h"

#include <filesystem>

#include "app/AdPause.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "game/hubs/Keys.h"
#include "game/hubs/Scenes.h"
#include "kit/Velmora.h"
#include "kit/VelmoraConfig.h"
#include "platform/BuildSettings.h"

namespace App {

using namespace Engine;

std::string GameSession::AssetsDir() { return Platform::BuildSettings::AssetsDir(); }

GameSession::GameSession(const SessionOptions& options) : _context(std::make_unique<Context>()) {
    Context::Scope scope(*_context);
    _context->Get<RunOptions>() = options.run;  // first: what the set-up starts may read it
    const bool used = options.dataDir.empty() ? DataFolder::UseDefault() : DataFolder::Use(options.dataDir);
    _dataFolder = DataFolder::Path();
    if (!used) {
        _ok = false;  // its one line said why; every file in it would only repeat it
        return;
    }
    if (!DataFolder::Lock()) {
        _ok = false;  // the other game's files, its log included, stay its own
        _folderInUse = DataFolder::HeldByAnotherGame();
        return;
    }
    Log::SetFolder(DataFolder::StatePath());
    if (std::string why; !options.traceFile.empty() && !Trace::Open(options.traceFile, &why)) {
        Log::Error("Cannot write the trace: " + why);
        _ok = false;
    }
    if (const std::string problem = AssetFolder::Problem(); !problem.empty()) {
        Log::Error(problem);
        _ok = false;
    } else if (const std::string named = Platform::BuildSettings::Current().Problem(); !named.empty()) {
        Log::Error(named);  // checked before anything is written under such a name
        _ok = false;
        return;
    }
    Random::Seed(options.seed);
    Input::Reset();
    Prefs::Load();

    // The context's: it ends them after the objects, whose OnDisable and OnDestroy reach them.
    _context->Get<PhysicsWorld>();
    _context->Get<TweenSystem>();
    _context->Get<AdPause>();

    for (const char* sub : {"/templates", "/ui"}) {
        const std::string path = AssetsDir() + sub;
        if (std::filesystem::exists(path) && !TemplateLibrary::Current().LoadFolder(path).empty())
            Log::Error("Some templates in " + path + " could not be loaded; the game may be incomplete");
    }
    RegisterScenes();

    VelmoraConfig::Init();
    _firstScene = options.firstScene;
    // Each load of "Game" is one level: the kit is told its shown number, so that every kit
    // event of the level carries it and the settings file keeps it.
    _levelStarts = runtime().SceneLoaded.Connect([](const std::string& scene) {
        if (scene == Scenes::GAME) Velmora::LevelStart(Prefs::GetInt(Keys::Level_GUI));
    });
}

void GameSession::Start() {
    Context::Scope scope(*_context);
    if (!_firstScene.empty()) runtime().LoadScene(_firstScene);
    else runtime().LoadScene(0);
}

void GameSession::RegisterScenes() {
    for (const char* name : {"Loader", "Game"}) {
        const std::string file = AssetsDir() + "/scenes/" + name + ".json";
        runtime().RegisterScene(name, [file] {
            const bool missing = !FileExists(file);
            if (missing) Log::Error("Scene file " + file + " is missing");
            // Nothing can be played without it (the loader said why); headless runs end with a failure.
            if ((missing || !LoadSceneFile(file)) && Shared<RunOptions>().Headless()) Runtime::Current().RequestQuit(1);
        });
    }
}

void GameSession::End() {
    if (_ended || !_context->Find<PhysicsWorld>()) return;  // set-up stopped early
    _ended = true;
    Context::Scope scope(*_context);
    runtime().Shutdown();
}

GameSession::~GameSession() {
    End();
    {
        Context::Scope scope(*_context);
        _levelStarts.Disconnect();
        runtime().RemoveAllObjects();
        Trace::Close();
        Log::SetFolder("");
        DataFolder::Unlock();
    }
    _context.reset();  // in its own scope: one left open here would restore a context that is gone
}

}  // namespace App

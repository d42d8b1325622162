#pragma once
// When a window test may begin: the game scene has loaded and drawn some frames. The loader is
// gone about half a second after the start; waiting fixed seconds for it made every window test
// seconds longer.
#include <cstdint>
#include <string>

#include "app/GameSession.h"
#include "engine/core/Time.h"
#include "game/hubs/Scenes.h"

class GameUp {
public:
    explicit GameUp(App::GameSession& session)
        : _loaded(session.runtime().SceneLoaded.Connect([this](const std::string& scene) {
              if (scene == Scenes::GAME && _loadedAt == 0) _loadedAt = Engine::Time::frameCount() + 1;
          })) {}
    GameUp(const GameUp&) = delete;
    GameUp& operator=(const GameUp&) = delete;

    // Whether the game has drawn `frames` frames since its scene loaded; the first time it has,
    // `since()` becomes that moment (real time).
    bool operator()(uint64_t frames = 10) {
        if (_loadedAt == 0 || Engine::Time::frameCount() < _loadedAt + frames) return false;
        if (_since < 0) _since = Engine::Time::realtimeAsDouble();
        return true;
    }
    double since() const { return _since; }

private:
    uint64_t _loadedAt = 0;  // frame after the load; 0 before it
    double _since = -1;
    Engine::Connection _loaded;
};

#pragma once
// What the ice blocks announce when they break. One set per game, reached through the context.
#include "engine/core/Context.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

struct IceEvents {
    // A block broke here; launched pucks around it are pushed away.
    Engine::Event<Engine::Vector2> OnIceDestroy{"IceObstacle.OnIceDestroy"};
    // A counting block broke: one less for the level's second goal.
    Engine::Event<> OnDestroyObstacleCounter{"IceObstacle.OnDestroyObstacleCounter"};
    // The first counting block of a level broke; starts the slow motion.
    Engine::Event<> OnIceSlowMo{"IceObstacle.OnIceSlowMo"};
};

#pragma once
// Turns each uncaught error (the engine's exception log level) into the kit event
// "unity_exception" with the scene, the message and the stack. One per game, reached as
// context().Get<VelmoraDebug>(); the kit's component feeds it the log while it is enabled.
#include <string>

#include "engine/core/Log.h"

class VelmoraDebug {
public:
    struct ErrorRecord {
        std::string scene;
        std::string exception;
        std::string stackTrace;
        std::string ToJson() const;
    };

    void LogCallback(const std::string& condition, const std::string& stackTrace, Engine::LogLevel type);

private:
    float _lastEventTimestamp = 0;
};

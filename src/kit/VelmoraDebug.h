#pragma once
// Turns each uncaught error (the engine's exception log level) into the kit event
// "unity_exception" with the scene, the message and the stack.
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

    static inline float _lastEventTimestamp = 0;

    static void LogCallback(const std::string& condition, const std::string& stackTrace, Engine::LogLevel type);
    static void Reset() { _lastEventTimestamp = 0; }
};

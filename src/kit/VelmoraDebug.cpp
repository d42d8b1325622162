/*
 * Filters the log down to uncaught errors and sends each one it reports through
 * Velmora::SendEvent, with a JSON object as the event's context.
 */
#include "kit/VelmoraDebug.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "kit/JsonMember.h"
#include "kit/Velmora.h"

// The braces and key names are written by hand, so KitJson::Quote must supply the quotation marks
// around each value.
std::string VelmoraDebug::ErrorRecord::ToJson() const {
    return "{\"scene\":" + KitJson::Quote(scene) + ",\"exception\":" + KitJson::Quote(exception) +
           ",\"stackTrace\":" + KitJson::Quote(stackTrace) + "}";
}

void VelmoraDebug::LogCallback(const std::string& condition, const std::string& stackTrace, Engine::LogLevel type) {
    if (type != Engine::LogLevel::Exception) return;
    const float now = Engine::Time::unscaledTime();
    if (!(now - _lastEventTimestamp > 5 || Engine::Time::unscaledDeltaTime() < 5)) return;
    _lastEventTimestamp = now;
    // A failure while reporting is logged at Info level, which the level check above ignores, so
    // it cannot trigger another report.
    try {
        ErrorRecord record;
        record.scene = Engine::Runtime::HasCurrent() ? Engine::Runtime::Current().activeScene() : "";
        record.exception = condition;
        record.stackTrace = stackTrace;
        Velmora::SendEvent("unity_exception", record.ToJson());
    } catch (const std::exception& e) {
        Engine::Log::Info(e.what());
    }
}

/*
 * Hands the kit's initialization and its events to the native side through VelmoraJava. SendEvent
 * takes what the caller knows, checks the current game's state and adds the attribution kept
 * there; SendEventAndroid then passes the full set on unchanged.
 */
#include "kit/VelmoraPlatformManager.h"

#include "kit/Velmora.h"
#include "platform/nativekit/VelmoraJava.h"

namespace VelmoraSpace {

using Platform::NativeKit::VelmoraJava;

void VelmoraPlatformManager::Init(const std::string& appToken, const std::string& gameId) {
    VelmoraJava::Init(appToken, gameId);
}

void VelmoraPlatformManager::SendEvent(const std::string& eventName, int32_t level, int32_t stage,
                                       const std::string& context, const std::string& appVersion,
                                       const std::string& device, const std::string& deviceId,
                                       const std::string& deviceIDFA, const std::string& deviceOS,
                                       const std::string& fps) {
    const VelmoraState& kit = Velmora::Current();
    // Dropped without a log line or a queue, so an event sent too early is gone. SendEventAndroid
    // has no such check: a direct call goes out even before the start has finished.
    if (!kit.initialized) return;
    // Source and campaign are read at the moment of sending, so a later change of attribution
    // shows in the events after it.
    SendEventAndroid(eventName, level, stage, context, appVersion, device, deviceId, deviceIDFA, deviceOS, fps,
                     kit.source, kit.campaign);
}

void VelmoraPlatformManager::SendEventAndroid(const std::string& eventName, int32_t level, int32_t stage,
                                              const std::string& context, const std::string& appVersion,
                                              const std::string& device, const std::string& deviceId,
                                              const std::string& deviceIDFA, const std::string& deviceOS,
                                              const std::string& fps, const std::string& source,
                                              const std::string& campaign) {
    VelmoraJava::SendEvent(eventName, level, stage, context, appVersion, device, deviceId, deviceIDFA, deviceOS, fps,
                           source, campaign);
}

}  // namespace VelmoraSpace

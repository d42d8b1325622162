#pragma once
// The one place that calls the native kit for initialization and events. Events wait for
// nothing: before the kit has finished its start they are dropped.
#include <cstdint>
#include <string>

namespace VelmoraSpace {

class VelmoraPlatformManager {
public:
    static void Init(const std::string& appToken, const std::string& gameId);
    static void SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context,
                          const std::string& appVersion, const std::string& device, const std::string& deviceId,
                          const std::string& deviceIDFA, const std::string& deviceOS, const std::string& fps);
    static void SendEventAndroid(const std::string& eventName, int32_t level, int32_t stage, const std::string& context,
                                 const std::string& appVersion, const std::string& device, const std::string& deviceId,
                                 const std::string& deviceIDFA, const std::string& deviceOS, const std::string& fps,
                                 const std::string& source, const std::string& campaign);
};

}  // namespace VelmoraSpace

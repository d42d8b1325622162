#pragma once
// The one place where the game reads the remote configuration the kit currently holds: no
// service or game code reaches into the kit's state for it.
#include <string>

#include "kit/RemoteGameConfig.h"
#include "kit/Velmora.h"
#include "kit/VelmoraRemoteConfig.h"

namespace Services::Config {

class ConfigService {
public:
    static const RemoteGameConfig& Config() { return Velmora::State().remoteConfig; }
    static const std::string& ConfigVersion() { return VelmoraSpace::VelmoraRemoteConfig::State().version; }
};

}  // namespace Services::Config

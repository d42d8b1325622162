#pragma once
// One place for the game to read the remote configuration the kit currently holds; the
// services read it only here, never from the kit's state.
#include <string>

#include "kit/RemoteGameConfig.h"
#include "kit/Velmora.h"
#include "kit/VelmoraRemoteConfig.h"

namespace Services::Config {

class ConfigService {
public:
    static const RemoteGameConfig& Config() { return Velmora::Current().remoteConfig; }
    static const std::string& ConfigVersion() { return VelmoraSpace::VelmoraRemoteConfig::Current().version; }
};

}  // namespace Services::Config

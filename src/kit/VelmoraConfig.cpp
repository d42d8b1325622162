/*
 * Answers from the build settings and hands start-up to Velmora, keeping no state.
 */
#include "kit/VelmoraConfig.h"

#include "kit/Velmora.h"
#include "platform/BuildSettings.h"

const std::string& VelmoraConfig::gameId() { return Platform::BuildSettings::Current().gameId; }

void VelmoraConfig::Init() { Velmora::Init(); }

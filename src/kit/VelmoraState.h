#pragma once
// What the kit knows of one game: its component, the settings file, the device, the attribution
// and the level flags. One per game context, reached through Velmora::Current(); a new game
// starts from these defaults.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "kit/RemoteGameConfig.h"
#include "kit/VelmoraSavedSettings.h"

class Velmora;

struct VelmoraState {
    Engine::Ref<Velmora> instance;  // the component on "[Velmora]"; null until Init and once it goes
    VelmoraSavedSettings velmoraSavedSettings;
    bool initialized = false;  // events sent before this are dropped
    std::string trackingPopupStatus;
    RemoteGameConfig remoteConfig;
    int32_t framesCountFPS = 0;
    int64_t timePause = 0;
    std::string appVersion;
    std::string device;
    std::string deviceId;
    std::string deviceIDFA;
    std::string deviceOS;
    std::string velmoraSavePath;
    bool levelStarted = false;
    bool stageStarted = false;
    std::string source;
    std::string campaign;
    std::string creative;
    std::string appToken;

    // Now as Unix time in whole seconds; tests replace it to step through long absences.
    std::function<int64_t()> unixNow;

    // The settings file exists but could not be read: never written over in this game.
    bool settingsFileKeptAsIs = false;
    // The file read had damage (set aside) or lacked an identifier: written once at the start.
    bool settingsNeedSave = false;
};

#pragma once
// Starts the install-attribution SDK and hands its conversion data to the kit. It sits on the
// kit's persistent object, so the data is asked for once per process.
#include <string>

#include "engine/core/Component.h"

class AttributionInit : public Engine::Component {
public:
    std::string devKey;  // empty: the build setting
    std::string appID;   // empty: the build setting
    bool isDebug = false;
    bool getConversionData = true;

    void Start() override;

private:
    Engine::Routine Deliver();
};

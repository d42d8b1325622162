#pragma once
// The win screen's continue button: after the interstitial the ads facade may show, stores the
// next layout (33 is followed by 1) and the next shown number, and loads the game scene again.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"

class ButtonContinue final : public Engine::Component {
public:
    static constexpr const char* PLACEMENT = "ad_interstitial_level_complete";

    void NextLevel();

    void OnEnable() override;
    void OnDisable() override;

private:
    static void LoadNextLevel();
    Engine::Connection _click;
};

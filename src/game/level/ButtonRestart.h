#pragma once
// The defeat screen's restart button: reports the restart with the counts of the attempt being
// left and, after the interstitial the ads facade may show, loads the same level again.
#include "engine/core/Component.h"
#include "engine/core/Connection.h"

class ButtonRestart final : public Engine::Component {
public:
    static constexpr const char* PLACEMENT = "ad_interstitial_level_restart";

    void RestartLevel();

    void OnEnable() override;
    void OnDisable() override;

private:
    static void LoadSameLevel();
    Engine::Connection _click;
};

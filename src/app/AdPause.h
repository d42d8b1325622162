#pragma once
// While a full-screen ad has the screen, the game is paused as a phone pauses it behind the
// ad's activity: game time stands still (a level cannot be lost under a rewarded ad, and a
// granted clear starts when the ad closes). Real time, and with it the ads' pacing, goes on.
// A window the player has left (focus lost, minimized) pauses the game the same way.
// A slot of its game's context: it joins the frame of the game current when it is made.
#include "engine/core/Runtime.h"

namespace App {

class AdPause : public Engine::RuntimeSystem {
public:
    AdPause();
    ~AdPause() override;
    // At the end of each frame, for the next one: an ad opened by this frame's input pauses
    // the next frame, an ad that closed in it resumes the next one.
    void OnDraw() override;
    // The window lost the player (focus gone, minimized) or got them back: game time stops
    // while away, as during an ad.
    static void SetWindowAway(bool away);

private:
    Engine::Context& _context;
};

}  // namespace App

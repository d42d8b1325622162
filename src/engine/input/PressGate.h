#pragma once
// Who gets each pointer and key event of the window. A full-screen overlay (an ad) keeps a
// press that began on it until its release, so closing the ad cannot click what lies below;
// keys pressed while it shows are dropped, not played after it. Presses made before the game's
// first frame was drawn (the window still black) are dropped, with their release.
namespace Engine {

class PressGate {
public:
    enum class Route { Game, Overlay, Drop };

    void SetGameDrawn() { _gameDrawn = true; }
    bool gameDrawn() const { return _gameDrawn; }

    Route PointerDown(bool overlayShowing);
    Route PointerMove(bool overlayShowing) const;
    Route PointerUp(bool overlayShowing);
    Route Key(bool overlayShowing) const { return overlayShowing ? Route::Drop : Route::Game; }

private:
    enum class Owner { None, Game, Overlay, Dropped };
    Owner _owner = Owner::None;
    bool _gameDrawn = false;
};

}  // namespace Engine

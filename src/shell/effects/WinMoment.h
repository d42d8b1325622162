#pragma once
// The win as a moment, on the win screen: while the winning puck flies towards the camera the
// screen holds back its dim and its panel, so the flight plays in front of everything; when
// it arrives (or after HOLD_AT_MOST real seconds) a celebration bursts around it with its
// sound; a moment later the screen dims nearly opaque — nothing of play shows through — and
// the panel pops in.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
}

class WinMoment : public Engine::Component {
public:
    static constexpr float HOLD_AT_MOST = 1.3f;     // real seconds from the screen to the burst
    static constexpr float REVEAL_AFTER = 0.45f;    // real seconds from the burst to the panel
    static constexpr float FADE_TIME = 0.25f;       // real seconds of the dim's fade and the pop

    bool revealed() const { return _stage == Stage::Revealed; }
    bool celebrated() const { return _stage != Stage::Holding; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    enum class Stage { Holding, Celebrated, Revealed };
    void Celebrate();
    void Reveal();
    Engine::GameObject* WinningPuck() const;

    Engine::Color _dim{};
    std::vector<Engine::GameObject*> _held;
    Stage _stage = Stage::Holding;
    float _clock = 0;    // real seconds in the current stage
    float _fade = 1;     // 0 → 1 over FADE_TIME once revealed
};

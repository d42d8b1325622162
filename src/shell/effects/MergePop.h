#pragma once
// The feel of a merge, on top of what the merge rule does (its spring, wave and sparks): the
// survivor's disc squashes and springs back (its drawn size, not its scale or collider), a
// burst in its new colour grows with each merge of a combo, and a big value (BIG_VALUE and
// up) is an event of its own — a wide ring and confetti. Listens to the merge's events;
// changes nothing in play (effects draw with their own random stream).
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class MergePop : public Engine::Component {
public:
    static constexpr int BIG_VALUE = 256;
    static constexpr float EFFECT_LIFETIME = 2.0f;
    static constexpr float SQUASH_TIME = 0.3f;  // game seconds of the survivor's squash

    // The survivor's drawn size, relative to its own, `t` game seconds after the merge: pressed
    // to 0.78, over-shooting a little, settling at 1 by SQUASH_TIME.
    static float SquashAt(float t);

    // Particles of the burst for a merge to `value` as the `chainStep`-th merge of a combo
    // (1 for a single merge): more for bigger values and longer combos.
    static int BurstCount(int value, int chainStep);

    int chainStep() const { return _chainStep; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Pop();
    void Squash();

    Engine::Connections _connections;
    Engine::Vector3 _at{};
    int _value = 0;
    int _chainStep = 0;
    Engine::Ref<Engine::GameObject> _squashed;  // the survivor being squashed, if any
    float _restSize = 1, _squashClock = 0;
};

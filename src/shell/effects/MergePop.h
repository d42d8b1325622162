#pragma once
// The feel of a merge, on top of what the merge rule does (its spring, wave and sparks): a
// burst in the survivor's new colour that grows with each merge of a combo, and for a big value
// (BIG_VALUE and up) an event of its own — a wide ring, confetti, a longer shake. Listens to
// the merge's events; changes nothing in play (effects draw with their own random stream).
#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Math.h"

class MergePop : public Engine::Component {
public:
    static constexpr int BIG_VALUE = 256;
    static constexpr float EFFECT_LIFETIME = 2.0f;

    // Particles of the burst for a merge to `value` as the `chainStep`-th merge of a combo
    // (1 for a single merge): more for bigger values and longer combos.
    static int BurstCount(int value, int chainStep);

    int chainStep() const { return _chainStep; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Pop();

    Engine::Connections _connections;
    Engine::Vector3 _at{};
    int _value = 0;
    int _chainStep = 0;
};

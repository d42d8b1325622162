#pragma once
// The field-clearing booster: every value from 2 to 512 carried by one puck loses that puck,
// every value carried by two or more sends its first two pucks flying together to merge. The
// fail sensors are switched off meanwhile so the moving pucks cannot end the level.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class FailController;
class Puck;

class ClearField : public Engine::Component {
public:
    static constexpr float DECIDE_DELAY = 0.1f;      // answers are in; pick the pairs
    static constexpr float SENSORS_OFF_TIME = 5.0f;  // after the decision
    static constexpr float PAIR_SPEED = 9.0f;         // units per second each puck of a pair flies
    static constexpr float MEET_DISTANCE = 0.05f;     // a pair this close has met
    // A pair not merged this long after the decision gives up; the shrink's own pull lasts as long.
    static constexpr float PAIR_TIME_LIMIT = 6.6f;

    Engine::Ref<Engine::GameObject> raycastObject;  // holder of the fail sensors
    FailController* failController = nullptr;

    // Value groups of the clear in progress, in answer order.
    std::vector<Engine::Ref<Engine::GameObject>> pucks2x, pucks4x, pucks8x, pucks16x, pucks32x, pucks64x,
        pucks128x, pucks256x, pucks512x;

    void StartToClear();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void AddValue(Puck* puck);
    void Delay();
    void CheckPairs();
    void DestroyCheck(std::vector<Engine::Ref<Engine::GameObject>>& list);
    void ReturnFailChecker();
    // The two pucks of a value sent to merge. Their solid outlines are off, so nothing but
    // their flight towards each other keeps them on the field: they meet halfway and merge.
    // When either leaves the pair (merged, absorbed, removed, out of play), the clear is over
    // for both.
    struct Pair {
        Engine::Ref<Engine::GameObject> a, b;
        int value;
        float age = 0;        // seconds since the decision
        bool flying = false;  // shrunk and flown towards each other
    };
    // Flies a shrunk pair one step towards its midpoint; true once they have met.
    static bool FlyTogether(Puck& a, Puck& b);
    std::vector<Pair> _pairs;
    Engine::Connection _answers;
    // The group for a value of 2..512, nullptr for any other value.
    std::vector<Engine::Ref<Engine::GameObject>>* GroupOf(int value);
};

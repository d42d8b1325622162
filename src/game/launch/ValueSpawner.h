#pragma once
// What the two assistant spawners share: a list of values on the field, the choice of a value
// index near its smallest value by a roll of 0..100 from the run's generator, and the
// creation of the template for that index, a fixed delay after each launch.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace Engine {
class Template;
}

class ValueSpawner : public Engine::Component {
public:
    static constexpr int VALUE_COUNT = 11;  // 2 .. 2048
    static constexpr int TORUS_INDEX = 8;
    static constexpr int ROLL_OUTCOMES = 101;

    std::vector<int> puckValuesOnField;
    std::vector<const Engine::Template*> pucksPrefabList;
    int indexOfvalue = 0;
    Engine::Quaternion startAngle = Engine::Quaternion::Euler(-90, 0, 0);
    float respawnTime = 1.0f;
    int minIndex = 0;
    int maxIndex = 4;
    bool isDonutsLevel = false;

    bool IsGameOver() const { return _isGameOver; }

    // The value index asked for by roll `r` (0..100) around index `i`.
    virtual int IndexForRoll(int i, int r) const = 0;
    // The first puck's value index on a layout.
    virtual int StartIndex(int layout) const = 0;

    void FindMinValue();
    void ConverPuckValue(int puckValue);
    void Randomize(int indexOfPuckOnArray);
    void CreatePuck(int index);
    void DelayCreatePuck();
    void SetGameOver();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

protected:
    // The delayed choice after a launch (the spawner's only delayed call).
    virtual void Choose() = 0;
    // Index of `value` among 2 .. 2048, or -1.
    static int ValueIndex(int value);

private:
    bool _isGameOver = false;
    Engine::Connections _connections;
};

// The shared designer fields, for the variants' registrations.
template <class T>
void RegisterValueSpawnerFields(Engine::TypeBuilder<T>& type) {
    type.template Field<std::vector<int>>("puckValuesOnField", &ValueSpawner::puckValuesOnField)
        .template Field<std::vector<const Engine::Template*>>("pucksPrefabList", &ValueSpawner::pucksPrefabList)
        .template Field<int>("indexOfvalue", &ValueSpawner::indexOfvalue)
        .template Field<Engine::Quaternion>("startAngle", &ValueSpawner::startAngle)
        .template Field<float>("respawnTime", &ValueSpawner::respawnTime)
        .template Field<bool>("isDonutsLevel", &ValueSpawner::isDonutsLevel);
}

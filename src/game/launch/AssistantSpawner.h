#pragma once
// Variant A: chooses near the smallest value it has heard of through the puck value events.
#include "game/launch/ValueSpawner.h"

class AssistantSpawner : public ValueSpawner {
public:
    int IndexForRoll(int i, int r) const override;
    int StartIndex(int layout) const override;

    void AddValue(int value) { puckValuesOnField.push_back(value); }
    void RemoveValue(int value);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Choose() override { FindMinValue(); }

private:
    Engine::Connections _valueConnections;
};

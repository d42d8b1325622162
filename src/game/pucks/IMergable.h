#pragma once
// Something that can take part in a merge of two values.

class Puck;

class IMergable {
public:
    virtual ~IMergable() = default;
    virtual void Merge(int firstValue, int secondValue, Puck* mergeValue) = 0;
};

#pragma once
// What the merges of one game share: the highest value so far and the merge lock. It outlives
// scenes; each level start clears the maximum and the lock, and gives the lock its full length
// again (a scene load drops the combo end that would have).
struct PuckMergeState {
    static constexpr float DEFAULT_MERGE_DELAY = 0.5f;

    int maxValue = 0;                                  // highest value a merge produced this level
    bool _isDelayMerge = false;                        // the merge lock: every merge is refused
    float cancelMergeDelayTime = DEFAULT_MERGE_DELAY;  // length of the next merge lock, s

    // The level start's clear.
    void ClearMaxValue() {
        _isDelayMerge = false;
        maxValue = 0;
        cancelMergeDelayTime = DEFAULT_MERGE_DELAY;
    }
};

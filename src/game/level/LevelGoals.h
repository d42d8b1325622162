#pragma once
// The goal of each of the 33 layouts: the target value and, on some, a count of obstacles to
// break that is shown but does not decide the win.
#include <optional>

struct LevelGoal {
    int winValue = 0;
    int secondWinValue = 0;   // 0: no second goal
    int indexOfObstacle = 0;  // picture of the second goal
    bool HasSecondGoal() const { return secondWinValue > 0; }
};

class LevelGoals {
public:
    static constexpr int LAYOUT_COUNT = 33;
    // Empty outside 1..33.
    static std::optional<LevelGoal> For(int layoutIndex);
};

/*
 * Sorts playtest games by a rough length score, with 0 for one without a skill or a goal.
 */
#include "app/commands/PlaytestOrder.h"

#include <algorithm>

#include "game/level/LevelGoals.h"

namespace App {

double ExpectedLength(const PlaytestGame& game) {
    if (game.skill.empty()) return 0;
    const auto goal = LevelGoals::For(game.layout);
    const double target = goal ? goal->winValue : 0;
    // A careful 128 scores 256, level with another player's 256.
    return target * (game.skill == "careful" ? 2.0 : 1.0);
}

void LongestFirst(std::vector<PlaytestGame>& games) {
    std::stable_sort(games.begin(), games.end(),
                     [](const PlaytestGame& a, const PlaytestGame& b) { return ExpectedLength(a) > ExpectedLength(b); });
}

}  // namespace App

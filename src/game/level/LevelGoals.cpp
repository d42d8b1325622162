/*
 * Looks up a layout's goal in a fixed table whose order is the layout order, so entries must not
 * be moved.
 */
#include "game/level/LevelGoals.h"

#include <array>

namespace {

constexpr std::array<LevelGoal, LevelGoals::LAYOUT_COUNT> GOALS = {{
    {64, 0, 0},   {128, 12, 0}, {256, 20, 0}, {128, 0, 0},  {128, 9, 0},  {256, 19, 0}, {128, 0, 0},
    {128, 16, 1}, {256, 30, 0}, {128, 0, 0},  {128, 29, 2}, {256, 41, 2}, {128, 14, 1}, {128, 13, 0},
    {256, 25, 0}, {128, 17, 2}, {128, 28, 0}, {256, 53, 0}, {128, 0, 0},  {128, 0, 0},  {256, 0, 0},
    {128, 0, 0},  {128, 40, 2}, {256, 0, 0},  {128, 0, 0},  {128, 0, 0},  {256, 0, 0},  {128, 0, 0},
    {128, 0, 0},  {256, 0, 0},  {128, 0, 0},  {128, 0, 0},  {256, 0, 0},
}};

}  // namespace

std::optional<LevelGoal> LevelGoals::For(int layoutIndex) {
    if (layoutIndex < 1 || layoutIndex > LAYOUT_COUNT) return std::nullopt;
    // Layouts count from 1, the array from 0: layout 8 reads entry 7, target 128 with 16
    // obstacles.
    return GOALS[static_cast<size_t>(layoutIndex - 1)];
}

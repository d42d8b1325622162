#pragma once
// The order `playtest` starts its children in: the longest expected games first, so that with
// several running at once the run does not end waiting for one long game started last.
#include <string>
#include <vector>

namespace App {

struct PlaytestGame {
    int layout = 0;
    int seed = 0;
    std::string skill;  // empty: the layout's picture, a short child
};

// A game's expected length, to compare: the target value sets how many merges a win takes
// (a 256 needs twice the merges of a 128), and the careful player thinks longer per move.
double ExpectedLength(const PlaytestGame& game);
// Longest first; equal lengths keep their order.
void LongestFirst(std::vector<PlaytestGame>& games);

}  // namespace App

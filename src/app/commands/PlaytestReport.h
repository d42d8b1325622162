#pragma once
// What `puckmerge playtest` measures per layout and player, and the balance report it writes
// with `--report FILE.html`: one self-contained page (inline SVG and PNG, no scripts, nothing
// fetched) with the curve of median moves to win across the cycle and one row per layout.
#include <map>
#include <string>
#include <vector>

namespace App {

struct PlaytestRow {
    int layout = 0;
    std::string skill;  // the bot's `--bot-skill`
    int games = 0, wins = 0, losses = 0, unfinished = 0, failed = 0, crashed = 0;
    std::vector<int> movesToWin;  // one per game won
    double timeSum = 0;           // game seconds of the games won or lost
    int timed = 0;
    int obstaclesBroken = 0, pyramidsReleased = 0, fieldClears = 0;
    int gamesCleared = 0;  // games in which at least one field clear was granted
    int pucksOutside = 0;  // pucks beyond the walls when the games ended (none should be)

    double MedianMovesToWin() const;  // 0 without a win
    double MeanLevelTime() const;
    double MeanObstaclesBroken() const;
};

struct PlaytestReport {
    std::string command;          // the command line that made it
    int seeds = 0;
    std::vector<std::string> skills;         // the players, in the order shown
    int botClears = 0;                       // field-clear presses each player had per level
    std::vector<PlaytestRow> rows;           // any order; one per layout and player
    std::map<int, std::string> thumbnails;   // layout → PNG of its start; absent: none

    std::string Html() const;
    // Written whole or not at all; false with `error` when it cannot be.
    bool Write(const std::string& path, std::string& error) const;
};

}  // namespace App

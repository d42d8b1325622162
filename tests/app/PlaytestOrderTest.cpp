/*
 * Checks the order in which playtest games are started, so that long games do not begin last. Each
 * game is turned into a short label, and the sorted list is compared whole.
 */
#include "app/commands/PlaytestOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using App::PlaytestGame;

std::vector<std::string> Names(const std::vector<PlaytestGame>& games) {
    std::vector<std::string> names;
    for (const PlaytestGame& g : games)
        names.push_back(std::to_string(g.layout) + (g.skill.empty() ? "-picture" : "-" + g.skill + "-" + std::to_string(g.seed)));
    return names;
}

TEST(PlaytestOrder, LongestGamesStartFirstAndPicturesLast) {
    // Layouts 1 to 3 aim for 64, 128 and 256; as the command lists them: picture, then players by seed.
    std::vector<PlaytestGame> games;
    for (int layout = 1; layout <= 3; ++layout) {
        games.push_back({layout, 0, ""});
        for (const char* skill : {"careful", "loose"})
            for (int seed = 1; seed <= 2; ++seed) games.push_back({layout, seed, skill});
    }
    App::LongestFirst(games);
    // Neither layout nor skill decides alone: careful on layout 2 comes before loose on layout 3.
    // Games alike in both keep their seed order.
    const std::vector<std::string> expected = {
        "3-careful-1", "3-careful-2", "2-careful-1", "2-careful-2", "3-loose-1", "3-loose-2", "1-careful-1", "1-careful-2",
        "2-loose-1",   "2-loose-2",   "1-loose-1",   "1-loose-2",   "1-picture", "2-picture", "3-picture"};
    EXPECT_EQ(Names(games), expected);
}

}  // namespace

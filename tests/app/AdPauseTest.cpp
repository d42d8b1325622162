// A full-screen ad pauses the game as a phone does: game time stands still under it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunProgram.h"
#include "TempFolder.h"

namespace {

TEST(AdPause, GameTimeStandsStillWhileARewardedAdShows) {
    TempFolder dir;
    // The only scripted step presses clear_field at t 3; the ad and the reward in the trace must
    // both follow from it.
    std::ofstream(dir.File("script.json")) << R"([{"t": 3.0, "button": "clear_field"}])";
    const std::string trace = dir.File("trace.jsonl");
    const ProgramResult run = RunPuckmerge("sim --level 1 --data-dir " + dir.File("data") + " --script " +
                                           dir.File("script.json") + " --seconds 25 --trace " + trace);
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(trace);
    nlohmann::json shown, cleared, last;
    // A later match overwrites an earlier one, and last ends as the final line that parsed. The
    // parse is told not to throw, so a broken line is skipped.
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j["name"] == "AdNetwork.ShowRewardedAd") shown = j;
        if (j["name"] == "ClearField.OnGetPuckValues") cleared = j;
        last = j;
    }
    ASSERT_FALSE(shown.is_null());
    ASSERT_FALSE(cleared.is_null()) << "the reward was granted";
    // The frame count goes on under the ad while t stands still: more than 600 frames apart, yet
    // within 0.05 of the same game time.
    EXPECT_GT(cleared["frame"].get<int>() - shown["frame"].get<int>(), 60 * 10) << "the ad ran for many seconds";
    EXPECT_NEAR(cleared["t"].get<double>(), shown["t"].get<double>(), 0.05) << "no game time passed under the ad";
    EXPECT_GT(last["t"].get<double>(), cleared["t"].get<double>() + 1) << "game time runs again after it";
}

}  // namespace

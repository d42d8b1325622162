// The playtest report shows what the goals count and whether the pyramid's top puck comes free.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RunProgram.h"

namespace {

TEST(PlaytestReport, CountsBrokenObstaclesAndReleasedPyramids) {
    const ProgramResult run = RunPuckmerge("playtest --seeds 2 --levels 11-12 --json");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto rows = nlohmann::json::parse(run.output.substr(run.output.find('[')), nullptr, false);
    ASSERT_TRUE(rows.is_array() && rows.size() == 2) << run.output;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dump());
        EXPECT_EQ(row["wins"], 2);
        // Layouts 11 and 12 count 29 and 41 ice blocks; a won game breaks a good part of them.
        EXPECT_GE(row["obstaclesBroken"].get<int>(), 2 * 10);
        EXPECT_DOUBLE_EQ(row["meanObstaclesBroken"].get<double>(), row["obstaclesBroken"].get<int>() / 2.0);
        EXPECT_EQ(row["pyramidsReleased"], 2);
    }
}

}  // namespace

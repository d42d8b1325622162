// The crash handler is the process's: while one game has it writing into its folder, a game
// beside it cannot point it elsewhere; once that game ends, the next one can.
#include <gtest/gtest.h>

#include <memory>

#include "TempFolder.h"
#include "engine/core/Context.h"
#include "engine/core/DataFolder.h"
#include "platform/crash/CrashReporter.h"

using Platform::Crash::CrashReporter;

TEST(CrashReporterClaim, AGameBesideTheOneThatPointedTheHandlerLeavesItWhereItIs) {
    auto firstGame = std::make_unique<Engine::Context>();
    Engine::Context secondGame;
    TempFolder first, second;
    const std::string firstReports = first.File(CrashReporter::REPORT_FOLDER);
    const std::string secondReports = second.File(CrashReporter::REPORT_FOLDER);
    {
        Engine::Context::Scope scope(*firstGame);
        ASSERT_TRUE(Engine::DataFolder::Use(first.path()));
        CrashReporter::DefaultInstance();
        ASSERT_EQ(CrashReporter::ReportFolder(), firstReports);
    }
    {
        Engine::Context::Scope scope(secondGame);
        ASSERT_TRUE(Engine::DataFolder::Use(second.path()));
        CrashReporter::DefaultInstance();
        EXPECT_EQ(CrashReporter::ReportFolder(), firstReports);
    }
    {
        // The owner may point it again, at a folder it moves to.
        Engine::Context::Scope scope(*firstGame);
        ASSERT_TRUE(Engine::DataFolder::Use(second.path()));
        CrashReporter::DefaultInstance();
        EXPECT_EQ(CrashReporter::ReportFolder(), secondReports);
        ASSERT_TRUE(Engine::DataFolder::Use(first.path()));
        CrashReporter::DefaultInstance();
        EXPECT_EQ(CrashReporter::ReportFolder(), firstReports);
    }
    firstGame.reset();
    {
        Engine::Context::Scope scope(secondGame);
        ASSERT_TRUE(Engine::DataFolder::Use(second.path()));
        CrashReporter::DefaultInstance();
        EXPECT_EQ(CrashReporter::ReportFolder(), secondReports);
    }
    EXPECT_TRUE(CrashReporter::IsInstalled());
}

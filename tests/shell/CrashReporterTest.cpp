#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ShellFixture.h"
#include "platform/crash/CrashReporter.h"

namespace ShellTest {
namespace {

using Platform::Crash::CrashReporter;

class ShellCrashTest : public ShellFixture {
protected:
    // Runs frames until the component's dependency check has come back (it runs on a worker):
    // the handler writes into this test's folder, or the check failed. The handler itself may be
    // installed already by an earlier game in this process.
    bool ReportsHere() const { return CrashReporter::ReportFolder() == folder->File(CrashReporter::REPORT_FOLDER); }
    void RunUntilChecked() {
        for (int i = 0; i < 600 && !ReportsHere() && !Logged("crash reporter", Engine::LogLevel::Error); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static std::vector<std::filesystem::path> Reports(const std::string& folder) {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(folder, ec))
            if (e.path().extension() == ".json") out.push_back(e.path());
        return out;
    }
};

TEST_F(ShellCrashTest, UnavailableDependenciesAreOneErrorLineAndTheGameGoesOn) {
    // A file where the report folder should be: reports cannot be written.
    ASSERT_TRUE(Engine::WriteFileAtomically(folder->File(CrashReporter::REPORT_FOLDER), "x").empty());
    Build(R"([{"name": "Crash", "components": [{"type": "CrashlyticsInit"}]}])");
    RunUntilChecked();
    EXPECT_TRUE(Logged("Could not resolve all crash reporter dependencies: UnavailableMissing", Engine::LogLevel::Error));
    int errors = 0;
    for (auto& l : logs) errors += l.level == Engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    Run(0.5);
    EXPECT_EQ(runtime->Find("Crash")->name, "Crash");
}

TEST_F(ShellCrashTest, AReportFolderThatIsALinkIsNotFollowed) {
    const std::string elsewhere = folder->File("elsewhere");
    std::filesystem::create_directory(elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, folder->File(CrashReporter::REPORT_FOLDER));
    Build(R"([{"name": "Crash", "components": [{"type": "CrashlyticsInit"}]}])");
    RunUntilChecked();
    EXPECT_TRUE(Logged("Could not resolve all crash reporter dependencies: UnavailableMissing", Engine::LogLevel::Error));
    // The handler may be installed by an earlier game in this process; it must not write here.
    EXPECT_FALSE(ReportsHere());
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(ShellCrashTest, WrittenReportCarriesTheCauseAndAStack) {
    const std::string path = CrashReporter::WriteReport("test cause");
    ASSERT_FALSE(path.empty());
    const auto text = Engine::ReadWholeFile(path);
    ASSERT_TRUE(text.has_value());
    const auto report = nlohmann::json::parse(*text);
    EXPECT_EQ(report["cause"], "test cause");
    EXPECT_GT(report["stack"].size(), 1u);
}

TEST_F(ShellCrashTest, ALaterGameInTheSameProcessGetsItsReportsInItsOwnFolder) {
    CrashReporter::DefaultInstance();
    ASSERT_TRUE(ReportsHere());
    TempFolder later;
    ASSERT_TRUE(Engine::DataFolder::Use(later.path()));
    CrashReporter::DefaultInstance();
    EXPECT_EQ(CrashReporter::ReportFolder(), later.File(CrashReporter::REPORT_FOLDER));
    const std::string report = CrashReporter::WriteReport("later game");
    EXPECT_EQ(std::filesystem::path(report).parent_path(), later.File(CrashReporter::REPORT_FOLDER));
    ASSERT_TRUE(Engine::DataFolder::Use(folder->path()));
}

// Installing the handler is process-wide, so the crash happens in a death-test child; the
// parent then finds the child's report in the shared folder.
TEST_F(ShellCrashTest, AFatalSignalLeavesAReportBehind) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string reports = folder->File(CrashReporter::REPORT_FOLDER);
    EXPECT_DEATH(
        {
            Build(R"([{"name": "Crash", "components": [{"type": "CrashlyticsInit"}]}])");
            RunUntilChecked();
            if (CrashReporter::IsInstalled() && ReportsHere()) std::raise(SIGSEGV);
            std::exit(0);  // not installed: no crash, and the death test fails
        },
        "");
    const auto found = Reports(reports);
    ASSERT_EQ(found.size(), 1u);
    const auto report = nlohmann::json::parse(*Engine::ReadWholeFile(found[0].string()));
    EXPECT_NE(report["cause"].get<std::string>().find("signal " + std::to_string(SIGSEGV)), std::string::npos);
    EXPECT_FALSE(report["stack"].empty());
}

}  // namespace
}  // namespace ShellTest

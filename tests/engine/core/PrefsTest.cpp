#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "TempFolder.h"
#include "engine/core/Context.h"
#include "UnreadableFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

using namespace Engine;

namespace {
void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
std::vector<std::string> ErrorsDuring(const std::function<void()>& work) {
    std::vector<std::string> errors;
    Engine::Connection listening = Log::MessageReceived().Connect([&](const std::string& m, const std::string&, LogLevel l) {
        if (l == LogLevel::Error) errors.push_back(m);
    });
    work();
    listening.Disconnect();
    return errors;
}
// Two saves, so that the main file holds Level 6 and its backup Level 5; returns the main file.
std::string SaveSixOverFive(const TempFolder& dir) {
    Prefs::DeleteAll();
    Prefs::SetInt("Level", 5);
    EXPECT_TRUE(Prefs::Save());
    Prefs::SetInt("Level", 6);
    EXPECT_TRUE(Prefs::Save());
    return dir.File(Prefs::FILE_NAME);
}
}  // namespace

TEST(Prefs, RoundTripOfEveryKind) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    Prefs::DeleteAll();
    Prefs::SetInt("Level", 12);
    Prefs::SetFloat("puck2", 1.25f);
    Prefs::SetString("game.initial_version", "1.0");
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteAll();
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("Level"), 12);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("puck2"), 1.25f);
    EXPECT_EQ(Prefs::GetString("game.initial_version"), "1.0");
    EXPECT_EQ(Prefs::GetInt("Missing", 7), 7);
    EXPECT_EQ(Prefs::GetInt("puck2", -1), -1) << "a float key does not read as an integer";
}

TEST(Prefs, KillBetweenTwoSavesLeavesTheOldOrTheNewContent) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    Prefs::DeleteAll();
    Prefs::SetInt("Level", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("Level", 2);
    ASSERT_TRUE(Prefs::Save());
    // A kill inside the next save, after the current file became the backup and before the
    // new file was renamed into place: only the backup and a stray temporary file exist.
    const std::string main = dir.File(Prefs::FILE_NAME);
    std::rename(main.c_str(), (main + ".bak").c_str());
    WriteRaw(main + ".tmp999", "{\"ints\":{\"Lev");
    Prefs::DeleteAll();
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
}

TEST(Prefs, BrokenFileIsReportedOnceAndTheGoodCopyIsKept) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    const std::string main = SaveSixOverFive(dir);
    WriteRaw(main, "{\"ints\": {\"Level\": 6,,}");
    const auto errors = ErrorsDuring([] { Prefs::Load(); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(main), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("column"), std::string::npos) << "names the place: " << errors[0];
    EXPECT_EQ(Prefs::GetInt("Level"), 5) << "falls back to the previous good copy";
    EXPECT_TRUE(FileExists(main + ".invalid")) << "the broken file is kept for inspection";
}

TEST(Prefs, AnUnreadableFileIsReportedAndNeverRotatedOverTheBackup) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    const std::string main = SaveSixOverFive(dir);
    std::vector<std::string> errors;
    {
        UnreadableFile unreadable(main);
        if (!unreadable.ok()) GTEST_SKIP() << "cannot make a file unreadable here";
        errors = ErrorsDuring([] { Prefs::Load(); });
        EXPECT_EQ(Prefs::GetInt("Level"), 5) << "falls back to the backup";
        Prefs::SetInt("Level", 7);
        ASSERT_TRUE(Prefs::Save());
    }
    ::chmod((main + Prefs::UNREADABLE_SUFFIX).c_str(), 0600);
    ASSERT_EQ(errors.size(), 1u) << "said in one line";
    EXPECT_NE(errors[0].find(main + ": Permission denied"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("trying the backup"), std::string::npos) << errors[0];
    EXPECT_NE(ReadWholeFile(main + ".bak").value_or("").find("\"Level\": 5"), std::string::npos)
        << "the good backup is kept";
    EXPECT_NE(ReadWholeFile(main + Prefs::UNREADABLE_SUFFIX).value_or("").find("\"Level\": 6"), std::string::npos)
        << "the unreadable file is set aside, not lost";
    Prefs::DeleteAll();
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("Level"), 7);
}

TEST(Prefs, ABackupPathThatIsADirectoryIsReportedOnce) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    const std::string main = dir.File(Prefs::FILE_NAME);
    ASSERT_TRUE(std::filesystem::create_directory(main + ".bak"));
    Prefs::DeleteAll();
    Prefs::SetInt("Level", 3);
    ASSERT_TRUE(Prefs::Save());
    auto errors = ErrorsDuring([] {
        Prefs::SetInt("Level", 4);
        EXPECT_TRUE(Prefs::Save()) << "the main file is still saved";
        Prefs::SetInt("Level", 5);
        EXPECT_TRUE(Prefs::Save());
    });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cannot keep a backup of the preferences as " + main + ".bak"), std::string::npos)
        << errors[0];
    Prefs::DeleteAll();
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("Level"), 5);
}

TEST(Prefs, WrongTypesAreRefusedWhole) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    std::string error;
    Prefs::DeleteAll();
    Prefs::SetInt("Keep", 1);
    EXPECT_FALSE(Prefs::Parse("{\"ints\": {\"Level\": \"three\"}}", error));
    EXPECT_NE(error.find("Level"), std::string::npos);
    EXPECT_EQ(Prefs::GetInt("Keep"), 1) << "nothing applied half-way";
}

// A program that never chose a data folder (a benchmark, a tool) saves at every scene change
// and at exit; that must not scatter preference files into its working directory.
TEST(Prefs, WithoutAChosenFolderNothingIsWrittenToTheWorkingDirectory) {
    // The child re-runs this test from its start in a fresh process, with no folder chosen as
    // such a program has; it finds the parent's directory through the inherited environment.
    // (Not a TempFolder: that would choose the folder.)
    const char* inherited = std::getenv("PUCKMERGE_TEST_CWD");
    std::string cwd = inherited ? inherited : (std::filesystem::temp_directory_path() / "puckmerge-cwd-XXXXXX").string();
    if (!inherited) {
        ASSERT_NE(::mkdtemp(cwd.data()), nullptr);
        ::setenv("PUCKMERGE_TEST_CWD", cwd.c_str(), 1);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::filesystem::current_path(cwd);
            Engine::Context game;
            Prefs::SetInt("Level", 3);
            const bool saved = Prefs::Save();
            std::exit(saved && Prefs::GetInt("Level") == 3 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::unsetenv("PUCKMERGE_TEST_CWD");
    EXPECT_TRUE(std::filesystem::is_empty(cwd));
    std::filesystem::remove_all(cwd);
}

TEST(AtomicFile, UnwritableFolderReportsAndLeavesNoFile) {
    std::string err = WriteFileAtomically("/nonexistent-folder/x.json", "{}");
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(FileExists("/nonexistent-folder/x.json"));
}

// The backup is read only when the main file fails; a damaged one was rotated over unsaid.
TEST(Prefs, ADamagedBackupIsReportedAndKeptAside) {
    Engine::Context game;
    TempFolder dir;
    const std::string main = SaveSixOverFive(dir);
    WriteRaw(main + ".bak", "{\"ints\": {\"Level\": 5,,}");
    const auto errors = ErrorsDuring([] { Prefs::Load(); });
    EXPECT_EQ(Prefs::GetInt("Level"), 6);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(main + ".bak is invalid"), std::string::npos) << errors[0];
    EXPECT_EQ(ReadWholeFile(main + ".bak.invalid").value_or(""), "{\"ints\": {\"Level\": 5,,}");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_NE(ReadWholeFile(main + ".bak").value_or("").find("\"Level\": 6"), std::string::npos);
}

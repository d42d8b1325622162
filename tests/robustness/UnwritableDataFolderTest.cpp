// A data folder the game cannot write — read-only, or on a full filesystem: the game logs
// each failed save and plays on, and what was there before stays readable and unchanged.
// As root a chmod does not stop writes, so the folder is then a small tmpfs of its own,
// remounted read-only or filled up.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "ChildProcess.h"
#include "DataFolderAudit.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

using Robustness::ChildProcess;
using Robustness::DataFolderAudit;
using Robustness::FolderState;

constexpr const char* TMPFS_SIZE = "size=512k";
// Start-up, the scene loads and the exit all save; the bot is left out so that only storage
// is under test here (see BotRunTest).
const std::vector<std::string> PLAY = {"--seconds", "8"};

std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file()) out[e.path().filename().string()] = Engine::ReadWholeFile(e.path().string()).value_or("");
    return out;
}

bool CanCreateFileIn(const std::string& folder) {
    const std::string probe = folder + "/.probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

class UnwritableDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        data = work.File("data");
        std::filesystem::create_directories(data);
        _mounted = ::mount("tmpfs", data.c_str(), "tmpfs", 0, TMPFS_SIZE) == 0;
        // A first run leaves the files that later runs must not damage.
        EXPECT_EQ(Run({"--seconds", "3"}), 0) << Output();
        before = Contents(data);
        ASSERT_TRUE(before.count("prefs.json")) << Output();
        std::filesystem::remove(work.File("game-output.txt"));
    }
    void TearDown() override {
        ::chmod(data.c_str(), 0755);
        if (_mounted) ::umount2(data.c_str(), MNT_DETACH);
    }

    // Read-only by permissions, else (root) by remounting the tmpfs; false when neither holds.
    bool MakeReadOnly() {
        ::chmod(data.c_str(), 0555);
        for (const auto& e : std::filesystem::directory_iterator(data)) ::chmod(e.path().c_str(), 0444);
        if (!CanCreateFileIn(data) && !CanWrite(data + "/prefs.json")) return true;
        return _mounted && ::mount("tmpfs", data.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, TMPFS_SIZE) == 0 &&
               !CanCreateFileIn(data);
    }
    // Fills the tmpfs to the last byte; false without a tmpfs of our own.
    bool FillUp() {
        if (!_mounted) return false;
        const int fd = ::open((data + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return false;
        static const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
        return true;
    }
    static bool CanWrite(const std::string& file) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

    int Run(std::vector<std::string> args) {
        std::vector<std::string> argv{PUCKMERGE_BINARY, "sim", "--data-dir", data};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess game(argv, work.File("game-output.txt"));
        return game.Wait();
    }
    std::string Output() const { return Engine::ReadWholeFile(work.File("game-output.txt")).value_or(""); }

    TempFolder work;
    std::string data;
    std::map<std::string, std::string> before;

private:
    bool _mounted = false;
};

TEST_F(UnwritableDataFolder, ReadOnlyFolderLogsAndPlaysOnAndKeepsEveryFile) {
    if (!MakeReadOnly()) GTEST_SKIP() << "cannot make a read-only folder here: running as root and tmpfs cannot be mounted";
    EXPECT_EQ(Run(PLAY), 0) << Output();
    const std::string out = Output();
    EXPECT_NE(out.find("Cannot save preferences"), std::string::npos) << "failed saves must be logged\n" << out;
    EXPECT_EQ(Contents(data), before) << "a read-only folder was changed\n" << out;
}

TEST_F(UnwritableDataFolder, FullFilesystemLogsAndPlaysOnAndLeavesReadableFiles) {
    if (!FillUp()) GTEST_SKIP() << "cannot fill a filesystem here: tmpfs cannot be mounted";
    EXPECT_EQ(Run(PLAY), 0) << Output();
    const std::string out = Output();
    // The preference store may still fit (replacing its backup frees a page), and so may an
    // append within a file's last page; what needs a new page fails, in SQLite's words or the
    // system's.
    EXPECT_TRUE(out.find("No space left on device") != std::string::npos || out.find("disk I/O error") != std::string::npos)
        << "failed saves must be logged\n" << out;
    std::filesystem::remove(data + "/filler");
    FolderState state;
    const auto problems = DataFolderAudit(data).Check(state);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems) << "\n" << out;
    EXPECT_EQ(state.leftoverTemporaries, 0u) << "a failed write left its temporary file behind";
    for (const auto& [name, content] : Contents(data))
        if (before.count(name) && name != "puckmerge.log" && name != "analytics.db") {
            EXPECT_FALSE(content.empty()) << name << " was emptied by a failed write";
        }
}

}  // namespace

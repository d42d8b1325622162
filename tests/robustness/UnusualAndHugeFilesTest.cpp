// Special files, huge files and tight limits, met by the real game: a FIFO where a file is
// expected no longer freezes it (with the data folder's lock held), a 12 GiB sparse stored
// file is set aside instead of aborting the game with std::bad_alloc, and the bot plays on
// when its planning threads cannot start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "UnusualFiles.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* CONFIG_CACHE = "GameConfig_5f3c9a1e7b2d4c68a0e9f1b3d7c5a2e4_1.0.0";
constexpr int TIMED_OUT = 124;  // timeout(1)'s status: the game froze

// The assets as a tree of folders whose files are links to the real ones, so one file can be
// swapped for a FIFO without copying the rest.
void MirrorAssets(const fs::path& into) {
    const fs::path from = PUCKMERGE_ASSETS_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path to = into / fs::relative(entry.path(), from);
        if (entry.is_directory()) fs::create_directories(to);
        else fs::create_symlink(entry.path(), to);
    }
}

ProgramResult RunGame(const std::string& environment, const std::string& data, const std::string& extra = "") {
    return RunProgram(environment + " timeout 60 " + PUCKMERGE_BINARY + " sim --seconds 2 --data-dir " + data + " " + extra);
}

TEST(UnusualAndHugeFiles, AFifoWhereAFileIsExpectedIsRefusedWithOneLine) {
    struct Case {
        const char* file;
        bool inAssets;
        int status;  // what the game ends with once it refused the FIFO
        const char* keptAs = "";  // a suffix when the game moves it aside to save in its place
    } cases[] = {
        {"attribution.json", false, 0},
        {"ad_network.json", false, 0},
        {"prefs.json", false, 0, ".unreadable"},
        {"VelmoraSettings.json", false, 0},
        {"kit_advertising_id", false, 0},
        {CONFIG_CACHE, false, 0},
        {"ad_impression_log.json", false, 0},
        {"scenes/Loader.json", true, 1},
        {"scenes/Game.json", true, 1},
        {"layouts/layout_01.json", true, 1},
        {"build_settings.json", true, 0},
        {"kit/GameConfig_5f3c9a1e7b2d4c68a0e9f1b3d7c5a2e4_1.0.0", true, 0},
        {"ui/panel.png", true, 0},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string data = dir.File("data"), assets = dir.File("assets");
        fs::create_directories(data);
        std::string environment;
        if (c.inAssets) {
            MirrorAssets(assets);
            fs::remove(assets + "/" + c.file);
            environment = "PUCKMERGE_ASSETS=" + assets;
        }
        const std::string fifo = (c.inAssets ? assets : data) + "/" + c.file;
        ASSERT_TRUE(UnusualFiles::Fifo(fifo)) << fifo;
        const ProgramResult r = RunGame(environment, data, "--screenshot " + dir.File("shot.png"));
        EXPECT_NE(r.status, TIMED_OUT) << c.file << " froze the game";
        EXPECT_EQ(r.status, c.status) << c.file << "\n" << r.output;
        EXPECT_NE(r.output.find(fifo + " is a FIFO, not a regular file"), std::string::npos) << c.file << "\n" << r.output;
        EXPECT_EQ(UnusualFiles::Kind(fifo + c.keptAs), "fifo") << c.file << " is never replaced or written into";
    }
}

TEST(UnusualAndHugeFiles, AFifoAsTheCertificateFileFailsTheRequestNotTheGame) {
    TempFolder dir;
    const std::string fifo = dir.File("ca.pem");
    ASSERT_TRUE(UnusualFiles::Fifo(fifo));
    for (const char* variable : {"PUCKMERGE_CA_FILE", "SSL_CERT_FILE"}) {
        const ProgramResult r = RunGame(std::string(variable) + "=" + fifo + " PUCKMERGE_CONFIG_HOST=https://127.0.0.1:9",
                                        dir.File(std::string("data-") + variable));
        EXPECT_EQ(r.status, 0) << variable << "\n" << r.output;
        EXPECT_NE(r.output.find("the certificate file cannot be used: " + fifo + " is a FIFO"), std::string::npos)
            << variable << "\n" << r.output;
    }
}

TEST(UnusualAndHugeFiles, AHugeStoredFileIsSetAsideAndTheGamePlaysOn) {
    TempFolder dir;
    struct Case {
        const char* file;
        const char* aside;
        bool rewritten;  // a new file is written in its place during the short run
    } cases[] = {
        {"prefs.json", ".invalid", true},
        {"VelmoraSettings.json", ".unreadable", true},
        {"kit_advertising_id", ".unreadable", true},
        {CONFIG_CACHE, ".unreadable", false},
        {"ad_impression_log.json", ".unreadable", false},
    };
    for (const Case& c : cases) ASSERT_TRUE(UnusualFiles::Sparse(dir.File(c.file), UnusualFiles::TWELVE_GIB));
    const ProgramResult r = RunGame("", dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    for (const Case& c : cases) {
        EXPECT_NE(r.output.find(dir.File(c.file) + " is 12884901888 bytes"), std::string::npos) << c.file << "\n" << r.output;
        std::error_code ec;
        EXPECT_EQ(fs::file_size(dir.File(c.file) + c.aside, ec), uintmax_t{12} << 30) << c.file << " kept aside whole";
        if (c.rewritten) {
            EXPECT_LT(fs::file_size(dir.File(c.file), ec), 4096u) << c.file;
        }
    }
}

TEST(UnusualAndHugeFiles, TheBotPlaysWhenItsThreadsCannotStart) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no memory limit applies";
#endif
    // Sixteen threads asked for under limits the game itself fits in: the bot used to hang on a
    // destroyed condition variable, or start threads whose stacks left the game no room and
    // abort. (Threads that cannot start at all: ShotWorkersTest.)
    for (const int kib : {90000, 120000, 160000}) {
        TempFolder dir;
        const ProgramResult r = RunProgram("ulimit -v " + std::to_string(kib) + "; exec timeout 120 " + PUCKMERGE_BINARY +
                                           " sim --bot --bot-threads 16 --levels 1 --data-dir " + dir.path());
        EXPECT_EQ(r.status, 0) << kib << " KiB\n" << r.output;
        EXPECT_NE(r.output.find("PlaytestBot: level won (1 of 1)"), std::string::npos) << kib << " KiB\n" << r.output;
    }
}

}  // namespace

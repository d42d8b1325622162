// Output paths named on the command line: the atomic writer used to rename a new file over a
// device, a FIFO or a link and exit 0. A link is now followed, a device or FIFO written in
// place, and anything else refused before the run with one line and status 2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "RunProgram.h"
#include "UnusualFiles.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

TEST(OutputPaths, WhatCannotTakeAnOutputIsRefusedBeforeTheRunAndLeftAsItIs) {
    TempFolder dir;
    const std::string dangling = dir.File("dangling"), folder = dir.File("folder"), socket = dir.File("socket");
    ASSERT_EQ(::symlink("nowhere", dangling.c_str()), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_GE(UnusualFiles::Socket(socket), 0);
    const std::string sim = "sim --seconds 0.5 --data-dir " + dir.File("data");
    struct Case {
        std::string command;
        std::string path;
        const char* kind;
    } cases[] = {
        {sim + " --dump ", dangling, "link"},
        {sim + " --screenshot ", folder, "dir"},
        {sim + " --trace ", socket, "socket"},
        {"icon --size 16 --out ", dangling, "link"},
        {"playtest --seeds 1 --levels 1-1 --report ", folder, "dir"},
        {"playtest --seeds 1 --levels 1-1 --report ", dir.File("missing/report.html"), "missing"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = RunPuckmerge(c.command + c.path);
        EXPECT_EQ(r.status, 2) << c.command << c.path << "\n" << r.output;
        EXPECT_NE(r.output.find("cannot write " + c.path + ":"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("PublisherKit"), std::string::npos) << "refused before the game started: " << r.output;
        EXPECT_EQ(UnusualFiles::Kind(c.path), c.kind) << c.command << c.path;
    }
}

TEST(OutputPaths, ALinkIsFollowedAndAFifoOrDeviceWrittenInPlace) {
    TempFolder dir;
    const std::string target = dir.File("field.json"), link = dir.File("link.json"), fifo = dir.File("fifo"),
                      device = dir.File("null");
    ASSERT_EQ(Engine::WriteFileAtomically(target, "old"), "");
    ASSERT_EQ(::symlink("field.json", link.c_str()), 0);
    ASSERT_TRUE(UnusualFiles::Fifo(fifo));
    const std::string sim = "sim --seconds 0.5 --data-dir " + dir.File("data");

    ProgramResult r = RunPuckmerge(sim + " --dump " + link);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(UnusualFiles::Kind(link), "link");
    EXPECT_EQ(Engine::ReadWholeFile(target).value_or("").rfind("{", 0), 0u) << "the dump went to the link's target";

    std::string received;
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);  // waits for the game to open it
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
        ::close(fd);
    });
    r = RunPuckmerge(sim + " --trace " + fifo);
    reader.join();
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(received.find("\"kind\":\"scene\""), std::string::npos) << "the trace streamed into the FIFO";
    EXPECT_EQ(UnusualFiles::Kind(fifo), "fifo");

    if (UnusualFiles::CharDevice(device)) {
        r = RunPuckmerge(sim + " --dump " + device);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(UnusualFiles::Kind(device), "char") << "as root, --dump /dev/null replaced the machine's null device";
    }
}

TEST(OutputPaths, PlaytestFailsWhenItsGamesFail) {
    // Every child refuses to start under a game identifier that would name a file outside.
    const ProgramResult r = RunProgram("PUCKMERGE_GAME_ID=x/../../ESCAPED " + std::string(PUCKMERGE_BINARY) +
                                       " playtest --seeds 1 --levels 1-1 --json");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("\"failed\": 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\"crashed\": 0"), std::string::npos) << "an exit status is no crash: " << r.output;
    EXPECT_NE(r.output.find("1 of 1 games failed or crashed"), std::string::npos) << r.output;
}

// A data folder that cannot be made gave seven lines, one per file it would have held.
TEST(OutputPaths, ADataFolderThatCannotBeMadeIsSaidInOneLine) {
    TempFolder dir;
    ASSERT_EQ(Engine::WriteFileAtomically(dir.File("afile"), ""), "");
    const ProgramResult r = RunPuckmerge("sim --seconds 0.5 --data-dir " + dir.File("afile/data"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("Cannot create data folder " + dir.File("afile/data")), std::string::npos) << r.output;
}

}  // namespace

// Outputs named on the command line: a link is followed (never replaced), a device or a FIFO
// is written in place, anything else that is not a regular file is refused, and errors name
// the path as given, not the temporary beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "UnusualFiles.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/OutputFile.h"

using namespace Engine;

namespace {

TEST(OutputFile, ALinkIsFollowedAndADeviceOrFifoWrittenInPlace) {
    TempFolder dir;
    const std::string target = dir.File("target.json"), link = dir.File("link.json"), fifo = dir.File("fifo"),
                      device = dir.File("null"), fresh = dir.File("fresh.json");
    ASSERT_EQ(WriteFileAtomically(target, "old"), "");
    ASSERT_EQ(::symlink("target.json", link.c_str()), 0);
    ASSERT_TRUE(UnusualFiles::Fifo(fifo));

    EXPECT_EQ(WriteOutputFile(link, "through the link"), "");
    EXPECT_EQ(UnusualFiles::Kind(link), "link") << "the link itself is not replaced";
    EXPECT_EQ(ReadWholeFile(target).value_or(""), "through the link");

    std::string received;
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[64];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
        ::close(fd);
    });
    // Written once the reader has the FIFO open; before that the writer is refused, not held.
    std::string error;
    for (int i = 0; i < 500 && (error = WriteOutputFile(fifo, "into the pipe")) != ""; ++i) ::usleep(2000);
    reader.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(received, "into the pipe");
    EXPECT_EQ(UnusualFiles::Kind(fifo), "fifo");

    if (UnusualFiles::CharDevice(device)) {
        EXPECT_EQ(WriteOutputFile(device, "gone"), "");
        EXPECT_EQ(UnusualFiles::Kind(device), "char") << "a device is never renamed over";
    }
    EXPECT_EQ(WriteOutputFile(fresh, "new"), "");
    EXPECT_EQ(ReadWholeFile(fresh).value_or(""), "new");
}

TEST(OutputFile, WhatCannotTakeAnOutputIsRefusedByItsGivenName) {
    TempFolder dir;
    const std::string folder = dir.File("folder"), dangling = dir.File("dangling.json"), fifo = dir.File("fifo"),
                      socket = dir.File("socket"), missingFolder = dir.File("missing/out.json");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::symlink("nowhere.json", dangling.c_str()), 0);
    ASSERT_TRUE(UnusualFiles::Fifo(fifo));
    ASSERT_GE(UnusualFiles::Socket(socket), 0);
    struct Case {
        std::string path;
        bool checkedFirst;  // refused before a run starts, not only when written
        const char* reason;
        const char* kind;   // what is left at the path
    } cases[] = {
        {folder, true, "a directory", "dir"},
        {dangling, true, "link to nothing", "link"},
        {socket, true, "a socket", "socket"},
        {fifo, false, "no process reads it", "fifo"},  // and it does not wait for one
        {missingFolder, false, "No such file or directory", "missing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckOutputPath(c.path).empty(), !c.checkedFirst) << c.path;
        const std::string error = WriteOutputFile(c.path, "content");
        EXPECT_NE(error.find("cannot write " + c.path + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find(".tmp"), std::string::npos) << "the temporary is not the user's: " << error;
        EXPECT_EQ(UnusualFiles::Kind(c.path), c.kind) << c.path;
    }
    std::string error;
    EXPECT_EQ(OpenOutputStream(fifo, error), nullptr);
    EXPECT_NE(error.find("no process reads it"), std::string::npos) << error;
}

}  // namespace

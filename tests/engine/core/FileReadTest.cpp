// The one reader: what is not a regular file is refused with its kind and without waiting
// (a FIFO with no writer would block a plain open for ever), and a file past its bound is
// refused before anything is allocated for it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "UnusualFiles.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"

using namespace Engine;

namespace {

TEST(FileRead, RefusesWhatIsNotARegularFileWithoutWaiting) {
    TempFolder dir;
    const std::string fifo = dir.File("fifo"), device = dir.File("null"), folder = dir.File("folder"),
                      socket = dir.File("socket"), linkToFifo = dir.File("link");
    ASSERT_TRUE(UnusualFiles::Fifo(fifo));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_GE(UnusualFiles::Socket(socket), 0);
    ASSERT_EQ(::symlink(fifo.c_str(), linkToFifo.c_str()), 0);
    const bool devices = UnusualFiles::CharDevice(device);
    struct Case {
        std::string path;
        const char* kind;
    } cases[] = {
        {fifo, "a FIFO"}, {folder, "a directory"}, {socket, "not a regular file"}, {linkToFifo, "a FIFO"},
        {device, "a character device"},
    };
    for (const Case& c : cases) {
        if (c.path == device && !devices) continue;  // no right to make device nodes here
        const FileRead read = ReadRegularFile(c.path);
        EXPECT_EQ(read.state, FileState::NotRegular) << c.path;
        EXPECT_NE(read.error.find(c.path), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.kind), std::string::npos) << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << "one line";
        EXPECT_FALSE(ReadWholeFile(c.path).has_value());
    }
    EXPECT_EQ(ReadRegularFile(dir.File("absent")).state, FileState::Missing);
    EXPECT_EQ(ReadRegularFile(dir.File("absent")).error, "");
}

TEST(FileRead, AFilePastItsBoundIsRefusedUnread) {
    TempFolder dir;
    const std::string huge = dir.File("huge"), exact = dir.File("exact");
    ASSERT_TRUE(UnusualFiles::Sparse(huge, UnusualFiles::TWELVE_GIB));
    const FileRead read = ReadRegularFile(huge);  // would be std::bad_alloc read whole
    EXPECT_EQ(read.state, FileState::TooLarge);
    EXPECT_TRUE(read.exists());
    EXPECT_TRUE(read.text.empty());
    EXPECT_NE(read.error.find("12884901888 bytes"), std::string::npos) << read.error;

    ASSERT_EQ(WriteFileAtomically(exact, "12345678"), "");
    EXPECT_EQ(ReadRegularFile(exact, 8).text, "12345678") << "the bound itself is allowed";
    EXPECT_EQ(ReadRegularFile(exact, 7).state, FileState::TooLarge);
}

// Files whose size the kernel does not tell (procfs says 0) are bounded while they are read.
TEST(FileRead, TheBoundHoldsForAFileThatClaimsNoSize) {
    const FileRead read = ReadRegularFile("/proc/self/maps", 16);
    EXPECT_EQ(read.state, FileState::TooLarge) << read.error;
    EXPECT_TRUE(read.text.empty());
}

}  // namespace

// A writer killed between creating its temporary and renaming it leaves "<file>.tmp<pid>"
// behind; the next successful write of that file removes such leftovers, and only those.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

using Engine::FileExists;
using Engine::ReadWholeFile;
using Engine::WriteFileAtomically;

// The pid of a process that has ended and been reaped.
pid_t EndedPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(AtomicFile, SuccessfulWriteRemovesTheTemporariesOfEndedWritersOnly) {
    TempFolder dir;
    const std::string target = dir.File("prefs.json");
    const std::string dead = std::to_string(EndedPid());
    ASSERT_TRUE(WriteFileAtomically(target, "{\"old\":1}").empty());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"prefs.json.tmp" + dead, true},                          // killed mid-write
        {"prefs.json.tmp" + std::to_string(::getppid()), false},  // a writer still running
        {"other.json.tmp" + dead, false},                         // another file's
        {"prefs.json.tmp", false},
        {"prefs.json.tmp" + dead + "x", false},
        {"prefs.json.tmp-" + dead, false},
        {"prefs.json.bak", false},
    };
    for (const Case& c : cases) WriteRaw(dir.File(c.name), "{\"ol");
    ASSERT_TRUE(WriteFileAtomically(target, "{\"new\":2}").empty());
    EXPECT_EQ(ReadWholeFile(target).value_or(""), "{\"new\":2}");
    for (const Case& c : cases) EXPECT_EQ(FileExists(dir.File(c.name)), !c.removed) << c.name;
}

}  // namespace

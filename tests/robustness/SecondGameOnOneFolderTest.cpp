// Two games on one data folder would overwrite each other's files: the second one says that
// the folder is in use and exits, leaving every file of the first as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "RunProgram.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"

namespace {

std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename()] = Engine::ReadWholeFile(entry.path()).value_or("");
    return files;
}

TEST(SecondGameOnOneFolder, SaysTheFolderIsInUseAndExitsWithoutWriting) {
    TempFolder folder;
    ASSERT_EQ(RunPuckmerge("sim --data-dir " + folder.path() + " --seconds 2").status, 0);
    const auto before = Contents(folder.path());

    // The first game, as far as the lock goes: a process holding it until told to end.
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        Engine::Context game;
        Engine::DataFolder::Use(folder.path());
        char ready = Engine::DataFolder::Lock() ? 'y' : 'n';
        (void)!::write(fromChild[1], &ready, 1);
        (void)!::read(toChild[0], &ready, 1);
        ::_exit(0);
    }
    char ready = 0;
    ASSERT_EQ(::read(fromChild[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'y');

    const ProgramResult second = RunPuckmerge("sim --data-dir " + folder.path() + " --bot --seconds 30");
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.output.find("The data folder " + folder.path() + " is in use by another running game; exiting"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(Contents(folder.path()), before) << "nothing of the first game's was written";

    (void)!::write(toChild[1], "x", 1);
    int status = 0;
    ::waitpid(first, &status, 0);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
    EXPECT_EQ(RunPuckmerge("sim --data-dir " + folder.path() + " --seconds 2").status, 0)
        << "the lock ends with the process that held it";
}

}  // namespace

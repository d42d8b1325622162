// Files in the data folder are opened without following links, only as regular files, and
// created private to the user: a link planted there must not redirect a write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"
#include "engine/core/Context.h"
#include "UnreadableFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/StoredFile.h"

using namespace Engine;

namespace {

// Permission bits of the path itself: lstat does not follow a link, and the mask drops the file
// type. A path that cannot be looked up gives 0, which no check here expects.
mode_t ModeOf(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(StoredFile, ReadTellsMissingFromRefusedFromUnreadable) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    const std::string file = dir.File("kept.json"), link = dir.File("link.json"), folder = dir.File("folder.json"),
                      fifo = dir.File("fifo.json");
    ASSERT_EQ(WriteFileAtomically(file, "{}"), "");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // Opening a fifo to read normally waits for a writer, so a plain blocking open would hang the
    // test at this case.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        StoredFileState state;
        const char* reason;
    } cases[] = {
        {file, StoredFileState::Read, ""},
        {dir.File("absent.json"), StoredFileState::Missing, ""},
        {link, StoredFileState::NotRegular, "is a symbolic link"},
        {folder, StoredFileState::NotRegular, "is a directory"},
        {fifo, StoredFileState::NotRegular, "is not a regular file"},  // and does not block
    };
    for (const Case& c : cases) {
        const StoredFileRead read = ReadStoredFile(c.path);
        EXPECT_EQ(read.state, c.state) << c.path;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.path << ": " << read.error;
        // Links, folders and fifos count as existing: something is at the path, though its text is
        // refused.
        EXPECT_EQ(read.exists(), c.state != StoredFileState::Missing);
    }
    EXPECT_EQ(ReadStoredFile(file).text, "{}");
    // Comes after the text check, which needs the file still readable. Permissions do not hold
    // back every user, root for one, and then this state cannot be tested.
    UnreadableFile unreadable(file);
    if (!unreadable.ok()) GTEST_SKIP() << "cannot make a file unreadable here";
    const StoredFileRead read = ReadStoredFile(file);
    EXPECT_EQ(read.state, StoredFileState::Unreadable);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
}

TEST(StoredFile, WritesAndAppendsNeverGoThroughALink) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    const std::string target = dir.File("target.txt");
    ASSERT_EQ(WriteFileAtomically(target, "target\n"), "");
    const std::string appended = dir.File("kit_events.jsonl"), replaced = dir.File("prefs.json");
    ASSERT_EQ(::symlink(target.c_str(), appended.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), replaced.c_str()), 0);
    // A link planted where a writer's temporary goes is removed, not written through.
    ASSERT_EQ(::symlink(target.c_str(), (replaced + ".tmp" + std::to_string(::getpid())).c_str()), 0);

    // The two writers treat a link differently: an append refuses it, while an atomic write puts
    // its finished temporary in place of the name, which replaces the link and leaves the target
    // alone.
    EXPECT_NE(AppendToFile(appended, "{\"line\":1}\n").find("is a symbolic link"), std::string::npos);
    EXPECT_EQ(WriteFileAtomically(replaced, "{}"), "") << "the link itself is replaced";
    EXPECT_EQ(ReadWholeFile(target).value_or(""), "target\n") << "the target is untouched";
    // ReadStoredFile refuses links, so getting the text also shows that a regular file now stands
    // at this name.
    EXPECT_EQ(ReadStoredFile(replaced).text, "{}");
}

TEST(StoredFile, NewFilesArePrivateToTheUser) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    const std::string written = dir.File("VelmoraSettings.json"), appended = dir.File("kit_events.jsonl");
    ASSERT_EQ(WriteFileAtomically(written, "{}"), "");
    ASSERT_EQ(AppendToFile(appended, "{}\n"), "");
    // The owner may read and write, nobody else; a file made with 0666 under a umask of 022 would
    // show 0644 and fail.
    EXPECT_EQ(ModeOf(written), 0600u);
    EXPECT_EQ(ModeOf(appended), 0600u);
}

TEST(StoredFile, TheLogFileIsNotOpenedThroughALink) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    const std::string target = dir.File("elsewhere.log");
    // The target does not exist, so the link dangles: opening the log through it to write would
    // create the target, which the check below would find.
    ASSERT_EQ(::symlink(target.c_str(), dir.File(Log::FILE_NAME).c_str()), 0);
    std::vector<std::string> warnings;
    // Connected before the folder is set, so that no message from then on is missed. Messages of
    // every level are collected, so the refusal must also come ahead of the line logged below.
    Engine::Connection listening = Log::MessageReceived().Connect([&](const std::string& m, const std::string&, LogLevel) { warnings.push_back(m); });
    Log::SetEchoToStderr(false);
    Log::SetFolder(dir.path());
    Log::Info("a line");
    Log::SetFolder("");
    listening.Disconnect();
    EXPECT_FALSE(FileExists(target));
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("is a symbolic link"), std::string::npos) << warnings[0];
}

}  // namespace

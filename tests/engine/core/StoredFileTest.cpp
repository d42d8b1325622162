// Files in the data folder are opened only as regular files, never written through a link,
// and created private to the user: a link planted there must not redirect a write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "UnusualFiles.h"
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
    TempFolder dir, outside;
    const std::string file = dir.File("kept.json"), link = dir.File("link.json"), folder = dir.File("folder.json"),
                      fifo = dir.File("fifo.json"), huge = dir.File("huge.json");
    ASSERT_EQ(WriteFileAtomically(file, "{}"), "");
    ASSERT_EQ(WriteFileAtomically(outside.File("secret.json"), "{\"secret\":1}"), "");
    ASSERT_EQ(::symlink(outside.File("secret.json").c_str(), link.c_str()), 0);
    ASSERT_TRUE(UnusualFiles::Sparse(huge, UnusualFiles::TWELVE_GIB));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        StoredFileState state;
        const char* reason;
    } cases[] = {
        {file, StoredFileState::Read, ""},
        {dir.File("absent.json"), StoredFileState::Missing, ""},
        {link, StoredFileState::Missing, ""},  // not followed out of the folder: moved aside
        {folder, StoredFileState::NotRegular, "is a directory"},
        {fifo, StoredFileState::NotRegular, "is a FIFO"},  // and does not block
        {huge, StoredFileState::TooLarge, "more than the 4096"},
    };
    for (const Case& c : cases) {
        const StoredFileRead read = ReadStoredFile(c.path, 4096);
        EXPECT_EQ(read.state, c.state) << c.path;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.path << ": " << read.error;
        EXPECT_EQ(read.exists(), c.state != StoredFileState::Missing);
    }
    EXPECT_EQ(ReadStoredFile(file).text, "{}");
    EXPECT_EQ(ReadWholeFile(outside.File("secret.json")).value_or(""), "{\"secret\":1}");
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

    // The link gives way to a regular copy of what it led to, which the append extends.
    EXPECT_EQ(AppendToFile(appended, "{\"line\":1}\n"), "");
    EXPECT_EQ(UnusualFiles::Kind(appended), "file");
    EXPECT_EQ(ReadWholeFile(appended).value_or(""), "target\n{\"line\":1}\n");
    EXPECT_EQ(WriteFileAtomically(replaced, "{}"), "") << "the link itself is replaced";
    EXPECT_EQ(ReadWholeFile(target).value_or(""), "target\n") << "the target is untouched";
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
    ASSERT_EQ(::symlink(target.c_str(), dir.File(Log::FILE_NAME).c_str()), 0);
    std::vector<std::string> warnings;
    Engine::Connection listening = Log::MessageReceived().Connect([&](const std::string& m, const std::string&, LogLevel) { warnings.push_back(m); });
    Log::SetEchoToStderr(false);
    Log::SetFolder(dir.path());
    Log::Info("a line");
    Log::SetFolder("");
    listening.Disconnect();
    EXPECT_FALSE(FileExists(target));
    EXPECT_EQ(UnusualFiles::Kind(dir.File(Log::FILE_NAME)), "file");
    EXPECT_EQ(UnusualFiles::Kind(dir.File(Log::FILE_NAME) + SET_ASIDE_LINK_SUFFIX), "link");
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings[0].find("not following it"), std::string::npos) << warnings[0];
}

// One rule for every stored file that is a link: what it leads to in the same folder is kept
// as a regular file of its own (an identity survives); anything else is not followed, the link
// is kept aside and the file begins anew. Nothing is ever written through the link.
TEST(StoredFile, ALinkInPlaceOfAStoredFileIsSettledOneWay) {
    Engine::Context game;
    TempFolder dir, outside;
    ASSERT_EQ(WriteFileAtomically(dir.File("identity.json"), "{\"id\":\"mine\"}"), "");
    ASSERT_EQ(WriteFileAtomically(outside.File("secret.json"), "{\"secret\":1}"), "");
    ASSERT_TRUE(UnusualFiles::Fifo(dir.File("pipe")));
    ASSERT_TRUE(UnusualFiles::Sparse(dir.File("huge.json"), UnusualFiles::TWELVE_GIB));
    struct Case {
        const char* name;
        std::string target;
        StoredFileState state;
        const char* text;
        bool keptAside;
    } cases[] = {
        {"inside.json", "identity.json", StoredFileState::Read, "{\"id\":\"mine\"}", false},
        {"absolute.json", dir.File("identity.json"), StoredFileState::Read, "{\"id\":\"mine\"}", false},
        {"outside.json", outside.File("secret.json"), StoredFileState::Missing, "", true},
        {"dotdot.json", "../" + outside.path().substr(outside.path().rfind('/') + 1) + "/secret.json",
         StoredFileState::Missing, "", true},
        {"dangling.json", "nowhere.json", StoredFileState::Missing, "", true},
        {"pipe.json", "pipe", StoredFileState::Missing, "", true},
        {"huge-link.json", "huge.json", StoredFileState::Missing, "", true},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        ASSERT_EQ(::symlink(c.target.c_str(), path.c_str()), 0) << c.name;
        const StoredFileRead read = ReadStoredFile(path, 4096);
        EXPECT_EQ(read.state, c.state) << c.name << ": " << read.error;
        EXPECT_EQ(read.text, c.text) << c.name;
        EXPECT_EQ(UnusualFiles::Kind(path), c.keptAside ? "missing" : "file") << c.name;
        EXPECT_EQ(UnusualFiles::Kind(path + SET_ASIDE_LINK_SUFFIX), c.keptAside ? "link" : "missing") << c.name;
        ASSERT_EQ(WriteFileAtomically(path, "{\"new\":1}"), "");
        EXPECT_EQ(ReadStoredFile(path).text, "{\"new\":1}") << "the next start reads what was saved";
    }
    EXPECT_EQ(ReadWholeFile(dir.File("identity.json")).value_or(""), "{\"id\":\"mine\"}");
    EXPECT_EQ(ReadWholeFile(outside.File("secret.json")).value_or(""), "{\"secret\":1}");
    EXPECT_EQ(UnusualFiles::Kind(dir.File("pipe")), "fifo");
}

}  // namespace

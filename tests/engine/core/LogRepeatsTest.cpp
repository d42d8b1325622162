/*
 * Checks that a line logged over and over is written twice, then only at running counts and once
 * more as a total. One test goes through Log and reads the file it left; the other calls
 * LogRepeats directly, where Admit returns the text to write, or nothing while a repeat is held
 * back, and Close returns the totals.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "engine/core/Context.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/LogRepeats.h"

using namespace Engine;

namespace {

// Counts matches that do not overlap. The piece must not be empty, or the search would never move
// forward.
int Occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

// A save failing at every scene load, between the lines of the game going on.
TEST(LogRepeats, AFailureAtEverySaveIsWrittenTwiceThenCounted) {
    Engine::Context game;  // whose data folder and preferences these are
    TempFolder dir;
    Log::SetEchoToStderr(false);
    Log::SetFolder(dir.path());
    const std::string failure = "Cannot save preferences: cannot write prefs.json.tmp1: No space left on device";
    for (int level = 1; level <= 1003; ++level) {
        Log::Error(failure);
        Log::Info("level " + std::to_string(level));
    }
    // Must come before the read, as the total of 1003 is written when the log closes.
    Log::SetFolder("");
    const std::string log = ReadWholeFile(dir.File(Log::FILE_NAME)).value_or("");
    EXPECT_EQ(Occurrences(log, "[error] " + failure + "\n"), 2);
    for (const char* count : {" (10 times so far)", " (100 times so far)", " (1000 times so far)", " (1003 times in all)"})
        EXPECT_EQ(Occurrences(log, "[error] " + failure + count + "\n"), 1) << count;
    // Two plain lines, three running counts and one total make 6.
    EXPECT_EQ(Occurrences(log, "[error] " + failure), 6) << "and nothing else of it";
    EXPECT_EQ(Occurrences(log, "[info] level "), 1003) << "lines that differ are all written";
}

TEST(LogRepeats, EachDistinctLineIsCountedOnItsOwn) {
    LogRepeats repeats;
    EXPECT_EQ(repeats.Admit("[warning] a\n"), "[warning] a\n");
    EXPECT_EQ(repeats.Admit("[error] a\n"), "[error] a\n") << "another level is another line";
    EXPECT_EQ(repeats.Admit("[warning] a\n"), "[warning] a\n");
    EXPECT_EQ(repeats.Admit("[warning] a\n"), "");
    EXPECT_EQ(repeats.Close(), (std::vector<std::string>{"[warning] a (3 times in all)\n"}));
    EXPECT_EQ(repeats.Admit("[warning] a\n"), "[warning] a\n") << "a closed log starts counting anew";
}

}  // namespace

// A preference file with numbers outside what the store holds: the game starts, logs, and
// keeps the shown level across two starts (a save must not make the file unreadable).
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "DataFolderAudit.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

// Disabled until the fix in src/engine/core/Prefs.cpp: "1e400" ends the game in std::terminate
// at every start (the re-parse that names the error throws out_of_range, which is not caught);
// "1e39" loads as infinity, the next save writes null, and the start after that refuses both
// the file and its backup, so every preference is lost. Reproducers: fuzz/crashes-found/prefs/.
TEST(PrefsOutOfRangeNumbers, GameStartsTwiceAndKeepsTheShownLevel) {
    for (const char* number : {"1e400", "1e39", "-1e39"}) {
        SCOPED_TRACE(number);
        TempFolder data, work;
        ASSERT_EQ(Engine::WriteFileAtomically(data.File("prefs.json"), std::string(R"({"ints":{"Level":3,"Level_GUI":40},)") +
                                                                         R"("floats":{"puck2":)" + number + "}}"),
                  "");
        for (int start = 0; start < 2; ++start) {
            Robustness::ChildProcess game({PUCKMERGE_BINARY, "sim", "--seconds", "0.5", "--data-dir", data.path()},
                                          work.File("output.txt"));
            ASSERT_EQ(game.Wait(), 0) << "start " << start << ", signal " << game.signal() << "\n"
                                      << Engine::ReadWholeFile(work.File("output.txt")).value_or("");
        }
        Robustness::FolderState state;
        const auto problems = Robustness::DataFolderAudit(data.path()).Check(state);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        // A number no JSON reader can hold makes the file unreadable: it is set aside and the
        // game starts fresh. One that only overflows a float loses just that key.
        EXPECT_EQ(state.shownLevel, std::string(number) == "1e400" ? 1 : 40);
    }
}

}  // namespace

// A scripted run's trace is JSON lines whatever the script holds: tools read it line by line.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

// Disabled until the fix: a pointer step at x = 1e39 is accepted (it does not fit a float and
// becomes infinity; src/engine/input/ScriptedInput.cpp), and Trace::Number writes infinity as
// `inf`, which is not JSON (src/engine/core/Trace.cpp). Reproducer:
// fuzz/crashes-found/script/drag_to_infinity_traces_inf.json.
TEST(TraceStaysJson, DragBeyondFloatRangeIsRefusedOrTracedAsJson) {
    TempFolder data, work;
    ASSERT_EQ(Engine::WriteFileAtomically(work.File("script.json"),
                                          R"([{"t":2.0,"pointer":"down","x":0,"y":-7},)"
                                          R"({"t":2.2,"pointer":"move","x":1e39,"y":-1e39},)"
                                          R"({"t":2.3,"pointer":"up","x":1e39,"y":-1e39}])"),
              "");
    Robustness::ChildProcess game({PUCKMERGE_BINARY, "sim", "--script", work.File("script.json"), "--seconds", "4",
                                   "--data-dir", data.path(), "--trace", work.File("trace.jsonl")},
                                  work.File("output.txt"));
    const int status = game.Wait();
    const std::string output = Engine::ReadWholeFile(work.File("output.txt")).value_or("");
    ASSERT_TRUE(status == 0 || status == 2) << "exit " << status << ", signal " << game.signal() << "\n" << output;
    if (status == 2) {
        EXPECT_NE(output.find("step 1"), std::string::npos) << "the refusal must name the step\n" << output;
        return;
    }
    std::ifstream trace(work.File("trace.jsonl"));
    int line = 0, moves = 0;
    for (std::string text; std::getline(trace, text);) {
        ++line;
        moves += text.find("pointer_move") != std::string::npos;
        EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << "trace line " << line << ": " << text;
    }
    EXPECT_EQ(moves, 1) << "the played step must be traced";
}

}  // namespace

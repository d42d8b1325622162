#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunProgram.h"
#include "StoredInstallation.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

const char* SCRIPT = R"([
  {"t": 2.0, "pointer": "down", "x": 0, "y": -8},
  {"t": 2.3, "pointer": "move", "x": 0.5, "y": -10},
  {"t": 2.4, "pointer": "up", "x": 0.5, "y": -10},
  {"t": 4.0, "pointer": "down", "x": 0, "y": -8},
  {"t": 4.3, "pointer": "up", "x": -0.7, "y": -10.5},
  {"t": 5.0, "button": "settings"}
])";

}  // namespace

TEST(SimCommand, SameSeedAndScriptGiveByteIdenticalTraces) {
    TempFolder dir;
    std::ofstream(dir.File("script.json")) << SCRIPT;
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        std::string data = dir.File("data" + std::to_string(i));
        StoreInstallation(data);  // the same installation for both runs
        std::string trace = dir.File("trace" + std::to_string(i) + ".jsonl");
        ProgramResult r = RunPuckmerge("sim --data-dir " + data + " --seed 7 --script " + dir.File("script.json") +
                          " --seconds 8 --trace " + trace);
        ASSERT_EQ(r.status, 0) << r.output;
        auto text = Engine::ReadWholeFile(trace);
        ASSERT_TRUE(text);
        traces[i] = *text;
    }
    EXPECT_GT(traces[0].size(), 100u);
    EXPECT_NE(traces[0].find("\"kind\":\"input\",\"name\":\"pointer_down\""), std::string::npos);
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(SimCommand, BadArgumentsAndScriptsAreRefusedWithStatus2) {
    TempFolder dir;
    std::ofstream(dir.File("bad.json")) << R"([{"t": 1, "pointer": "sideways", "x": 0, "y": 0}, {"t": -1, "key": "x"}])";
    ProgramResult r = RunPuckmerge("sim --data-dir " + dir.path() + " --script " + dir.File("bad.json"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("step 0: \"pointer\" must be down, move or up"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("step 1: \"t\" must be"), std::string::npos) << r.output;
    // Names that press nothing would make a step that silently does nothing.
    std::ofstream(dir.File("names.json")) << R"([{"t": 1, "key": "Escape"}, {"t": 1, "key": "esc4pe"},
                                                {"t": 2, "button": "contnue"}, {"t": 3, "button": "continue"}])";
    r = RunPuckmerge("sim --data-dir " + dir.path() + " --script " + dir.File("names.json"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output.find("step 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("step 1: \"key\" names no key: \"esc4pe\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("step 2: \"button\" names no button: \"contnue\" (known: clear_field, continue,"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("step 3"), std::string::npos) << r.output;
    struct Command {
        const char* line;
        const char* message;
    };
    for (const Command c : {Command{"--seconds nan", "--seconds must be a number"},
                            Command{"--seed 1 stray", "unexpected argument 'stray'"},
                            Command{"--language klingon", "--language: 'klingon' names no language"},
                            Command{"sim --language xx_YY", "--language: 'xx_YY' names no language"},
                            Command{"playtest --seeds nan", "--seeds must be a whole number from 1 to 10000"},
                            Command{"playtest --seeds 1 --moves 2.5", "--moves must be a whole number"}}) {
        r = RunPuckmerge(c.line);
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.line << ": " << r.output;
    }
    r = RunPuckmerge("sim --seconds soon");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--seconds must be a number"), std::string::npos) << r.output;
    r = RunPuckmerge("sim --bogus");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("unknown option --bogus"), std::string::npos) << r.output;
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case c : {Case{"--seconds nan", "--seconds must be a number from 0 to 10000000, not \"nan\""},
                         Case{"--seconds inf", "--seconds must be a number from 0 to"},
                         Case{"--seconds -1", "--seconds must be a number from 0 to"},
                         Case{"--frame-time nan", "--frame-time must be a number from"},
                         Case{"--levels 0", "--levels must be a whole number from 1 to"},
                         Case{"--levels -3", "--levels must be a whole number from 1 to"},
                         Case{"--level 34", "--level must be a whole number from 1 to 33"},
                         Case{"--level 2.5", "--level must be a whole number from 1 to 33"},
                         Case{"--seed -1", "--seed must be a whole number >= 0"},
                         Case{"--data-dir ''", "--data-dir must not be empty"},
                         Case{"--trace ''", "--trace must not be empty"},
                         Case{"stray", "unexpected argument 'stray'"},
                         Case{"--bot --bot-candidates 0", "--bot-candidates must be from 1 to"},
                         Case{"--bot --bot-candidates 401", "--bot-candidates must be from 1 to"},
                         Case{"--bot --bot-candidates few", "--bot-candidates must be a whole number"},
                         Case{"--bot-candidates 8", "--bot-candidates needs --bot"}}) {
        r = RunPuckmerge(std::string("sim --data-dir ") + dir.path() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

TEST(SimCommand, ADumpThatCannotBeWrittenFailsWithAMessage) {
    TempFolder dir;
    const std::string target = dir.File("missing/field.json");
    ProgramResult r = RunPuckmerge("sim --data-dir " + dir.File("data") + " --seconds 0.5 --dump " + target);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("cannot write the dump " + target), std::string::npos) << r.output;
}

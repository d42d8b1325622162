/*
 * Runs the built program as a player or script would and judges it by exit status, printed text
 * and the files it writes. The tests cover repeatable traces, refused arguments and scripts, a
 * dump that cannot be written, and options reaching the bot. Runs that write data get folders
 * inside a temporary one, so they neither read nor change a player's own files. Status 2 stands
 * for a refused command line or script, 1 for a failed dump and 3 for a bot that gave up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunProgram.h"
#include "StoredInstallation.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

// Two drags and a button press. The last step is at 5 seconds, so a run of 8 seconds plays them
// all.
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
        // Each run has its own data folder, so the second cannot start from what the first one
        // saved.
        std::string data = dir.File("data" + std::to_string(i));
        StoreInstallation(data);  // the same installation for both runs
        std::string trace = dir.File("trace" + std::to_string(i) + ".jsonl");
        ProgramResult r = RunPuckmerge("sim --data-dir " + data + " --seed 7 --script " + dir.File("script.json") +
                          " --seconds 8 --trace " + trace);
        ASSERT_EQ(r.status, 0) << r.output;
        auto text = Engine::ReadWholeFile(trace);
        // Stops here when there is no trace to read, before the result is dereferenced.
        ASSERT_TRUE(text);
        traces[i] = *text;
    }
    // Two empty traces would also be equal, so this and the next check first show that the run was
    // recorded and that the script's input reached it.
    EXPECT_GT(traces[0].size(), 100u);
    EXPECT_NE(traces[0].find("\"kind\":\"input\",\"name\":\"pointer_down\""), std::string::npos);
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(SimCommand, BadArgumentsAndScriptsAreRefusedWithStatus2) {
    TempFolder dir;
    // Both steps are wrong, and both must be reported: checking goes on after the first mistake.
    // Steps count from 0.
    std::ofstream(dir.File("bad.json")) << R"([{"t": 1, "pointer": "sideways", "x": 0, "y": 0}, {"t": -1, "key": "x"}])";
    ProgramResult r = RunPuckmerge("sim --data-dir " + dir.path() + " --script " + dir.File("bad.json"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("step 0: \"pointer\" must be down, move or up"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("step 1: \"t\" must be"), std::string::npos) << r.output;
    // Names that press nothing would make a step that silently does nothing.
    std::ofstream(dir.File("names.json")) << R"([{"t": 1, "key": "Escape"}, {"t": 1, "key": "esc4pe"},
                                                {"t": 2, "button": "contnue"}, {"t": 3, "button": "continue"}])";
    // Steps 0 and 3 are valid and steps 1 and 2 are misspelled, so the output must name the middle
    // two and stay silent about the others.
    r = RunPuckmerge("sim --data-dir " + dir.path() + " --script " + dir.File("names.json"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output.find("step 0"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("step 1: \"key\" names no key: \"esc4pe\""), std::string::npos) << r.output;
    // The message also lists the known names. The match stops after the second, so the rest of the
    // list is free to change.
    EXPECT_NE(r.output.find("step 2: \"button\" names no button: \"contnue\" (known: clear_field, continue,"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("step 3"), std::string::npos) << r.output;
    struct Refusal {
        const char* line;
        const char* message;
    };
    // Uses EXPECT throughout, so one argument that is wrongly accepted does not hide the results
    // of those after it.
    const auto expectRefused = [](const std::string& line, const char* message) {
        const ProgramResult refused = RunPuckmerge(line);
        EXPECT_EQ(refused.status, 2) << line;
        EXPECT_NE(refused.output.find(message), std::string::npos) << line << ": " << refused.output;
    };
    // These lines pass through a shell, which turns '' into an empty argument and runs the
    // $(printf ...) parts. The forged language thus holds a real newline and escape character,
    // which must come back as \x0a and \x1b. The 300 zeros must come back cut short and ending in
    // "...".
    for (const Refusal c : {Refusal{"--seconds nan", "--seconds must be a number"},
                            Refusal{"--seed 1 stray", "unexpected argument 'stray'"},
                            Refusal{"--language klingon", "--language: 'klingon' names no language"},
                            Refusal{"sim --language xx_YY", "--language: 'xx_YY' names no language"},
                            // An empty argument matched an empty short option and printed the version.
                            Refusal{"--data-dir ''", "--data-dir must not be empty"},
                            Refusal{"--renderer ''", "unknown renderer ''"},
                            Refusal{"--screenshot ''", "--screenshot must not be empty"},
                            // Quoted and cut: a newline would forge a log line, an escape reach the terminal.
                            Refusal{"--language \"$(printf 'de\\n[error] forged\\033[31m')\"",
                                    "--language: 'de\\x0a[error] forged\\x1b[31m' names no language"},
                            Refusal{"sim --language $(printf '%0300d' 0)", "'0000000000000000000000000000000000000000...'"},
                            Refusal{"playtest --seeds nan", "--seeds must be a whole number from 1 to 10000"},
                            Refusal{"playtest --seeds 1 --moves 2.5", "--moves must be a whole number"},
                            Refusal{"playtest --seeds 1 --bot-clears few", "--bot-clears must be a whole number"}})
        expectRefused(c.line, c.message);
    // The `sim` command must refuse a bad number or an unknown option with the same status as the
    // bare program.
    r = RunPuckmerge("sim --seconds soon");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--seconds must be a number"), std::string::npos) << r.output;
    r = RunPuckmerge("sim --bogus");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("unknown option --bogus"), std::string::npos) << r.output;
    // Several values sit just past a limit: level 34 where 33 is the last, or 1001 clears where
    // 1000 is the most. A value can fail in two ways: 1001 is a whole number out of range, while
    // -1 is not accepted as a whole number at all, so their messages differ. The last case of each
    // bot option has a good value and is refused only because --bot is absent.
    for (const Refusal c : {Refusal{"--seconds nan", "--seconds must be a number from 0 to 10000000, not \"nan\""},
                         Refusal{"--seconds inf", "--seconds must be a number from 0 to"},
                         Refusal{"--seconds -1", "--seconds must be a number from 0 to"},
                         Refusal{"--frame-time nan", "--frame-time must be a number from"},
                         Refusal{"--levels 0", "--levels must be a whole number from 1 to"},
                         Refusal{"--levels -3", "--levels must be a whole number from 1 to"},
                         Refusal{"--level 34", "--level must be a whole number from 1 to 33"},
                         Refusal{"--level 2.5", "--level must be a whole number from 1 to 33"},
                         Refusal{"--seed -1", "--seed must be a whole number >= 0"},
                         Refusal{"--data-dir ''", "--data-dir must not be empty"},
                         Refusal{"--trace ''", "--trace must not be empty"},
                         Refusal{"stray", "unexpected argument 'stray'"},
                         Refusal{"--bot --bot-candidates 0", "--bot-candidates must be from 1 to"},
                         Refusal{"--bot --bot-candidates 401", "--bot-candidates must be from 1 to"},
                         Refusal{"--bot --bot-candidates few", "--bot-candidates must be a whole number"},
                         Refusal{"--bot-candidates 8", "--bot-candidates needs --bot"},
                         Refusal{"--bot --bot-clears 1001", "--bot-clears must be from 0 to 1000"},
                         Refusal{"--bot --bot-clears -1", "--bot-clears must be a whole number"},
                         Refusal{"--bot-clears 1", "--bot-clears needs --bot"}})
        expectRefused("sim --data-dir " + dir.path() + " " + c.line, c.message);
}

TEST(SimCommand, ADumpThatCannotBeWrittenFailsWithAMessage) {
    TempFolder dir;
    // The folder "missing" is never made, so the file has nowhere to go.
    const std::string target = dir.File("missing/field.json");
    ProgramResult r = RunPuckmerge("sim --data-dir " + dir.File("data") + " --seconds 0.5 --dump " + target);
    // Status 1, not the 2 of a refused command line, and the message must name the path that
    // failed.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("cannot write the dump " + target), std::string::npos) << r.output;
}

// What the command parses reaches the game it starts: the bot gives up the layout the command
// named, after the moves it allowed, thinking on the threads it gave.
TEST(SimCommand, TheGamePlaysByTheOptionsOfItsCommand) {
    struct Case {
        const char* options;
        const char* expected;
    };
    // --level picks the layout while the bot's own count still starts at level 1, hence "level 1
    // (layout 7)". The move limit comes back in the same line, and the last case looks for the
    // thread count instead.
    for (const Case c : {Case{"--level 7 --bot-moves 1", "PlaytestBot: gave up level 1 (layout 7): 1 moves without"},
                         Case{"--level 12 --bot-moves 2", "PlaytestBot: gave up level 1 (layout 12): 2 moves without"},
                         Case{"--bot-moves 1 --bot-threads 1", "of thinking on 1 threads"}}) {
        // A new folder for each case, so no progress carries over from the one before.
        TempFolder dir;
        const ProgramResult r = RunPuckmerge("sim --bot --seed 2 --data-dir " + dir.File("data") + " " + c.options);
        // Giving up has a status of its own, so a caller can tell it from success, a failure or a
        // refused command line.
        EXPECT_EQ(r.status, 3) << c.options << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.options << "\n" << r.output;
    }
}

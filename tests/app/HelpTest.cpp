// --help, --version and the man page describe every command and option the program has.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "RunProgram.h"
#include "app/Command.h"
#include "engine/core/AtomicFile.h"

namespace {

// "--name" options mentioned in a text.
std::set<std::string> OptionsIn(const std::string& text) {
    // Reads lower-case letters and hyphens after each "--", so "--seconds=5" gives "--seconds".
    // The set keeps one copy of an option named several times.
    std::set<std::string> out;
    auto nameChar = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < text.size() && nameChar(text[end])) ++end;
        // A bare "--" has no name, and a third dash means a drawn rule; neither counts as an
        // option.
        if (end > at + 2 && text[at + 2] != '-') out.insert(text.substr(at, end - at));
        // The loop searches from `at + 2`, so this resumes exactly at `end`. As `end` is at least
        // `at + 2`, the subtraction cannot wrap below the current match.
        at = end - 2;
    }
    return out;
}

// The man page's roff writes a hyphen in an option as "\-".
std::string ManPageText() {
    // An unreadable page becomes an empty string, which the caller has to refuse before searching
    // it.
    std::string page = Engine::ReadWholeFile(std::string(PUCKMERGE_ASSETS_DIR) + "/../packaging/puckmerge.6.in").value_or("");
    // Erases just the backslash, so "\-\-seed" ends as "--seed", the form OptionsIn returns. Each
    // pass removes one character, so the loop ends.
    for (size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
    return page;
}

}  // namespace

TEST(Help, EveryCommandHasHelpAndTheManPageCoversIt) {
    const std::string page = ManPageText();
    ASSERT_FALSE(page.empty());
    ProgramResult top = RunPuckmerge("--help");
    ASSERT_EQ(top.status, 0) << top.output;
    for (const auto& option : OptionsIn(top.output))
        EXPECT_NE(page.find(option), std::string::npos) << option << " of --help is not in the man page";

    // With an empty command table the loop below would pass without checking anything.
    ASSERT_FALSE(App::ProcessWideCommands().empty());
    for (const auto& [name, entry] : App::ProcessWideCommands()) {
        // The two spaces before and one after make this match a listed command, not the same
        // letters inside a longer word.
        EXPECT_NE(top.output.find("  " + name + " "), std::string::npos) << name << " is missing from --help";
        // The quote after the name is left open, so a heading may go on with the command's
        // arguments.
        EXPECT_NE(page.find(".SS \"puckmerge " + name), std::string::npos) << name << " has no section in the man page";
        for (const char* ask : {" --help", " -h"}) {
            const ProgramResult r = RunPuckmerge(name + ask);
            EXPECT_EQ(r.status, 0) << name << ask << ": " << r.output;
            // `rfind` with position 0 can match only at the start, so the usage line must come
            // before any other output.
            EXPECT_EQ(r.output.rfind("usage: puckmerge " + name, 0), 0u) << name << ask << ": " << r.output;
        }
        // Both ways of asking must print the same text to the last byte.
        EXPECT_EQ(RunPuckmerge("help " + name).output, RunPuckmerge(name + " --help").output);
        for (const auto& option : OptionsIn(entry.help))
            EXPECT_NE(page.find(option), std::string::npos) << name << " " << option << " is not in the man page";
    }
}

TEST(Help, VersionNamesTheProgramItsVersionAndItsAssets) {
    const ProgramResult r = RunPuckmerge("--version");
    EXPECT_EQ(r.status, 0);
    const std::string first = r.output.substr(0, r.output.find('\n'));
    ASSERT_EQ(first.rfind("puckmerge ", 0), 0u) << r.output;
    // Skips the 10 characters of "puckmerge ", checked just above, and leaves the bare number.
    const std::string version = first.substr(10);
    EXPECT_FALSE(version.empty());
    // Digits and dots only, with exactly two dots: a version such as 1.2.3, with no suffix.
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << r.output;
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << r.output;
    // The newline ties the match to the start of a line, and the slash requires an absolute path.
    EXPECT_NE(r.output.find("\nassets: /"), std::string::npos) << r.output;
    // Other options do not turn it into a game.
    EXPECT_EQ(RunPuckmerge("--seed 3 --version").output, r.output);
}

// The conventions of a command line: usage after a mistake goes to stderr, "--" ends the
// options, -V is --version, and --version fails when the game could not run.
TEST(Help, TheCommandLineFollowsTheConventions) {
    struct Case {
        const char* args;
        int status;
        const char* onStdout;  // "" when stdout must be empty
        const char* onStderr;
    };
    // An assets folder that does not exist, put before the command as an environment setting for
    // that run alone.
    const std::string noAssets = "PUCKMERGE_ASSETS=/nonexistent-puckmerge-assets ";
    const Case cases[] = {
        {"--no-such-option", 2, "", "usage: puckmerge"},
        {"-x", 2, "", "unknown option -x"},
        {"--help", 0, "usage: puckmerge", ""},
        {"-V", 0, "puckmerge ", ""},
        {"-- --help", 2, "", "unexpected argument '--help'"},
        {"-- --version", 2, "", "unexpected argument '--version'"},
        {"sim -- --seconds", 2, "", "--seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Without a display variable, a case that wrongly started the game would have no desktop
        // to open a window on.
        const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(PUCKMERGE_BINARY) + " " + c.args;
        const ProgramResult out = RunProgram("(" + run + " 2>/dev/null)");
        // The order of the redirections matters: stderr first takes over the captured stdout, and
        // only then is stdout thrown away. The other way round, both would be lost. Each case
        // therefore runs twice, once per stream.
        const ProgramResult err = RunProgram("(" + run + " 2>&1 >/dev/null)");
        EXPECT_EQ(out.status, c.status) << out.output << err.output;
        if (*c.onStdout) {
            EXPECT_NE(out.output.find(c.onStdout), std::string::npos) << out.output;
        } else {
            EXPECT_EQ(out.output, "");
        }
        // Unlike stdout, an empty expectation here leaves stderr unchecked.
        if (*c.onStderr) {
            EXPECT_NE(err.output.find(c.onStderr), std::string::npos) << err.output;
        }
    }
    const ProgramResult missing = RunProgram(noAssets + PUCKMERGE_BINARY + " --version");
    // Status 1 rather than 2: the command line is correct, but the game could not run.
    EXPECT_EQ(missing.status, 1) << missing.output;
    EXPECT_NE(missing.output.find("no assets in /nonexistent-puckmerge-assets"), std::string::npos) << missing.output;
    EXPECT_EQ(RunPuckmerge("-V").output, RunPuckmerge("--version").output);
}

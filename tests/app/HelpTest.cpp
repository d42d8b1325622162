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
    std::set<std::string> out;
    auto nameChar = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
    // Collects each option once, however often the text mentions it: "--seed 3 --version" gives
    // "--seed" and "--version".
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < text.size() && nameChar(text[end])) ++end;
        // A bare "--" has no name and is dropped. A hyphen counts as a name character, so a ruled
        // line such as "-----" is swallowed as one run and then refused for its third hyphen.
        if (end > at + 2 && text[at + 2] != '-') out.insert(text.substr(at, end - at));
        // The loop's own step adds 2, so the next search starts exactly at end.
        at = end - 2;
    }
    return out;
}

// The man page's roff writes a hyphen in an option as "\-".
std::string ManPageText() {
    // A page that cannot be read becomes empty text, which the test asserts against before it
    // searches.
    std::string page = Engine::ReadWholeFile(std::string(PUCKMERGE_ASSETS_DIR) + "/../packaging/puckmerge.6.in").value_or("");
    // Only the backslash goes, so "\-\-seed" becomes "--seed" and can be compared with the options
    // of the help text.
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

    ASSERT_FALSE(App::Commands().empty());
    for (const auto& [name, entry] : App::Commands()) {
        // The spaces on both sides keep a command's name from being found inside a longer word.
        EXPECT_NE(top.output.find("  " + name + " "), std::string::npos) << name << " is missing from --help";
        EXPECT_NE(page.find(".SS \"puckmerge " + name), std::string::npos) << name << " has no section in the man page";
        for (const char* ask : {" --help", " -h"}) {
            const ProgramResult r = RunPuckmerge(name + ask);
            EXPECT_EQ(r.status, 0) << name << ask << ": " << r.output;
            // rfind from position 0 can match only at the very start, so the usage line must come
            // before any other output.
            EXPECT_EQ(r.output.rfind("usage: puckmerge " + name, 0), 0u) << name << ask << ": " << r.output;
        }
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
    // Skips the ten characters of "puckmerge "; "puckmerge 1.2.3" leaves "1.2.3", which has only
    // digits and exactly two dots.
    const std::string version = first.substr(10);
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << r.output;
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << r.output;
    // The newline asks for a line of its own, and the slash for an absolute path.
    EXPECT_NE(r.output.find("\nassets: /"), std::string::npos) << r.output;
    // Other options do not turn it into a game.
    EXPECT_EQ(RunPuckmerge("--seed 3 --version").output, r.output);
}

/*
 * Checks the playtest report's HTML page in two ways: built in memory from rows made by hand, and
 * written by the playtest command itself. Every page goes through ParseHtml, a small tag reader
 * that gathers structural problems and counts layout rows and inline pictures. The tests then
 * search the page, or one part cut out of it, for the sentences that the numbers should lead to.
 */
#include "app/commands/PlaytestReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "TempFolder.h"
#include "engine/core/AtomicFile.h"

namespace {

// What one pass over a page found. An empty list of problems means that it passed every check.
struct Parsed {
    std::vector<std::string> problems;
    int layoutRows = 0;
    int pictures = 0;
};

// Reads the page as a browser's parser would need it to be: every element closed in the order
// it was opened (HTML's void elements and SVG's self-closed ones aside), quoted attributes.
Parsed ParseHtml(const std::string& html) {
    // Elements that have no closing tag, so they are not put on the stack of open ones.
    static const std::set<std::string> VOID = {"meta", "img", "br", "hr", "link", "input"};
    Parsed out;
    std::vector<std::string> open;
    if (html.rfind("<!DOCTYPE html>", 0) != 0) out.problems.push_back("no doctype first");
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        // The doctype and comments open with "<!" and are no elements.
        if (html.compare(at, 2, "<!") == 0) continue;
        size_t end = at + 1;
        char quote = 0;
        for (; end < html.size() && (quote || html[end] != '>'); ++end)
            if (html[end] == '"' || html[end] == '\'') quote = quote == html[end] ? 0 : quote ? quote : html[end];
        if (end >= html.size()) {
            out.problems.push_back("a tag that never ends at " + std::to_string(at));
            break;
        }
        const std::string tag = html.substr(at + 1, end - at - 1);
        const bool closing = tag[0] == '/';
        // The flag closing counts as 0 or 1 and so skips the slash: "/tr" gives "tr", "td
        // class=..." gives "td" and "br/" gives "br".
        const std::string name = tag.substr(closing, tag.find_first_of(" \n/", closing) - closing);
        if (closing) {
            if (open.empty() || open.back() != name) {
                out.problems.push_back("</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">"));
                // After one wrong closing tag the stack no longer matches the page, so reading on
                // would only report the same mistake again and again.
                break;
            }
            open.pop_back();
        } else if (!VOID.count(name) && tag.back() != '/') {
            open.push_back(name);
        }
        if (name == "tr" && tag.find("class=\"layout") != std::string::npos) ++out.layoutRows;
        // These characters are how any PNG begins in base64. The signature's 64 bits fill ten
        // whole characters, so they do not depend on what follows it.
        if (name == "img" && tag.find("src=\"data:image/png;base64,iVBORw0KGg") != std::string::npos) ++out.pictures;
        if (name == "script") out.problems.push_back("a script");
        // The page must stand alone. Any href counts as a problem, but a src only when it starts
        // with http, so that inline data pictures pass.
        if (tag.find("src=\"http") != std::string::npos || tag.find("href=") != std::string::npos)
            out.problems.push_back("something fetched: <" + tag.substr(0, 60));
    }
    for (const std::string& name : open) out.problems.push_back("<" + name + "> never closed");
    return out;
}

// Width in a PNG's header, from the first inline picture of the page; 0 if there is none.
int FirstPictureWidth(const std::string& html) {
    const std::string mark = "src=\"data:image/png;base64,";
    const size_t at = html.find(mark);
    if (at == std::string::npos) return 0;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int have = 0;
    // Decodes no more than the first 24 bytes of the picture, enough for the width at bytes 16 to
    // 19. A character outside the alphabet, such as the closing quote, ends it early.
    for (size_t i = at + mark.size(); i < html.size() && bytes.size() < 24; ++i) {
        const size_t v = alphabet.find(html[i]);
        if (v == std::string::npos) break;
        bits = bits << 6 | static_cast<uint32_t>(v), have += 6;
        // Each character brings 6 bits, and a byte is taken off the top once 8 are there: two
        // characters make 12 bits, giving one byte and leaving 4. Older bits stay in the word, but
        // the mask removes them.
        if (have >= 8) bytes += static_cast<char>(bits >> (have -= 8) & 0xFF);
    }
    if (bytes.size() < 24) return 0;
    const auto byte = [&](int i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    return byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19);
}

// The number of games is derived from wins and losses, so a row cannot contradict itself. The
// callers list one move count for each win.
App::PlaytestRow Row(int layout, const std::string& skill, int wins, int losses, std::vector<int> moves) {
    App::PlaytestRow r;
    r.layout = layout, r.skill = skill, r.wins = wins, r.losses = losses, r.games = wins + losses;
    r.movesToWin = std::move(moves);
    return r;
}

TEST(PlaytestReport, OneRowPerLayoutWithThePicturesAndTheLevelsThatPlayTooEasyOrTooHard) {
    App::PlaytestReport report;
    report.command = "puckmerge playtest --seeds 2 --report <r>.html";
    report.seeds = 2;
    report.skills = {"careful", "loose"};
    // Layout 1 is won by both players every time, layout 2 is never won by the careful one, and
    // layout 3 is won by the careful and lost by the loose one, as a good level should be.
    report.rows = {Row(1, "careful", 2, 0, {20, 30}), Row(1, "loose", 2, 0, {40, 44}), Row(2, "careful", 0, 2, {}),
                   Row(2, "loose", 1, 1, {90}), Row(3, "careful", 2, 0, {10, 12}), Row(3, "loose", 0, 2, {})};
    // Layout 2 gets no thumbnail, hence three rows but two pictures. The bytes need only begin
    // like a PNG, as nothing here decodes them.
    report.thumbnails[1] = std::string("\x89PNG\r\n\x1a\n", 8) + "not a real picture";
    report.thumbnails[3] = std::string("\x89PNG\r\n\x1a\n", 8);
    const std::string html = report.Html();

    const Parsed parsed = ParseHtml(html);
    EXPECT_TRUE(parsed.problems.empty()) << ::testing::PrintToString(parsed.problems);
    EXPECT_EQ(parsed.layoutRows, 3);
    EXPECT_EQ(parsed.pictures, 2);
    EXPECT_NE(html.find("<polyline"), std::string::npos) << "the curve";
    EXPECT_NE(html.find("--report &lt;r&gt;.html"), std::string::npos) << "the command, escaped";
    // Layout 1 is never lost by the loose player, layout 2 never won by the careful one.
    const auto row = [&](int layout) {
        const size_t at = html.find("id=\"layout-" + std::to_string(layout) + "\"");
        // Cuts out one layout's row, from its id to the end of the table row, so that a remark
        // about another layout cannot satisfy the check.
        return html.substr(at, html.find("</tr>", at) - at);
    };
    EXPECT_NE(row(1).find("the loose player never lost"), std::string::npos) << row(1);
    EXPECT_NE(row(2).find("the careful player never won"), std::string::npos) << row(2);
    // Layout 3 fits neither remark, so its row must hold no "never" at all.
    EXPECT_EQ(row(3).find("never"), std::string::npos) << row(3);
}

// The summary says per player whether it pressed the field clear at all, and how often it got one.
TEST(PlaytestReport, TheSummarySaysWhetherThePlayersUsedTheFieldClear) {
    struct Case {
        int botClears;
        const char* summaryCell;
        const char* sentence;
    };
    for (const Case c : {Case{0, "<td>none: never pressed</td>", "never press the field clear"},
                         Case{2, "<td>3 in 2 games</td>", "up to 2 times per level"}}) {
        App::PlaytestReport report;
        report.seeds = 2;
        report.skills = {"loose"};
        report.botClears = c.botClears;
        report.rows = {Row(1, "loose", 1, 1, {40}), Row(2, "loose", 2, 0, {50, 60})};
        // The summary adds up the rows: 2 and 1 clears make 3, in 1 and 1 games that make 2, hence
        // "3 in 2 games".
        if (c.botClears) report.rows[0].fieldClears = 2, report.rows[0].gamesCleared = 1;
        if (c.botClears) report.rows[1].fieldClears = 1, report.rows[1].gamesCleared = 1;
        const std::string html = report.Html();
        // The summary is what stands before the first h2 heading; the same words further down do
        // not count.
        const std::string summary = html.substr(0, html.find("<h2>"));
        EXPECT_NE(summary.find(c.summaryCell), std::string::npos) << summary;
        EXPECT_NE(summary.find(c.sentence), std::string::npos) << summary;
        EXPECT_TRUE(ParseHtml(html).problems.empty());
    }
}

TEST(PlaytestReport, ThePlaytestCommandWritesAPageForTheLayoutsItPlayed) {
    TempFolder work;
    const std::string page = work.File("report.html");
    // Levels 2-3 give the two rows and two pictures expected below. One seed and two moves keep
    // the games short.
    const ProgramResult r = RunPuckmerge("playtest --seeds 1 --levels 2-3 --moves 2 --jobs 2 --report " + page);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string html = Engine::ReadWholeFile(page).value_or("");
    const Parsed parsed = ParseHtml(html);
    EXPECT_TRUE(parsed.problems.empty()) << ::testing::PrintToString(parsed.problems);
    EXPECT_EQ(parsed.layoutRows, 2);
    EXPECT_EQ(parsed.pictures, 2) << "each layout's start";
    EXPECT_EQ(FirstPictureWidth(html), 108) << "a thumbnail, not the whole frame";
    EXPECT_NE(html.find(">loose<"), std::string::npos) << "both players by default";

    // An unknown skill is refused as a bad argument, with status 2 and not 1.
    const ProgramResult refused = RunPuckmerge("playtest --seeds 1 --bot-skill sloppy --report " + page);
    EXPECT_EQ(refused.status, 2) << refused.output;
}

}  // namespace

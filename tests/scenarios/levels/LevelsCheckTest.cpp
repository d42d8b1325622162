/*
 * Runs the built program's "levels check" command and compares its exit status and printed text.
 * The shipped layouts must pass with status 0, while copies with one thing spoiled must give
 * status 1 and a message that names the place. The copies are made by replacing exact pieces of
 * text, so these tests depend on the spacing and line breaks of the asset files as well as on
 * their values. Spoiled files are written to temporary folders, and the shipped assets are only
 * read. One test starts the game on each layout instead and searches its output for errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunProgram.h"
#include "TempFolder.h"

namespace {

TEST(LevelsCheck, AllThirtyThreeLayoutsPass) {
    const ProgramResult run = RunPuckmerge("levels check");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("33 layout(s) OK"), std::string::npos) << run.output;
}

// The check reads the files; this builds each layout in the game, where references resolve.
TEST(LevelsCheck, EveryLayoutBuildsInTheGameWithoutAnError) {
    for (int level = 1; level <= 33; ++level) {
        TempFolder folder;
        const ProgramResult run =
            RunPuckmerge("sim --level " + std::to_string(level) + " --seconds 1.5 --data-dir " + folder.path());
        ASSERT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        // One error line, about the missing configuration host, is expected in these runs and let
        // through. Other error lines are reported without stopping, so one run lists them all,
        // whereas a bad exit status ends the test at once.
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with("[error]") && line.find("no configuration host is set") == std::string::npos)
                ADD_FAILURE() << "level " << level << ": " << line;
    }
}

TEST(LevelsCheck, BrokenCopyNamesFileAndField) {
    TempFolder folder;
    const std::string original = std::string(PUCKMERGE_ASSETS_DIR) + "/layouts/layout_12.json";
    std::ifstream in(original);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = "\"warningValue\":";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    // The old number moves to a new key, so the file stays valid JSON and only the type is wrong:
    // "warningValue": 5 would become "warningValue": "many","x": 5.
    text.insert(at + from.size(), " \"many\",\"x\":");  // a string where a number belongs
    const std::string broken = folder.File("layout_12.json");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the program reads it.
    std::ofstream(broken) << text;
    const ProgramResult run = RunPuckmerge("levels check " + broken);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(broken), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("component 'FailController', field 'warningValue'"), std::string::npos) << run.output;
}

TEST(LevelsCheck, TooFewCountingIceForTheSecondGoal) {
    TempFolder folder;
    std::ifstream in(std::string(PUCKMERGE_ASSETS_DIR) + "/layouts/layout_02.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search restarts from the beginning each time and ends because the replacement no longer
    // contains the text looked for. The 26 is the length of that text and must change with it.
    for (size_t at; (at = text.find("\"isSendCounterEvent\": true")) != std::string::npos;)
        text.replace(at, 26, "\"isSendCounterEvent\": false");
    const std::string broken = folder.File("layout_02.json");
    std::ofstream(broken) << text;
    const ProgramResult run = RunPuckmerge("levels check " + broken);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("needs 12 counting ice blocks, found 0"), std::string::npos) << run.output;
}

// A file that cannot be opened gives an empty string, which Replace then reports as text not
// found.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Changes the first occurrence only. The assertion returns from this function alone: the test is
// marked as failed, but the caller carries on with the text unchanged. Such assertions need a void
// function, hence the edit in place.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Each copy puts back one fault that play ran into; the check must name the place.
struct LayoutFault {
    // Becomes the last part of the test's name, so it may hold only characters that GoogleTest
    // accepts there.
    const char* name;
    const char* layout;
    // Must match the file character for character, line breaks and indentation included. Starting
    // at the object's name makes sure that the right object's position is changed.
    const char* from;
    const char* to;
    // A part of the output is enough, so a case can leave out what varies, such as the folder of
    // the copy.
    const char* expected;
};

class LevelsCheckFault : public ::testing::TestWithParam<LayoutFault> {};

TEST_P(LevelsCheckFault, IsReportedWithItsPlace) {
    const LayoutFault& c = GetParam();
    TempFolder folder;
    std::string text = ReadText(std::string(PUCKMERGE_ASSETS_DIR) + "/layouts/" + c.layout);
    Replace(text, c.from, c.to);
    const std::string broken = folder.File(c.layout);
    std::ofstream(broken) << text;
    const ProgramResult run = RunPuckmerge("levels check " + broken);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
}

// The numbers in the messages follow from the edits. With criticalValue 8 the modal screen needs
// more than 8 reporting sensors, so it comes at 9, the same as game over with 9 sensors; with 6 it
// came at 7. The ice block reaches 0.4 each way, so at y 28.0 it spans 27.6 to 28.4, past the wall
// at 26, while at 25.5 it ended at 25.9. The sensor case only puts a minus sign in front of the
// first length in the file.
INSTANTIATE_TEST_SUITE_P(
    Rules, LevelsCheckFault,
    ::testing::Values(
        // A boost zone just above the fail line: the sensors below it report for the whole level.
        LayoutFault{"BoostZoneInSensorReach", "layout_20.json", "\"name\": \"BoostZone3\",\n     \"template\": \"BoostZone\",\n     \"position\": [\n      -2.0,\n      13.5",
                    "\"name\": \"BoostZone3\",\n     \"template\": \"BoostZone\",\n     \"position\": [\n      -2.0,\n      11.3",
                    "object 'Layout/FailSensors/S2', component 'FailChecker': its ray of 6.4 reaches the field element "
                    "'Layout/BoostZone3'"},
        // The modal screen in the same check as game over.
        LayoutFault{"ModalWithGameOver", "layout_05.json", "\"criticalValue\": 6", "\"criticalValue\": 8",
                    "object 'Layout/FailControl', component 'FailController': warningValue 5 and criticalValue 8 with 9 "
                    "sensors: the warning (from 6 reporting), the modal screen (from 9) and game over (at 9) must come "
                    "one after another"},
        // The pyramid half inside the bottom wall, below the fail line.
        LayoutFault{"PyramidOutOfReach", "layout_21.json", "\"name\": \"Pyramid\",\n     \"position\": [\n      0.0,\n      16.5",
                    "\"name\": \"Pyramid\",\n     \"position\": [\n      0.0,\n      0.0",
                    "object 'Layout/Pyramid': no puck resting on the field (above the fail sensors' reach, y 10.9) "
                    "comes within its reach of 2.9"},
        // A sensor that reaches nowhere never reports, so the level can never be lost.
        LayoutFault{"SensorWithoutReach", "layout_05.json", "\"hitLenght\": ", "\"hitLenght\": -",
                    "component 'FailChecker': hitLength -"},
        // An ice block moved up with its layout's pile into the top wall: drawn over the wall,
        // yet counted by the goal.
        LayoutFault{"IceInTheTopWall", "layout_23.json", "\"name\": \"Ice9\",\n     \"template\": \"IceBlock\",\n     \"position\": [\n      0,\n      25.5",
                    "\"name\": \"Ice9\",\n     \"template\": \"IceBlock\",\n     \"position\": [\n      0,\n      28.0",
                    "object 'Layout/Ice9': it reaches outside the field's walls (x -0.4 to 0.4, y 27.6 to 28.4; inside "
                    "is x -5 to 5, y 0 to 26)"}),
    [](const ::testing::TestParamInfo<LayoutFault>& p) { return std::string(p.param.name); });

// The goal panel's pictures live in the interface: a holder shown where ice blocks count.
TEST(LevelsCheck, SecondGoalPictureMustBeTheCountedObstacle) {
    TempFolder folder;
    // The whole asset folder is copied because the check is run without a file name and takes its
    // layouts and interface from PUCKMERGE_ASSETS.
    const std::string assets = folder.File("assets");
    std::filesystem::copy(PUCKMERGE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    std::string ui = ReadText(assets + "/ui/GameUI.json");
    // Only the second picture, index 1, is changed, and that is the index the message must name.
    Replace(ui, "\"obstacleBack\": [\n      \"ice\",\n      \"ice\"", "\"obstacleBack\": [\n      \"ice\",\n      \"holder\"");
    std::ofstream(assets + "/ui/GameUI.json") << ui;
    const ProgramResult run = RunProgram("PUCKMERGE_ASSETS=" + assets + " " + PUCKMERGE_BINARY + " levels check");
    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* layout : {"layout_08.json", "layout_13.json"})
        EXPECT_NE(run.output.find(std::string(layout) + ": layout, second goal: counts ice blocks but shows the picture "
                                                         "obstacleBack[1] = \"holder\""),
                  std::string::npos)
            << layout << "\n" << run.output;
    // Layout 2 counts ice as well but must not be blamed: the wrong picture concerns only the
    // layouts that show it.
    EXPECT_EQ(run.output.find("layout_02.json: layout, second goal"), std::string::npos) << run.output;
}

}  // namespace

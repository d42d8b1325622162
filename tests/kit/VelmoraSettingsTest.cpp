/*
 * Checks how saved settings are read, repaired and written back: a test puts a file, folder or
 * link into the fixture's folder, runs VelmoraConfig::Init and compares the state in memory with
 * the disk and the captured logs. The file has to be in place before Init, because Init both reads
 * it and writes the result. Restart separates two starts inside one test, so what the later start
 * knows has to come from disk. A damaged file is copied aside and rewritten, while an unreadable
 * one is left alone. The advertising identifier, which has a file of its own, is held to the same
 * rules through StartKit.
 */
#include "KitTestSupport.h"
#include "engine/core/Random.h"

using namespace KitTest;
using Engine::LogLevel;

class VelmoraSettings : public KitFixture {};

namespace {
// Accepts exactly 32 lowercase hexadecimal digits, the shape of a freshly drawn identifier. One
// kept from a file need not look like this ("abc" is kept as it is), so kept identifiers are
// compared literally instead.
bool IsDeviceId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

TEST_F(VelmoraSettings, FirstStartDrawsAnIdentifierThatLaterStartsKeep) {
    VelmoraConfig::Init();
    // Read straight after Init, with no save or event between, so the start itself must have
    // written the file.
    const std::string text = ReadData("VelmoraSettings.json");
    const std::string id = Velmora::Current().deviceId;
    EXPECT_TRUE(IsDeviceId(id)) << id;
    // The whole text is compared, so member order and the lack of spaces count as much as the
    // values.
    EXPECT_EQ(text, R"({"deviceId":")" + id +
                        R"(","source":"","campaign":"","creative":"","level":0,"stage":0,"trackingPopupShown":false})");
    Restart();
    VelmoraConfig::Init();
    EXPECT_EQ(Velmora::Current().deviceId, id);
    // Byte for byte the same: a second start must not reorder or add anything.
    EXPECT_EQ(ReadData("VelmoraSettings.json"), text);
}

TEST_F(VelmoraSettings, FileWithOnlyLevelGetsAnIdentifierAndAllMembers) {
    WriteData("VelmoraSettings.json", R"({"level":5,"unknown":[1,2]})");
    VelmoraConfig::Init();
    auto j = nlohmann::ordered_json::parse(ReadData("VelmoraSettings.json"));
    // Seven known members; had "unknown" been carried over, the count would be 8.
    EXPECT_EQ(j.size(), 7u);
    EXPECT_EQ(j["level"], 5);
    EXPECT_TRUE(IsDeviceId(j["deviceId"]));
    // Missing and unknown members are no damage, so no error is logged for them.
    EXPECT_EQ(CountLogs("Velmora save file was invalid!", LogLevel::Error), 0);
}

TEST_F(VelmoraSettings, ADamagedFileIsSetAsideAndEveryMemberThatReadsIsKept) {
    struct Case {
        const char* file;
        const char* keptId;  // "" when the file gave none and a new one is drawn
        int32_t level;
        int warnings;
    };
    // The first two texts give no usable object, so all values fall back and one warning covers
    // the whole file. In the other two each member of the wrong type costs one warning and its
    // neighbours survive: "five" loses the level but keeps "abc", while 7 and "yes" make two
    // warnings and leave level 4 in force.
    for (Case c : {Case{"{not json", "", 0, 1}, Case{"[1,2,3]", "", 0, 1},
                   Case{R"({"deviceId":"abc","source":"net","level":"five"})", "abc", 0, 1},
                   Case{R"({"deviceId":7,"level":4,"trackingPopupShown":"yes"})", "", 4, 2}}) {
        WriteData("VelmoraSettings.json", c.file);
        VelmoraConfig::Init();
        // Counts are per case, not running totals, so the logs of one round must be gone before
        // the next; the Restart at the end of the loop body separates them.
        EXPECT_EQ(CountLogs("Velmora save file was invalid!", LogLevel::Error), 1) << c.file;
        EXPECT_EQ(CountLogs("Velmora save file: ", LogLevel::Warning), c.warnings) << c.file;
        // The copy set aside holds the original bytes. The loop removes just the settings file, so
        // a later case has to replace the copy left by the one before.
        EXPECT_EQ(ReadData("VelmoraSettings.json.unreadable"), c.file);
        const auto now = VelmoraSavedSettings::FromJson(ReadData("VelmoraSettings.json"));
        if (*c.keptId) EXPECT_EQ(now.deviceId, c.keptId) << c.file;
        else EXPECT_TRUE(IsDeviceId(now.deviceId)) << c.file;
        // A newly drawn identifier must be the same on disk and in memory, or the next start would
        // change it.
        EXPECT_EQ(now.deviceId, Velmora::Current().deviceId);
        EXPECT_EQ(now.level, c.level) << c.file;
        Restart();
        std::filesystem::remove(folder + "/VelmoraSettings.json");
    }
}

TEST_F(VelmoraSettings, AnIdentifierSurvivesAnOddMemberAndARestart) {
    // Two oddities that count as readable: 5.0 is taken as level 5, and a null stage passes
    // without a warning.
    WriteData("VelmoraSettings.json", R"({"deviceId":"abc","level":5.0,"stage":null})");
    VelmoraConfig::Init();
    EXPECT_EQ(Velmora::Current().deviceId, "abc");
    EXPECT_EQ(Velmora::Current().velmoraSavedSettings.level, 5);  // a number without fraction is a whole number
    // The streamed logs[0] is evaluated only when the check fails, which means there is an entry
    // to show.
    EXPECT_EQ(logs.size(), 0u) << logs[0].message;
    EXPECT_EQ(ReadData("VelmoraSettings.json.unreadable"), "<missing>");
    Restart();
    VelmoraConfig::Init();
    EXPECT_EQ(Velmora::Current().deviceId, "abc");
}

TEST_F(VelmoraSettings, AFileThatCannotBeReadIsLeftAsItIsAndNeverWrittenOver) {
    // A folder in its place cannot be read by anyone, root included.
    std::filesystem::create_directory(folder + "/VelmoraSettings.json");
    VelmoraConfig::Init();
    EXPECT_EQ(CountLogs("Velmora save file was invalid!", LogLevel::Error), 0) << "it is not invalid, only unreadable";
    EXPECT_EQ(CountLogs("Velmora save file " + folder + "/VelmoraSettings.json cannot be read", LogLevel::Error), 1);
    EXPECT_TRUE(IsDeviceId(Velmora::Current().deviceId));  // this session's own
    // A level start normally saves the settings, so this is the moment at which the unreadable
    // entry could be overwritten.
    Velmora::LevelStart(3);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/VelmoraSettings.json"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/VelmoraSettings.json.unreadable"));
    // A write that was tried and failed would log this line, as
    // WriteFailureIsLoggedAndTheRecordStays shows; its absence means that no save was reported as
    // failed here.
    EXPECT_EQ(CountLogs("Setting save exception: ", LogLevel::Error), 0);
}

TEST_F(VelmoraSettings, TwoInstallsWithTheSameSeedHaveTheirOwnIdentifiers) {
    std::string ids[2], advertising[2];
    for (int i = 0; i < 2; ++i) {
        // Both rounds start from the same seed, so identifiers drawn from Engine::Random would
        // come out equal. The inequality checks below therefore demand another source of
        // randomness.
        Engine::Random::Seed(1);  // what every headless run without --seed uses
        ASSERT_TRUE(StartKit());
        ids[i] = Velmora::Current().deviceId;
        advertising[i] = Velmora::Current().deviceIDFA;
        Restart();
        // Without removing both files the second round would read back the first round's
        // identifiers instead of acting as a new install.
        std::filesystem::remove(folder + "/VelmoraSettings.json");
        std::filesystem::remove(folder + "/kit_advertising_id");
    }
    EXPECT_TRUE(IsDeviceId(ids[0]));
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(advertising[0].size(), 36u);
    EXPECT_NE(advertising[0], advertising[1]);
}

TEST_F(VelmoraSettings, TheAdvertisingIdentifierIsKeptSetAsideWhenDamagedAndLeftWhenUnreadable) {
    WriteData("kit_advertising_id", "not-an-identifier\n");
    ASSERT_TRUE(StartKit());
    const std::string drawn = Velmora::Current().deviceIDFA;
    // The file ends in a line break that the identifier in memory does not have.
    EXPECT_EQ(ReadData("kit_advertising_id"), drawn + "\n");
    EXPECT_EQ(ReadData("kit_advertising_id.unreadable"), "not-an-identifier\n");
    Restart();
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(Velmora::Current().deviceIDFA, drawn);  // kept once written

    // Third start: a folder now takes the file's place, so an identifier is still drawn for the
    // session but the entry on disk must stay untouched.
    Restart();
    std::filesystem::remove(folder + "/kit_advertising_id");
    std::filesystem::create_directory(folder + "/kit_advertising_id");
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(Velmora::Current().deviceIDFA.size(), 36u);
    EXPECT_EQ(CountLogs("Native kit: the advertising identifier file", LogLevel::Error), 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/kit_advertising_id"));
}

TEST_F(VelmoraSettings, SourceIsRestoredButCampaignIsNot) {
    WriteData("VelmoraSettings.json", R"({"deviceId":"abc","source":"net","campaign":"c1","creative":"k"})");
    VelmoraConfig::Init();
    EXPECT_EQ(Velmora::Current().deviceId, "abc");
    EXPECT_EQ(Velmora::Current().source, "net");
    // The file held "c1" and "k" for these two, yet they start out empty; source is the one that
    // carries over.
    EXPECT_EQ(Velmora::Current().campaign, "");
    EXPECT_EQ(Velmora::Current().creative, "");
}

TEST_F(VelmoraSettings, WriteFailureIsLoggedAndTheRecordStays) {
    // The writer's temporary cannot be created where a folder of that name stands.
    std::filesystem::create_directory(folder + "/VelmoraSettings.json.tmp" + std::to_string(getpid()));
    VelmoraConfig::Init();
    EXPECT_EQ(CountLogs("Setting save exception: ", LogLevel::Error), 1);
    // The failed write does not undo the drawn identifier: the session goes on with the record in
    // memory.
    EXPECT_TRUE(IsDeviceId(Velmora::Current().velmoraSavedSettings.deviceId));
}

// A linked settings file was neither used nor replaced: a new identity at every start.
TEST_F(VelmoraSettings, ALinkedFileKeepsOneIdentityAcrossStarts) {
    // A sibling of the fixture's folder, not a child, so links to it lead out of the data folder.
    // The test has to delete it itself at the end.
    const std::string outside = folder + "-outside";
    ASSERT_TRUE(std::filesystem::create_directory(outside));
    WriteData("mine.json", R"({"deviceId":"abc"})");
    Engine::WriteFileAtomically(outside + "/theirs.json", R"({"deviceId":"def"})");
    struct Case {
        std::string target;
        // The relative target resolves inside the data folder and its identity is used; the
        // absolute one leads outside and is ignored in favour of a new identity.
        const char* id;  // the identity kept, "" for a new one
    } cases[] = {{"mine.json", "abc"}, {outside + "/theirs.json", ""}};
    for (const Case& c : cases) {
        Restart();
        // symlink fails if the name is taken, and the previous round leaves a regular file here.
        // Removing a link would not touch its target.
        std::filesystem::remove(folder + "/VelmoraSettings.json");
        ASSERT_EQ(::symlink(c.target.c_str(), (folder + "/VelmoraSettings.json").c_str()), 0);
        VelmoraConfig::Init();
        const std::string id = Velmora::Current().deviceId;
        if (*c.id) EXPECT_EQ(id, c.id) << c.target;
        else EXPECT_TRUE(IsDeviceId(id)) << c.target << ": not the outside file's " << id;
        // Forces a save, after which the name must hold a regular file. The checks after the loop
        // show that neither target was written through its link.
        Velmora::LevelStart(2);
        EXPECT_FALSE(std::filesystem::is_symlink(folder + "/VelmoraSettings.json")) << c.target;
        Restart();
        VelmoraConfig::Init();
        EXPECT_EQ(Velmora::Current().deviceId, id) << c.target << ": the identity survives the next start";
    }
    EXPECT_EQ(Engine::ReadWholeFile(outside + "/theirs.json").value_or(""), R"({"deviceId":"def"})");
    EXPECT_EQ(ReadData("mine.json"), R"({"deviceId":"abc"})");
    std::filesystem::remove_all(outside);
}

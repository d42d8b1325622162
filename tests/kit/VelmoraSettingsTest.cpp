#include "KitTestSupport.h"

using namespace KitTest;
using Engine::LogLevel;

class VelmoraSettings : public KitFixture {};

namespace {
bool IsDeviceId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

TEST_F(VelmoraSettings, FirstStartDrawsAnIdentifierThatLaterStartsKeep) {
    VelmoraConfig::Init();
    const std::string text = ReadData("VelmoraSettings.json");
    const std::string id = Velmora::deviceId;
    EXPECT_TRUE(IsDeviceId(id)) << id;
    EXPECT_EQ(text, R"({"deviceId":")" + id +
                        R"(","source":"","campaign":"","creative":"","level":0,"stage":0,"trackingPopupShown":false})");
    Restart();
    VelmoraConfig::Init();
    EXPECT_EQ(Velmora::deviceId, id);
    EXPECT_EQ(ReadData("VelmoraSettings.json"), text);
}

TEST_F(VelmoraSettings, FileWithOnlyLevelGetsAnIdentifierAndAllMembers) {
    WriteData("VelmoraSettings.json", R"({"level":5,"unknown":[1,2]})");
    VelmoraConfig::Init();
    auto j = nlohmann::ordered_json::parse(ReadData("VelmoraSettings.json"));
    EXPECT_EQ(j.size(), 7u);
    EXPECT_EQ(j["level"], 5);
    EXPECT_TRUE(IsDeviceId(j["deviceId"]));
    EXPECT_EQ(CountLogs("Velmora save file was invalid!", LogLevel::Error), 0);
}

TEST_F(VelmoraSettings, InvalidFileIsReportedAndReplaced) {
    for (const char* bad : {"{not json", "[1,2,3]", R"({"level":"five"})"}) {
        WriteData("VelmoraSettings.json", bad);
        VelmoraConfig::Init();
        EXPECT_EQ(CountLogs("Velmora save file was invalid!", LogLevel::Error), 1) << bad;
        EXPECT_TRUE(IsDeviceId(VelmoraSavedSettings::FromJson(ReadData("VelmoraSettings.json")).deviceId)) << bad;
        Restart();
    }
}

TEST_F(VelmoraSettings, SourceIsRestoredButCampaignIsNot) {
    WriteData("VelmoraSettings.json", R"({"deviceId":"abc","source":"net","campaign":"c1","creative":"k"})");
    VelmoraConfig::Init();
    EXPECT_EQ(Velmora::deviceId, "abc");
    EXPECT_EQ(Velmora::source, "net");
    EXPECT_EQ(Velmora::campaign, "");
    EXPECT_EQ(Velmora::creative, "");
}

TEST_F(VelmoraSettings, WriteFailureIsLoggedAndTheRecordStays) {
    std::filesystem::create_directory(folder + "/VelmoraSettings.json");  // nothing can replace a folder
    VelmoraConfig::Init();
    EXPECT_EQ(CountLogs("Velmora save file was invalid!", LogLevel::Error), 1);
    EXPECT_EQ(CountLogs("Setting save exception: ", LogLevel::Error), 1);
    EXPECT_TRUE(IsDeviceId(Velmora::velmoraSavedSettings.deviceId));
}

// The kit as whole headless runs meet it: a configuration host that answers slower than the
// frames run, and a bot session whose kit events must carry the shown level numbers.
#include "KitTestSupport.h"
#include "RunProgram.h"
#include "StoredInstallation.h"
#include "TempFolder.h"

using namespace KitTest;

namespace {

std::vector<nlohmann::json> SentEvents(const std::string& dataDir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir + "/" + Platform::NativeKit::VelmoraJava::EVENTS_FILE);
    for (std::string line; std::getline(in, line);) {
        auto call = nlohmann::json::parse(line);
        if (call["call"] == "SendEvent") out.push_back(call["args"]);
    }
    return out;
}

TEST(VelmoraHeadlessRun, AHostSlowerThanTheFramesStillServesItsDocument) {
    TempFolder work;
    std::ofstream(work.File("served.json")) << R"({"version":"served"})";
    // One second of real waiting against two seconds of frames that take almost no time.
    ConfigServer server({"--mode", "slow", "--delay", "1", "--document", work.File("served.json")});
    ASSERT_GT(server.port, 0);
    const std::string data = work.File("data");
    ProgramResult r = RunProgram("PUCKMERGE_CONFIG_HOST=" + server.Url() + " " + PUCKMERGE_BINARY +
                                 " sim --seconds 2 --data-dir " + data);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(server.Requests().size(), 1u);
    Engine::Context context;  // the build settings as a game of this build reads them
    const Platform::BuildSettings& build = Platform::BuildSettings::Current();
    EXPECT_EQ(Engine::ReadWholeFile(data + "/" + VelmoraSpace::VelmoraRemoteConfig::DocumentName(build.gameId,
                                                                                                build.appVersion))
                  .value_or("<missing>"),
              R"({"version":"served"})");
    auto events = SentEvents(data);
    ASSERT_FALSE(events.empty()) << r.output;
    EXPECT_EQ(events[0][0], "app_start");
    EXPECT_EQ(events[0][4], "served");  // the served version is the reported one from the start
}

TEST(VelmoraHeadlessRun, RunsAgainstTheSameAnswersGiveTheSameTrace) {
    TempFolder work;
    std::ofstream(work.File("served.json")) << R"({"version":"served"})";
    ConfigServer server({"--mode", "slow", "--delay", "0.3", "--document", work.File("served.json")});
    ASSERT_GT(server.port, 0);
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        const std::string data = work.File("data" + std::to_string(i));
        StoreInstallation(data);  // the trace names the installation's identity
        const std::string trace = work.File("trace" + std::to_string(i) + ".jsonl");
        ProgramResult r = RunProgram("PUCKMERGE_CONFIG_HOST=" + server.Url() + " " + PUCKMERGE_BINARY +
                                     " sim --seconds 2 --seed 5 --data-dir " + data + " --trace " + trace);
        ASSERT_EQ(r.status, 0) << r.output;
        traces[i] = Engine::ReadWholeFile(trace).value_or("");
    }
    EXPECT_NE(traces[0].find("\"served\""), std::string::npos);
    EXPECT_EQ(traces[0], traces[1]);
}

TEST(VelmoraHeadlessRun, ABotSessionTagsKitEventsWithTheShownLevelAndKeepsTheConversionData) {
    TempFolder work;
    std::ofstream(work.File("attribution.json"))
        << R"({"af_status":"Non-organic","media_source":"net_a","campaign":"winter","af_adset":"set9"})";
    const std::string data = work.File("data");
    ProgramResult r = RunPuckmerge("sim --bot --bot-candidates 6 --levels 3 --seed 7 --attribution " +
                                   work.File("attribution.json") + " --data-dir " + data);
    ASSERT_EQ(r.status, 0) << r.output;
    int shown = 0;  // the shown number of the level being played, from its "level_start"
    std::vector<int> completed;
    for (const auto& e : SentEvents(data)) {
        const std::string name = e[0];
        const int level = e[1];
        if (name == "level_start") {
            EXPECT_EQ(level, shown + 1);
            shown = level;
        } else if (name == "level_complete") {
            completed.push_back(level);
        }
        // A ping reports the level only when one was running through its samples (0 across a start).
        if (name != "ping" && name != "app_start" && name != "first_open") {
            EXPECT_EQ(level, shown) << e.dump();
        }
    }
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3}));
    const auto settings = VelmoraSavedSettings::FromJson(Engine::ReadWholeFile(data + "/VelmoraSettings.json").value_or("{}"));
    EXPECT_EQ(settings.level, 3);
    EXPECT_EQ(settings.source, "net_a");
    EXPECT_EQ(settings.campaign, "winter");
    EXPECT_EQ(settings.creative, "set9");
}

}  // namespace

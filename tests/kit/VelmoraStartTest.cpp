/*
 * Drives the kit from its start through events, pings, focus changes and reported exceptions, then
 * reads back the record of native calls to see what was handed over. StartKit has to succeed
 * before events count; until then they are dropped. NativeEvents yields one argument list per
 * event: name, two numbers and context in slots 0 to 3, then app version, device, device
 * identifier, advertising identifier, system, frame rates, source and campaign in slots 4 to 11.
 * The record accumulates across starts within a test, so some tests compare counts or take the
 * last entry.
 */
#include "KitTestSupport.h"

#include "engine/core/Trace.h"
#include "kit/VelmoraDebug.h"

using namespace KitTest;
using Engine::LogLevel;

class VelmoraStart : public KitFixture {};

TEST_F(VelmoraStart, WithoutHostStartsFromBundledDocumentAfterOneInfoLine) {
    ASSERT_TRUE(StartKit());
    // The offline default is no fault: one info line says so, no error.
    EXPECT_EQ(CountLogs("", LogLevel::Error), 0);
    EXPECT_EQ(CountLogs("No configuration host is set", LogLevel::Info), 1);
    EXPECT_EQ(VelmoraSpace::VelmoraRemoteConfig::Current().version, "1.0.0");  // from the bundled document
    Engine::GameObject* kit = runtime->Find("[Velmora]");
    ASSERT_NE(kit, nullptr);
    EXPECT_TRUE(kit->persistent());

    auto calls = NativeCalls();
    // Stops the test here if there are too few calls, since the lines below index the first two.
    ASSERT_GE(calls.size(), 2u);
    // Order matters: the native Init has to come before the first event, app_start.
    EXPECT_EQ(calls[0]["call"], "Init");
    EXPECT_EQ(calls[0]["args"][1], Platform::BuildSettings::Current().gameId);
    EXPECT_EQ(calls[1]["args"][0], "app_start");
    EXPECT_EQ(calls[1]["args"][7], Velmora::Current().deviceIDFA);
    EXPECT_EQ(Velmora::Current().deviceIDFA.size(), 36u);
}

TEST_F(VelmoraStart, AppTokenNeverReachesLogTraceOrFiles) {
    const std::string token = Platform::BuildSettings::Current().appToken;
    // Pins the value being searched for. With a wrong or shortened token the absence checks below
    // would prove nothing.
    ASSERT_EQ(token.size(), 837u);
    const std::string tracePath = folder + "/trace.jsonl";
    // Opened before the start so that the native Init call falls within the trace; the last check
    // of this test relies on it.
    ASSERT_TRUE(Engine::Trace::Open(tracePath));
    ASSERT_TRUE(StartKit());
    Velmora::LevelStart(1);
    Frames(5);
    // Closed before the folder is scanned, so that the trace is complete on disk when it is read.
    Engine::Trace::Close();
    for (auto& l : logs) EXPECT_EQ(l.message.find(token), std::string::npos) << l.message;
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        auto text = Engine::ReadWholeFile(entry.path().string()).value_or("");
        EXPECT_EQ(text.find(token), std::string::npos) << entry.path();
        // The first 60 characters alone also count as a leak, which catches a token that was cut
        // short in a file.
        EXPECT_EQ(text.find(token.substr(0, 60)), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 4);  // settings, native calls, advertising identifier, trace
    // Proves that the trace did record the native start, so the token is not missing merely
    // because nothing was traced.
    EXPECT_NE(ReadData("trace.jsonl").find("com.Velmora.VelmoraJava.Init"), std::string::npos);
}

TEST_F(VelmoraStart, EventsBeforeTheStartAreDropped) {
    // Init begins the start but does not finish it: initialized turns true some frames later. The
    // event and the exception below both fall into that gap.
    VelmoraConfig::Init();
    Velmora::SendEvent("early", "");
    runtime->ReportException(nullptr, "Update", "boom during start");
    ASSERT_TRUE(FramesUntil([] { return Velmora::Current().initialized; }));
    Velmora::SendEvent("late", "");
    // Checked after the start has finished, which shows that early events are not queued and
    // delivered late.
    EXPECT_TRUE(NativeEvents("early").empty());
    EXPECT_TRUE(NativeEvents("unity_exception").empty());
    EXPECT_EQ(NativeEvents("late").size(), 1u);
}

TEST_F(VelmoraStart, NativeSendEventCarriesTwelveValuesInOrder) {
    ASSERT_TRUE(StartKit());
    // A reference to the live state, so the source and campaign set here are what SendEvent picks
    // up.
    VelmoraState& kit = Velmora::Current();
    kit.source = "src";
    kit.campaign = "camp";
    Velmora::SendEvent("probe", 3, 1, "");
    auto events = NativeEvents("probe");
    ASSERT_EQ(events.size(), 1u);
    const nlohmann::json expected = {"probe", 3, 1, "", kit.appVersion, kit.device, kit.deviceId,
                                     kit.deviceIDFA, kit.deviceOS, "", "src", "camp"};
    EXPECT_EQ(events[0], expected);
    EXPECT_FALSE(kit.device.empty());
    EXPECT_FALSE(kit.deviceOS.empty());
}

TEST_F(VelmoraStart, LevelStartIsStoredAndCarriedByLaterEvents) {
    ASSERT_TRUE(StartKit());
    Velmora::LevelStart(7);
    Velmora::SendEvent("after", "ctx");
    auto start = NativeEvents("level_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0][1], 7);
    EXPECT_EQ(start[0][2], 0);
    // This event was sent without a level of its own; 7 comes from the stored state.
    EXPECT_EQ(NativeEvents("after").at(0)[1], 7);
    EXPECT_EQ(NativeEvents("after").at(0)[3], "ctx");
    EXPECT_EQ(VelmoraSavedSettings::FromJson(ReadData("VelmoraSettings.json")).level, 7);
    EXPECT_TRUE(Velmora::Current().levelStarted);
    Velmora::LevelComplete(7, "");
    EXPECT_FALSE(Velmora::Current().levelStarted);
}

TEST_F(VelmoraStart, CurrencyContextIsAlwaysAJsonObject) {
    EXPECT_EQ(Velmora::CurrencyContext(5, 105, "shop"), R"({"amount":5,"total":105,"place":"shop"})");
    // Pasted in unescaped, this text would close the "place" string and add a second "amount" of
    // 999. The parsed amount staying 1 shows that the quotes are escaped.
    const std::string hostile = R"(x","amount":999,"y":")";
    auto parsed = nlohmann::json::parse(Velmora::CurrencyContext(1, 2, hostile));
    EXPECT_EQ(parsed["place"], hostile);
    EXPECT_EQ(parsed["amount"], 1);
    ASSERT_TRUE(StartKit());
    Velmora::SoftIncome(5, 105, "shop");
    EXPECT_EQ(NativeEvents("soft_income").at(0)[3], R"({"amount":5,"total":105,"place":"shop"})");
}

TEST_F(VelmoraStart, ConfigurationVersionReplacesTheReportedAppVersion) {
    // The cached configuration has to be on disk before the start, because app_start already
    // reports its version.
    WriteData(CacheName(), R"({"version":"12"})");
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(NativeEvents("app_start").at(0)[4], "12");
    Restart();
    // A configuration without a version must fall back to the build's own, not keep the "12" of
    // the previous start.
    WriteData(CacheName(), R"({"game_config":{}})");
    ASSERT_TRUE(StartKit());
    // The last entry is taken because the record can still hold the app_start of the first start.
    EXPECT_EQ(NativeEvents("app_start").back()[4], Platform::BuildSettings::Current().appVersion);
}

TEST_F(VelmoraStart, PingReportsNineteenValuesThenTwenty) {
    ASSERT_TRUE(StartKit());
    // 2470 frames, a little over 41 seconds at 60 frames a second: enough for 19 and then 20
    // one-second values, but not for a third ping.
    Frames(60 * 41 + 10);
    auto pings = NativeEvents("ping");
    ASSERT_EQ(pings.size(), 2u);
    auto first = nlohmann::json::parse(pings[0][9].get<std::string>());
    auto second = nlohmann::json::parse(pings[1][9].get<std::string>());
    EXPECT_EQ(first.size(), 19u);
    EXPECT_EQ(second.size(), 20u);
    for (auto& v : second) EXPECT_NEAR(v.get<int>(), 60, 1);
    EXPECT_EQ(pings[0][3], "");  // the frame rate travels in its own slot
    EXPECT_EQ(pings[0][1], 0);
}

TEST_F(VelmoraStart, PingFollowsAChangeOfTheLevelFlag) {
    ASSERT_TRUE(StartKit());
    Frames(60 * 3 + 5);  // three samples outside a level
    Velmora::LevelStart(4);
    Frames(60);  // the next sample reports what came before, untagged
    auto pings = NativeEvents("ping");
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0][1], 0);
    // Three values are sent because the level flag changed; an undisturbed first ping would have
    // waited for nineteen.
    EXPECT_EQ(nlohmann::json::parse(pings[0][9].get<std::string>()).size(), 3u);
    Frames(60 * 2);
    Velmora::LevelFail(4, "");
    Frames(60);  // the level was running before this change: tagged with it
    pings = NativeEvents("ping");
    ASSERT_EQ(pings.size(), 2u);
    EXPECT_EQ(pings[1][1], 4);
    EXPECT_EQ(nlohmann::json::parse(pings[1][9].get<std::string>()).size(), 2u);
}

TEST_F(VelmoraStart, LongAbsenceRestartsTheNativeKit) {
    ASSERT_TRUE(StartKit());
    int64_t now = 1'700'000'000;
    // Replaces the clock with a local variable, so that an absence of two minutes takes no real
    // time.
    Velmora::Current().unixNow = [&now] { return now; };
    struct Case {
        int64_t away;
        size_t newStarts;
    };
    // The two sides of the limit: 119 seconds away changes nothing, 120 seconds restarts the kit.
    for (Case c : {Case{119, 0}, Case{120, 1}}) {
        // Earlier starts stay in the record, so the difference is what counts.
        const size_t before = NativeEvents("app_start").size();
        runtime->SetFocus(false);
        now += c.away;
        runtime->SetFocus(true);
        EXPECT_EQ(NativeEvents("app_start").size() - before, c.newStarts) << c.away << " s away";
    }
    int inits = 0;
    for (auto& call : NativeCalls()) inits += call["call"] == "Init";
    // One from StartKit and one from the 120 second absence; the 119 second case adds none.
    EXPECT_EQ(inits, 2);
}

TEST_F(VelmoraStart, UncaughtErrorsInConsecutiveFramesAreBothForwarded) {
    ASSERT_TRUE(StartKit());
    runtime->ReportException(nullptr, "Update", "first failure");
    // Puts the two exceptions in neighbouring frames, so a limit that swallowed the second one
    // would show.
    Frame();
    runtime->ReportException(nullptr, "Update", "second failure");
    Engine::Log::Error("a plain error is not forwarded");
    auto events = NativeEvents("unity_exception");
    ASSERT_EQ(events.size(), 2u);
    auto record = nlohmann::json::parse(events[1][3].get<std::string>());
    EXPECT_EQ(record["exception"], "second failure");
    EXPECT_EQ(record["scene"], runtime->activeScene());
    EXPECT_NE(record["stackTrace"].get<std::string>().find("Update"), std::string::npos);
    // Member order is checked on the raw text, because nlohmann::json sorts its keys and the
    // parsed record no longer tells how it was written.
    const std::string context = events[1][3];
    EXPECT_EQ(context.rfind(R"({"scene":)", 0), 0u);
    EXPECT_LT(context.find(R"("exception":)"), context.find(R"("stackTrace":)"));
}

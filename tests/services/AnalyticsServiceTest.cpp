/*
 * Checks that one analytics call reaches every backend of the current game, each in its own
 * vocabulary. A table holds, for each operation, the call and what the kit, the SDK and the debug
 * log must receive; several tests run through the same table. The other tests cover the provider,
 * which belongs to an engine context and is set by Initialize or Provide, and the order and
 * independence of the backends. Probe backends write to a journal owned by the test, so calls can
 * be followed without the kit or the SDK.
 */
#include <functional>

#include "ServicesFixture.h"
#include "engine/core/Trace.h"
#include "services/analytics/backends/DebugLogAnalyticsService.h"

namespace ServicesTest {
namespace {

using Platform::Analytics::Parameter;
using Platform::Analytics::RecordedCall;
using Services::Analytics::AnalyticsService;
using Services::Analytics::IAnalyticsService;
using Services::Analytics::Data::LevelPlayData;

// Three moves and no booster. The JSON below is the same data as the kit and the debug log spell
// it, so the two must change together.
const LevelPlayData kThreeMoves{3, 0};
const char* kThreeMovesJson = R"({"moveCount":3,"usedBoosterCount":0})";

// One operation with its expected traces. An empty kit list means that the kit must hear nothing
// of the call, as for TrackGameStart.
struct TranslationCase {
    const char* operation;
    std::function<void(IAnalyticsService&)> call;
    std::vector<KitEvent> kit;
    std::vector<RecordedCall> sdk;
    std::string debugLine;
};

// A user property carries its text in the value and has no parameters; an event is the reverse,
// with an empty value.
RecordedCall Property(const char* name, const char* value) {
    return {RecordedCall::Kind::UserProperty, name, {}, value};
}
RecordedCall Event(const char* name, std::vector<Parameter> parameters = {}) {
    return {RecordedCall::Kind::Event, name, std::move(parameters), ""};
}
// The parameters are compared as a list, so their order counts. The int64_t braces matter too: a
// number held as another type would not compare equal.
std::vector<Parameter> LevelParameters(int64_t level) {
    return {{"level_num", level}, {"move_count", int64_t{3}}, {"used_booster_count", int64_t{0}}};
}

// The kit's stored level is 4, the level passed is 7: restart shows which one the kit sends.
std::vector<TranslationCase> TranslationCases() {
    using S = std::string;
    // The SDK gets the configuration version as a user property, the kit as the context of
    // first_open. The kit's start, complete and fail events carry the level passed, 7, while
    // first_open, restart and the ad events carry the stored 4. A row added here also changes the
    // count of 9 errors expected before Initialize.
    return {
        {"TrackGameStart", [](IAnalyticsService& a) { a.TrackGameStart("12"); }, {},
         {Property("current_config_version", "12")}, "Analytics: TrackGameStart (configVersion = 12)"},
        {"TrackFirstGameStart", [](IAnalyticsService& a) { a.TrackFirstGameStart("12"); }, {{"first_open", 4, "12"}},
         {Property("initial_config_version", "12"), Event("first_open")},
         "Analytics: TrackFirstGameStart (configVersion = 12)"},
        {"TrackLevelStart", [](IAnalyticsService& a) { a.TrackLevelStart(7); }, {{"level_start", 7, ""}},
         {Event("level_start", {{"level_num", int64_t{7}}})}, "Analytics: TrackLevelStart (levelNumber = 7)"},
        {"TrackLevelComplete", [](IAnalyticsService& a) { a.TrackLevelComplete(7, kThreeMoves); },
         {{"level_complete", 7, kThreeMovesJson}}, {Event("level_complete", LevelParameters(7))},
         S("Analytics: TrackLevelComplete (levelNumber = 7, data = ") + kThreeMovesJson + ")"},
        {"TrackLevelFail", [](IAnalyticsService& a) { a.TrackLevelFail(7, kThreeMoves); },
         {{"level_fail", 7, kThreeMovesJson}}, {Event("level_fail", LevelParameters(7))},
         S("Analytics: TrackLevelFail (levelNumber = 7, data = ") + kThreeMovesJson + ")"},
        {"TrackLevelRestart", [](IAnalyticsService& a) { a.TrackLevelRestart(7, kThreeMoves); },
         {{"level_restart", 4, kThreeMovesJson}}, {Event("level_restart", LevelParameters(7))},
         S("Analytics: TrackLevelRestart (levelNumber = 7, data = ") + kThreeMovesJson + ")"},
        {"TrackInterstitialStarted", [](IAnalyticsService& a) { a.TrackInterstitialStarted("p1"); },
         {{"int_start", 4, "p1"}}, {Event("int_start", {{"placement_id", S("p1")}})},
         "Analytics: TrackInterstitialStarted (placementId = p1)"},
        {"TrackRewardedStarted", [](IAnalyticsService& a) { a.TrackRewardedStarted("p2"); }, {{"rew_start", 4, "p2"}},
         {Event("rew_start", {{"placement_id", S("p2")}})}, "Analytics: TrackRewardedStarted (placementId = p2)"},
        {"TrackRewardedCompleted", [](IAnalyticsService& a) { a.TrackRewardedCompleted("p3"); },
         {{"rew_complete", 4, "p3"}}, {Event("rew_complete", {{"placement_id", S("p3")}})},
         "Analytics: TrackRewardedCompleted (placementId = p3)"},
    };
}

void ExpectSameCalls(const std::vector<RecordedCall>& actual, const std::vector<RecordedCall>& expected) {
    // The sizes must agree before the loop indexes both lists. A failure here returns from this
    // helper, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].kind, expected[i].kind) << i;
        EXPECT_EQ(actual[i].name, expected[i].name) << i;
        EXPECT_EQ(actual[i].parameters, expected[i].parameters) << expected[i].name;
        EXPECT_EQ(actual[i].value, expected[i].value) << i;
    }
}

// Records the calls it gets; optionally fails each one.
class ProbeBackend final : public IAnalyticsService {
public:
    // These satisfy the interface and leave no trace; TrackLevelFail is the one operation that the
    // journal shows.
    void TrackGameStart(const std::string&) override {}
    void TrackFirstGameStart(const std::string&) override {}
    void TrackLevelStart(int32_t) override {}
    void TrackLevelComplete(int32_t, LevelPlayData) override {}
    void TrackLevelRestart(int32_t, LevelPlayData) override {}
    void TrackInterstitialStarted(const std::string&) override {}
    void TrackRewardedStarted(const std::string&) override {}
    void TrackRewardedCompleted(const std::string&) override {}

    ProbeBackend(std::vector<std::string>& journal, std::string name, bool fails)
        : _journal(journal), _name(std::move(name)), _fails(fails) {}
    void TrackLevelFail(int32_t levelNumber, LevelPlayData data) override {
        // Written before the throw, so a failing backend still proves that it was called. Backend
        // "kit" with level 9 and 5 moves gives "kit:9:5".
        _journal.push_back(_name + ":" + std::to_string(levelNumber) + ":" + std::to_string(data.moveCount));
        if (_fails) throw std::runtime_error("backend " + _name + " is down");
    }

private:
    // Held by reference, so that several probes can write to one list and their order can be read
    // from it.
    std::vector<std::string>& _journal;
    std::string _name;
    bool _fails;
};

using AnalyticsServiceTest = ServicesFixture;

TEST_F(AnalyticsServiceTest, CallsBeforeInitializeLogOneErrorEachAndReachNoBackend) {
    // Current() has to return a usable object even before Initialize, since each row calls through
    // it. Nine rows make nine errors.
    for (auto& c : TranslationCases()) c.call(AnalyticsService::Current());
    EXPECT_EQ(CountLogs("AnalyticsService is not initialized, call Initialize() before use."), 9);
    EXPECT_TRUE(KitEvents().empty());
    EXPECT_TRUE(Platform::Analytics::AnalyticsSdk::Calls().empty());
}

TEST_F(AnalyticsServiceTest, SecondInitializeIsRefusedAndKeepsTheFacade) {
    AnalyticsService::Initialize();
    IAnalyticsService* first = &AnalyticsService::Current();
    AnalyticsService::Initialize();
    EXPECT_EQ(CountLogs("AnalyticsService has already been called"), 1);
    // The same address shows that the second call did not replace the facade, which callers may
    // still hold.
    EXPECT_EQ(&AnalyticsService::Current(), first);
}

TEST_F(AnalyticsServiceTest, EachGameHasItsOwnProvider) {
    AnalyticsService::Initialize();
    IAnalyticsService* first = &AnalyticsService::Current();
    std::vector<std::string> journal;
    {
        // While the scope lives, the static calls work on the second game; when it ends, the first
        // game is current again.
        Engine::Context second;
        Engine::Context::Scope scope(second);
        EXPECT_FALSE(AnalyticsService::IsInitialized()) << "a new game starts without the first game's facade";
        AnalyticsService::BackendList backends;
        backends.push_back(std::make_unique<ProbeBackend>(journal, "probe", false));
        // Provide installs a ready service with chosen backends, so this game's calls stay away
        // from the kit and the SDK.
        AnalyticsService::Provide(std::make_unique<AnalyticsService>(std::move(backends)));
        AnalyticsService::Current().TrackLevelFail(2, {1, 0});
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:2:1"}));
    EXPECT_EQ(&AnalyticsService::Current(), first);
    AnalyticsService::Current().TrackLevelFail(3, {4, 0});
    EXPECT_EQ(journal.size(), 1u) << "the first game still reports to its own backends";
    // One level_fail reached the SDK, that of level 3. Level 2 went to the second game's probe
    // alone.
    EXPECT_EQ(SdkEventNames(), (std::vector<std::string>{"level_fail"}));
    EXPECT_EQ(CountLogs("AnalyticsService has already been called"), 0);
}

// A component reaches its own game's provider through Of(context()) whichever game is current.
TEST_F(AnalyticsServiceTest, OfReachesTheGivenGameWhileAnotherIsCurrent) {
    AnalyticsService::Initialize();
    std::vector<std::string> journal;
    Engine::Context second;
    {
        Engine::Context::Scope scope(second);
        AnalyticsService::BackendList backends;
        backends.push_back(std::make_unique<ProbeBackend>(journal, "probe", false));
        AnalyticsService::Provide(std::make_unique<AnalyticsService>(std::move(backends)));
    }
    // The scope has ended, so the first game is current and the context passed in has to decide.
    AnalyticsService::Of(second).TrackLevelFail(5, {2, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:5:2"}));
    EXPECT_TRUE(SdkEventNames().empty()) << "the current game's backends got the other game's call";
    EXPECT_EQ(&AnalyticsService::Of(Engine::Context::Current()), &AnalyticsService::Current());
}

TEST_F(AnalyticsServiceTest, EachOperationReachesKitAndSdkInTheirOwnVocabulary) {
    AnalyticsService::Initialize();
    for (auto& c : TranslationCases()) {
        SCOPED_TRACE(c.operation);
        // Set again for each row, so that no row depends on an earlier one. It differs from the 7
        // passed in, which tells the two sources apart.
        Velmora::Current().velmoraSavedSettings.level = 4;
        // Both records grow through the loop; the sizes before the call mark where this row's
        // entries begin.
        const size_t kitBefore = KitEvents().size();
        const size_t sdkBefore = Platform::Analytics::AnalyticsSdk::Calls().size();
        c.call(AnalyticsService::Current());
        auto kit = KitEvents();
        ASSERT_EQ(kit.size() - kitBefore, c.kit.size());
        for (size_t i = 0; i < c.kit.size(); ++i) {
            EXPECT_EQ(kit[kitBefore + i].name, c.kit[i].name);
            EXPECT_EQ(kit[kitBefore + i].level, c.kit[i].level);
            EXPECT_EQ(kit[kitBefore + i].context, c.kit[i].context);
        }
        auto sdk = Platform::Analytics::AnalyticsSdk::Calls();
        ExpectSameCalls({sdk.begin() + static_cast<long>(sdkBefore), sdk.end()}, c.sdk);
    }
    // An exception in a backend is logged, not passed on to the caller, so the log has to be
    // checked for it.
    EXPECT_TRUE(logs.empty() || std::none_of(logs.begin(), logs.end(), [](auto& l) {
                    return l.level == Engine::LogLevel::Error;
                }));
}

TEST_F(AnalyticsServiceTest, DebugLogBackendWritesOneInformationLinePerCall) {
    Services::Analytics::Backends::DebugLogAnalyticsService debug;
    for (auto& c : TranslationCases()) {
        // Cleared for each row, so that a size of 1 means one line for this call.
        logs.clear();
        c.call(debug);
        ASSERT_EQ(logs.size(), 1u) << c.operation;
        EXPECT_EQ(logs[0].message, c.debugLine);
        EXPECT_EQ(logs[0].level, Engine::LogLevel::Info);
    }
}

TEST_F(AnalyticsServiceTest, KitBackendIsCalledBeforeTheSdkBackend) {
    const std::string tracePath = folder->File("trace.jsonl");
    ASSERT_TRUE(Engine::Trace::Open(tracePath));
    AnalyticsService::Initialize();
    AnalyticsService::Current().TrackInterstitialStarted("p");
    // Closed before reading, so that the file holds the complete trace.
    Engine::Trace::Close();
    std::vector<std::string> kinds;
    std::istringstream lines(*Engine::ReadWholeFile(tracePath));
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        // Both backends write to the one trace, so the order of its lines is the order of the
        // calls. Lines of other kinds are passed over.
        if (j["kind"] == "native" || j["kind"] == "sdk") kinds.push_back(j["kind"]);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"native", "sdk"}));
}

TEST_F(AnalyticsServiceTest, AFailingBackendIsLoggedAndTheNextStillGetsTheCall) {
    std::vector<std::string> journal;
    AnalyticsService::BackendList backends;
    // The failing backend stands first; placed last, it could not show that the one after it is
    // still called.
    backends.push_back(std::make_unique<ProbeBackend>(journal, "kit", true));
    backends.push_back(std::make_unique<ProbeBackend>(journal, "sdk", false));
    AnalyticsService::Provide(std::make_unique<AnalyticsService>(std::move(backends)));

    EXPECT_NO_THROW(AnalyticsService::Current().TrackLevelFail(9, {5, 1}));

    EXPECT_EQ(journal, (std::vector<std::string>{"kit:9:5", "sdk:9:5"}));
    ASSERT_EQ(CountLogs("backend kit is down"), 1);
    EXPECT_EQ(logs.back().level, Engine::LogLevel::Error);
}

}  // namespace
}  // namespace ServicesTest

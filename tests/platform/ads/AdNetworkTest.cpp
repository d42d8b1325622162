/*
 * Exercises the simulated ad network: its loads, shows, outcomes, notifications, call record and
 * settings. The fixture replaces the runtime's clock with a variable, and requests take effect
 * when At moves that clock and runs a frame. A test configures the network, loads, shows, steps
 * time and then compares the journal, into which the handlers for rewarded ads write what they
 * were told. Warnings and errors are gathered separately, so a test can count them.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdNetworkEvents.h"
#include "platform/ads/AdScreen.h"

namespace {

using namespace Platform::Ads;

const std::string UNIT = "unit-1";

// Owns the context, the clock and the lists the handlers fill. Tests move time by hand, so an ad
// of many seconds finishes in a few frames.
class AdsNetworkTest : public ::testing::Test {
protected:
    AdsNetworkTest() {
        runtime.SetRealClock([this] { return now; });
        connections += Engine::Log::MessageReceived().Connect([this](const std::string& m, const std::string&, Engine::LogLevel l) {
            // Anything above or below Info in kind is kept, so warnings and errors alike count as
            // problems.
            if (l != Engine::LogLevel::Info) problems.push_back(m);
        });
        FullscreenAdEvents& rewarded = events().Rewarded;
        connections += rewarded.OnAdDisplayed.Connect([this](const std::string&, const AdInfo* info) {
            // The info pointer may be null, when the network is set to give none, and must be
            // tested before use.
            journal.push_back(info ? "displayed " + info->creativeIdentifier : "displayed without info");
        });
        connections += rewarded.OnAdReceivedReward.Connect([this](const std::string&, const std::string& label, int n) {
            journal.push_back("reward " + label + " " + std::to_string(n));
        });
        connections += rewarded.OnAdHidden.Connect([this](const std::string&) { journal.push_back("hidden"); });
        connections += rewarded.OnAdDisplayFailed.Connect([this](const std::string&, int code) {
            journal.push_back("display failed " + std::to_string(code));
        });
    }
    AdNetworkEvents& events() { return context.Get<AdNetworkEvents>(); }
    // Jumps the clock to t and runs a single frame. The frame's own step stays 1/60 second however
    // far the clock jumps, so latencies and ad durations must follow the clock: going from At(4)
    // to At(11) passes seven seconds in one frame.
    void At(double t) {
        now = t;
        runtime.Frame(1 / 60.f);
    }
    // Takes the settings by value and zeroes the latency on its own copy. Even then the ad becomes
    // ready in a later frame, hence the small step of 0.01. A failed assertion here leaves this
    // helper, not the test that called it.
    void LoadRewarded(AdNetworkSettings settings) {
        settings.rewarded.loadLatencySeconds = 0;
        AdNetwork::Configure(settings);
        AdNetwork::LoadRewardedAd(UNIT);
        At(now + 0.01);
        ASSERT_TRUE(AdNetwork::IsRewardedAdReady(UNIT));
    }

    // Must stay ahead of runtime, which is a reference into it.
    Engine::Context context;
    Engine::Runtime& runtime = context.runtime();
    TempFolder folder;
    double now = 0;
    std::vector<std::string> journal;
    std::vector<std::string> problems;
    // Declared last and so destroyed first, before the journal, the problem list and the context
    // that the connected handlers refer to.
    Engine::Connections connections;
};

TEST_F(AdsNetworkTest, ALoadAnswersAfterItsLatency) {
    AdNetworkSettings s;
    s.interstitial.loadLatencySeconds = 1.5f;
    AdNetwork::Configure(s);
    int loaded = 0;
    // The returned connection is held in a local, keeping the handler's lifetime within this test,
    // as it refers to the local counter.
    auto onLoaded = events().Interstitial.OnAdLoaded.Connect([&](const std::string& unit) { loaded += unit == UNIT; });
    AdNetwork::LoadInterstitial(UNIT);
    At(1.4);
    EXPECT_FALSE(AdNetwork::IsInterstitialReady(UNIT));
    // The limit is inclusive: asked for at 0 with a latency of 1.5, the ad is ready at exactly
    // 1.5. Both values are exact in binary, so the comparison does not hang on rounding.
    At(1.5);
    EXPECT_TRUE(AdNetwork::IsInterstitialReady(UNIT));
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdsNetworkTest, FillRateDecidesAndFailuresReportAConfiguredCode) {
    // A fixed seed makes the draws repeatable, so the counts below do not vary from run to run.
    Engine::Random::Seed(7);
    AdNetworkSettings s;
    s.interstitial.loadLatencySeconds = 0;
    s.interstitial.fillRate = 0.5f;
    s.interstitial.loadErrorCodes = {204, -1009};
    AdNetwork::Configure(s);
    int loaded = 0;
    std::vector<int> codes;
    auto onLoaded = events().Interstitial.OnAdLoaded.Connect([&](const std::string&) { ++loaded; });
    auto onFailed = events().Interstitial.OnAdLoadFailed.Connect([&](const std::string&, int code) { codes.push_back(code); });
    for (int i = 0; i < 200; ++i) {
        // A fresh unit for each request keeps an ad that is already loaded from influencing the
        // next draw.
        AdNetwork::LoadInterstitial("u" + std::to_string(i));
        At(now + 0.01);
    }
    // Each of the 200 requests must be answered once, by a load or by a failure.
    EXPECT_EQ(loaded + static_cast<int>(codes.size()), 200);
    // About 100 of each are expected at a fill rate of 0.5; 60 is a wide margin that still rules
    // out a lopsided choice.
    EXPECT_GT(loaded, 60);
    EXPECT_GT(codes.size(), 60u);
    for (int code : codes) EXPECT_TRUE(code == 204 || code == -1009) << code;
    // Not all failures carry 204, so the code is not simply the first in the list.
    EXPECT_NE(std::count(codes.begin(), codes.end(), 204), static_cast<long>(codes.size()));
}

TEST_F(AdsNetworkTest, ARewardedAdWatchedToTheEndRewardsBeforeItHides) {
    AdNetworkSettings s;
    s.rewarded.durationSeconds = 10;
    LoadRewarded(s);
    AdNetwork::ShowRewardedAd(UNIT, "clear");
    At(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"displayed creative-1"}));
    At(4);
    AdScreenState screen = AdScreen::Current();
    EXPECT_TRUE(screen.showing);
    EXPECT_EQ(screen.format, AdFormat::Rewarded);
    // The countdown runs from the frame at 1 that displayed the ad, not from the earlier call to
    // show it: 1 + 10 - 4 leaves 7.
    EXPECT_NEAR(screen.secondsLeft, 7, 1e-3);
    EXPECT_FALSE(screen.closable);
    At(11);
    // Reward and hiding both fall due in the same frame at 11, and the reward has to be reported
    // first.
    EXPECT_EQ(journal, (std::vector<std::string>{"displayed creative-1", "reward reward 1", "hidden"}));
    EXPECT_FALSE(AdScreen::Current().showing);
    EXPECT_FALSE(AdNetwork::IsRewardedAdReady(UNIT));  // used up until the next load
}

// Each round loads anew, since showing uses up the loaded ad. The creative number goes up from one
// displayed ad to the next, which is why the second case expects creative-2; a failed one reports
// neither display nor hiding.
TEST_F(AdsNetworkTest, ScriptedOutcomesDecideHowTheNextAdEnds) {
    struct Case {
        const char* outcome;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"watched", {"displayed creative-1", "reward reward 1", "hidden"}},
        {"closed_early", {"displayed creative-2", "hidden"}},
        {"failed", {"display failed -23"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        LoadRewarded({});
        // Queued before the show, because it applies to the next ad shown.
        Platform::Ads::AdNetwork::QueueAdOutcome(c.outcome);
        AdNetwork::ShowRewardedAd(UNIT, "p");
        // Twenty steps of one second outlast the default rewarded duration of 15 seconds.
        for (int i = 0; i < 20; ++i) At(now + 1);
        EXPECT_EQ(journal, c.journal) << c.outcome;
    }
}

TEST_F(AdsNetworkTest, WithACloseButtonTheAdWaitsAndAnEarlyCloseForfeitsTheReward) {
    AdNetworkSettings s;
    s.waitForCloseButton = true;
    s.rewarded.durationSeconds = 5;
    LoadRewarded(s);
    AdNetwork::ShowRewardedAd(UNIT, "p");
    // This frame puts the ad on screen; the next jump of 10 seconds then passes its duration of 5.
    At(now + 0.1);
    At(now + 10);
    ASSERT_TRUE(AdScreen::Current().closable);  // countdown over, still on screen
    AdScreen::RequestClose();
    At(now + 0.1);
    // The reward waits for the close request but still comes before hiding.
    EXPECT_EQ(journal, (std::vector<std::string>{"displayed creative-1", "reward reward 1", "hidden"}));

    journal.clear();
    LoadRewarded(s);
    AdNetwork::ShowRewardedAd(UNIT, "p");
    At(now + 0.1);
    // Requested just 0.1 seconds after display, well short of the 5 that earn the reward, so the
    // ad hides without one.
    AdScreen::RequestClose();
    At(now + 0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"displayed creative-2", "hidden"}));
}

TEST_F(AdsNetworkTest, ShowingWhatIsNotLoadedFailsToDisplay) {
    AdNetwork::Configure({});
    AdNetwork::ShowRewardedAd(UNIT, "p");
    At(0.1);
    // The same code as for a scripted "failed" outcome, with no display or hiding reported.
    EXPECT_EQ(journal, (std::vector<std::string>{"display failed -23"}));
}

TEST_F(AdsNetworkTest, TheSdkKeyIsNeverRecordedOrTracedAndIsRequired) {
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(Engine::Trace::Open(path));
    AdNetwork::Configure({});
    AdNetwork::InitializeSdk();
    // Initialising without a key logs one problem and leaves the network uninitialised, even after
    // a further frame.
    EXPECT_EQ(problems.size(), 1u);
    At(1);
    EXPECT_FALSE(AdNetwork::IsInitialized());
    const std::string key = "k3zW1sx5aH5vLrracn";
    AdNetwork::SetSdkKey(key);
    AdNetwork::InitializeSdk();
    At(2);
    Engine::Trace::Close();
    EXPECT_TRUE(AdNetwork::IsInitialized());
    EXPECT_EQ(Engine::ReadWholeFile(path)->find(key), std::string::npos);
    for (auto& r : AdNetwork::Requests()) EXPECT_EQ(r.find(key), std::string::npos);
}

// The notifications are engine events: each raise is a trace line with its arguments, the
// ad information written out (null when the network gives none).
TEST_F(AdsNetworkTest, EveryNotificationIsTracedWithItsArgumentsAndTheAdInformation) {
    const std::string path = folder.File("trace.jsonl");
    ASSERT_TRUE(Engine::Trace::Open(path));
    AdNetworkSettings s;
    s.rewarded.durationSeconds = 1;
    for (bool withInfo : {true, false}) {
        s.rewarded.withAdInfo = withInfo;
        LoadRewarded(s);
        AdNetwork::ShowRewardedAd(UNIT, "clear");
        // The first step displays the ad, the second ends its one second, and the third is spare.
        for (int i = 0; i < 3; ++i) At(now + 1);
    }
    Engine::Trace::Close();
    std::vector<nlohmann::json> raised;
    std::istringstream lines(*Engine::ReadWholeFile(path));
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line);
        // The trace may hold other lines too; those of kind "event" whose name begins with
        // "AdNetwork." are kept, as pairs of name and arguments.
        if (j["kind"] == "event" && j["name"].get<std::string>().rfind("AdNetwork.", 0) == 0)
            raised.push_back({j["name"], j["args"]});
    }
    // Each entry is a pair that starts with a string, so nlohmann::json builds an object from this
    // list.
    const nlohmann::json info = {{"adUnitIdentifier", UNIT},         {"adFormat", "REWARDED"},
                                 {"networkName", "HouseAds"},        {"creativeIdentifier", "creative-1"},
                                 {"placement", "clear"},             {"revenue", 0.02}};
    // Parsed from text because a braced list of such pairs would become an object and lose the
    // order and the repeated names.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        ["AdNetwork.Rewarded.OnAdLoaded", ["unit-1"]],
        ["AdNetwork.Rewarded.OnAdDisplayed", ["unit-1", null]],
        ["AdNetwork.Rewarded.OnAdReceivedReward", ["unit-1", "reward", 1]],
        ["AdNetwork.Rewarded.OnAdHidden", ["unit-1"]],
        ["AdNetwork.Rewarded.OnAdLoaded", ["unit-1"]],
        ["AdNetwork.Rewarded.OnAdDisplayed", ["unit-1", null]],
        ["AdNetwork.Rewarded.OnAdReceivedReward", ["unit-1", "reward", 1]],
        ["AdNetwork.Rewarded.OnAdHidden", ["unit-1"]]
    ])");
    // Fills in the information for the first round: entry 1 is the first OnAdDisplayed, its
    // element 1 the arguments, and element 1 of those the null to replace. The second round's
    // entry keeps its null.
    nlohmann::json withInfo = expected;
    withInfo[1][1][1] = info;
    EXPECT_EQ(nlohmann::json(raised), withInfo);
}

struct SettingsCase {
    const char* text;
    const char* error;  // empty: accepted
};

// A session of hours asks the network thousands of times; its record keeps the latest calls.
TEST_F(AdsNetworkTest, TheRecordOfCallsKeepsTheLatestInOrderAndStaysBounded) {
    // Far more than the ceiling of twice REQUESTS_KEPT, so old entries have to be dropped along
    // the way.
    const size_t calls = 5 * AdNetwork::REQUESTS_KEPT + 7;
    for (size_t i = 0; i < calls; ++i) {
        AdNetwork::HideBanner("banner-" + std::to_string(i));
        // Checked after each call, as the record may grow to twice the number kept but no further,
        // even between two trims.
        ASSERT_LE(AdNetwork::Requests().size(), 2 * AdNetwork::REQUESTS_KEPT);
    }
    const auto& kept = AdNetwork::Requests();
    ASSERT_GE(kept.size(), AdNetwork::REQUESTS_KEPT);
    // Walks back from the newest entry: with i = 0 the last one must name banner-(calls - 1), with
    // i = 1 the one before it, so a gap or a swap would show.
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[kept.size() - 1 - i], "HideBanner(banner-" + std::to_string(calls - 1 - i) + ")");
}

TEST(AdsNetworkSettings, ParsesPartialDocumentsAndNamesTheBadMember) {
    const SettingsCase cases[] = {
        {R"({})", ""},
        {R"({"rewarded":{"fillRate":0.25,"loadErrorCodes":[1,2]},"unknown":true})", ""},
        {R"(not json)", "not a JSON object"},
        {R"({"interstitial":{"fillRate":1.5}})", "interstitial.fillRate must be between 0 and 1"},
        {R"({"interstitial":{"loadLatencySeconds":-1}})", "interstitial.loadLatencySeconds must be 0 or more"},
        {R"({"rewarded":{"revenue":"lots"}})", "rewarded.revenue has the wrong type"},
        {R"({"rewarded":{"loadErrorCodes":[]}})", "rewarded.loadErrorCodes must not be empty"},
        {R"({"rewarded":3})", "rewarded must be an object"},
    };
    for (const auto& c : cases) {
        AdNetworkSettings out;
        // A mark that differs from the default of 1, so a refused document that still altered the
        // output would be noticed.
        out.rewardAmount = 99;
        std::string error;
        const bool ok = AdNetworkSettings::Parse(c.text, out, error);
        // An empty expected error means the text is accepted. Unknown members do not count against
        // it, while a bad value is named by its path, such as interstitial.fillRate.
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        if (!ok) {
            EXPECT_EQ(out.rewardAmount, 99) << "unchanged: " << c.text;
        }
    }
    AdNetworkSettings partial;
    std::string error;
    // Giving one member of "rewarded" must leave the others at their defaults, here a duration of
    // 15, and must not touch "interstitial".
    ASSERT_TRUE(AdNetworkSettings::Parse(R"({"rewarded":{"fillRate":0.25}})", partial, error));
    EXPECT_EQ(partial.rewarded.fillRate, 0.25f);
    EXPECT_EQ(partial.rewarded.durationSeconds, 15.0f);
    EXPECT_EQ(partial.interstitial.fillRate, 1.0f);
}

TEST_F(AdsNetworkTest, TheRunTakesTheCommandLineFileAndFallsBackToDefaultsOnABadOne) {
    // WriteFileAtomically returns an error text, empty on success.
    ASSERT_EQ(Engine::WriteFileAtomically(folder.File(AdNetworkSettings::FILE_NAME), R"({"rewardAmount":3})"), "");
    EXPECT_EQ(AdNetworkSettings::LoadForRun().rewardAmount, 3);
    const std::string qa = folder.File("qa_ads.json");
    ASSERT_EQ(Engine::WriteFileAtomically(qa, R"({"rewardAmount":"x"})"), "");
    // From here on the file named by the "ads" option takes precedence over the one in the folder.
    context.Get<Engine::RunOptions>().Set("ads", qa);
    // The bad file yields the default of 1, not the 3 still present in the folder's file: there is
    // no second attempt with that one.
    EXPECT_EQ(AdNetworkSettings::LoadForRun().rewardAmount, 1);
    // A single problem overall, so the earlier valid load logged nothing.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("rewardAmount has the wrong type"), std::string::npos) << problems[0];
}

}  // namespace

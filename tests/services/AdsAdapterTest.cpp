/*
 * Checks how the ad adapter loads, shows and reports ads, against a simulated ad network whose
 * fill, timing and outcomes each test sets. A test usually adjusts a copy of the quick settings,
 * starts the adapter, calls its static show methods and then runs time forward. Results are read
 * back from the network's request list, the log, the analytics events and the stored impressions.
 * Settings go in with StartAdapter because loading begins there, and an outcome has to be queued
 * before the show call it is meant for.
 */
#include "ServicesFixture.h"
#include "platform/ads/AdNetworkEvents.h"
#include "platform/ads/AdScreen.h"
#include "RowName.h"

namespace ServicesTest {
namespace {

using Platform::Ads::AdNetwork;
using Services::Ads::ApplovinMax;

std::string InterstitialUnit() { return Platform::BuildSettings::Current().interstitialAdUnitId; }

class AdsAdapterTest : public ServicesFixture {
protected:
    // Runs before each test body, so analytics is already initialised when a test starts its
    // adapter.
    void SetUp() override {
        ServicesFixture::SetUp();
        Services::Analytics::AnalyticsService::Initialize();
    }
    // Compares whole strings, arguments included: a show request with another placement or unit id
    // is not counted.
    int Requests(const std::string& call) const {
        auto& r = AdNetwork::Requests();
        return static_cast<int>(std::count(r.begin(), r.end(), call));
    }
};

TEST_F(AdsAdapterTest, StartInitializesTheSdkLoadsBothFormatsAndCreatesAHiddenBanner) {
    ApplovinMax* adapter = StartAdapter();
    EXPECT_EQ(ApplovinMax::Of(*context), adapter);
    EXPECT_TRUE(ApplovinMax::IsInterstitialReady());
    EXPECT_TRUE(ApplovinMax::IsRewardedAdReady("any"));
    auto banner = AdNetwork::Banner(Platform::BuildSettings::Current().bannerAdUnitId);
    EXPECT_TRUE(banner.created);
    EXPECT_FALSE(banner.visible);
    // Zero alpha makes the banner's background fully transparent.
    EXPECT_EQ(banner.background, (Engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(adapter->InterstitialAdUnitId.placement, "DefaultInterstitial");
    EXPECT_EQ(adapter->RewardedAdUnitId.iOS, "REPLACEME");
    // The key is a credential: the request list names only its length.
    for (auto& r : AdNetwork::Requests()) EXPECT_EQ(r.find(ApplovinMax::MaxSdkKey()), std::string::npos) << r;
}

// The first adapter already accounts for one initialisation and one load, so a second adapter that
// started up before destroying itself would push either count to 2.
TEST_F(AdsAdapterTest, ASecondAdapterDestroysItsOwnObjectAndChangesNothing) {
    ApplovinMax* first = StartAdapter();
    auto* second = runtime->CreateObject("Ads (copy)");
    second->AddComponent<ApplovinMax>();
    Run(0.2);
    EXPECT_EQ(runtime->Find("Ads (copy)"), nullptr);
    EXPECT_EQ(ApplovinMax::Of(*context), first);
    EXPECT_EQ(Requests("InitializeSdk()"), 1);
    EXPECT_EQ(Requests("LoadInterstitial(" + InterstitialUnit() + ")"), 1);
}

TEST_F(AdsAdapterTest, TheAdapterSurvivesASceneLoad) {
    // The scene's builder is empty, so an "Ads" object found after the load can only be the one
    // made before it.
    runtime->RegisterScene("Game", [] {});
    StartAdapter();
    runtime->LoadScene("Game");
    Run(0.1);
    ASSERT_NE(ApplovinMax::Of(*context), nullptr);
    EXPECT_NE(runtime->Find("Ads"), nullptr);
}

// Each failed load is retried after a wait that doubles from 2 s and stops growing at 64 s. A
// successful load sets the attempt count back to 0.
TEST_F(AdsAdapterTest, InterstitialLoadFailuresBackOffFromTwoToSixtyFourSecondsAndResetOnSuccess) {
    auto settings = Quick();
    settings.interstitial.fillRate = 0;
    settings.interstitial.loadErrorCodes = {204};
    std::vector<double> failedAt;
    // Connected before the adapter starts, so that the failure of its very first load is recorded
    // too.
    Engine::Connection failures = Engine::Shared<Platform::Ads::AdNetworkEvents>().Interstitial.OnAdLoadFailed.Connect(
        [&](const std::string&, int) { failedAt.push_back(Engine::Time::timeAsDouble()); });
    ApplovinMax* adapter = StartAdapter(settings);
    // The seven waits add up to 190 s and one more second gives slack. Seven gaps need eight
    // recorded failures, hence the check below.
    Run(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
    ASSERT_GE(failedAt.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // Gap i lies between failures i and i + 1. The last two are both 64, which shows that the wait
    // has stopped doubling.
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i], 0.11) << "after failure " << i + 1;
    EXPECT_EQ(CountLogs("Interstitial failed to load with error code: 204"), static_cast<int>(failedAt.size()));

    AdNetwork::Configure(Quick());
    // The pending retry can be almost 64 s away, and the new settings only matter once it fires,
    // so 65 s covers the longest wait.
    Run(65);
    ASSERT_TRUE(ApplovinMax::IsInterstitialReady());
    EXPECT_EQ(adapter->interstitialRetryAttempt, 0);

    // Use it up with no fill behind it: the first failure after a success waits 2 s again.
    AdNetwork::Configure(settings);
    // Drops the earlier failures, so entry 0 is the failed reload after this ad and entry 1 its
    // first retry.
    failedAt.clear();
    ApplovinMax::ShowInterstitial("p", nullptr);
    Run(settings.interstitial.durationSeconds + 5);
    ASSERT_GE(failedAt.size(), 2u);
    EXPECT_NEAR(failedAt[1] - failedAt[0], 2, 0.11);
}

TEST_F(AdsAdapterTest, RewardedLoadFailuresUseTheSameBackOffWithoutALogLine) {
    auto settings = Quick();
    settings.rewarded.fillRate = 0;
    ApplovinMax* adapter = StartAdapter(settings);
    // Failures come at about 0, 2 and 6 s, so 6.5 s gives three attempts, with the next retry, 8 s
    // after the third, still pending.
    Run(2 + 4 + 0.5);
    EXPECT_EQ(adapter->rewardedRetryAttempt, 3);
    EXPECT_TRUE(adapter->IsInvoking(adapter->rewardedRetryCall));
    EXPECT_FALSE(HasLogStartingWith("Rewarded"));
    // Doubling without a limit would make the seventh wait 128 s; the cap holds it at 64.
    EXPECT_EQ(ApplovinMax::BackoffDelay(7), 64.0f);
}

TEST_F(AdsAdapterTest, ShowInterstitialWithNothingLoadedRunsTheCallbackAtOnceWithoutReport) {
    auto settings = Quick();
    settings.interstitial.fillRate = 0;
    StartAdapter(settings);
    int runs = 0;
    ApplovinMax::ShowInterstitial("p", [&] { ++runs; });
    // No time is run after the call, so the callback must have run inside ShowInterstitial itself.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(KitEventNames().empty());
    EXPECT_EQ(Requests("ShowInterstitial(" + InterstitialUnit() + ",p)"), 0);
}

TEST_F(AdsAdapterTest, AnInterstitialRunsItsCallbackOnceWhenHidden) {
    StartAdapter();
    int runs = 0;
    ApplovinMax::ShowInterstitial("level_done", [&] { ++runs; });
    // With an ad ready the callback is held back until the ad is hidden; running it here would let
    // the game go on underneath the ad.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Requests("ShowInterstitial(" + InterstitialUnit() + ",level_done)"), 1);
    FrameAt(realNow + 0.05);
    auto screen = Platform::Ads::AdScreen::Current();
    EXPECT_TRUE(screen.showing);
    EXPECT_EQ(screen.placement, "level_done");
    EXPECT_TRUE(screen.closable);
    Run(AdNetwork::Settings().interstitial.durationSeconds + 0.5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CountLogs("Interstitial dismissed"), 1);
    EXPECT_EQ(AdKitEventNames(), (std::vector<std::string>{"int_start", "int_shown"}));
    EXPECT_EQ(KitEvents().back().context, "level_done");
    EXPECT_TRUE(ApplovinMax::IsInterstitialReady());  // reloaded
}

TEST_F(AdsAdapterTest, AnInterstitialThatFailsToDisplayCompletesOnceAndReloads) {
    StartAdapter();
    int runs = 0;
    Platform::Ads::AdNetwork::QueueAdOutcome("failed");
    ApplovinMax::ShowInterstitial("p", [&] { ++runs; });
    Run(1);
    EXPECT_EQ(runs, 1);  // the game moves on as if no ad had been ready
    // The stored callback is emptied once used, so a later event for the same ad has nothing left
    // to run a second time.
    EXPECT_FALSE(static_cast<bool>(ApplovinMax::Of(*context)->onInterstitialShownCallback));
    EXPECT_EQ(CountLogs("Interstitial failed to display with error code: -23"), 1);
    // One load comes from the start and one from the failed display, which uses up the ad just as
    // a normal showing does.
    EXPECT_EQ(Requests("LoadInterstitial(" + InterstitialUnit() + ")"), 2);
    EXPECT_TRUE(ApplovinMax::IsInterstitialReady());
}

// One scripted ending of a rewarded ad and what the caller and the adapter should show for it.
struct RewardedCase {
    const char* outcome;
    std::vector<std::string> answers;     // what the caller heard, "true"/"false"
    bool rewShownBeforeAnswer;            // only meaningful when there is an answer
    // Whether the adapter still holds the close callback after the ad has ended.
    bool callbackStillPending;
};

// Combines the adapter fixture with gtest's parameter interface, so each row gets a fresh set-up
// and reads its case through GetParam.
class AdsRewardedOutcomeTest : public AdsAdapterTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(AdsRewardedOutcomeTest, TheCallerHearsAsTheAdEnds) {
    const RewardedCase& c = GetParam();
    StartAdapter();
    std::vector<std::string> answers;
    bool rewShownAtAnswer = false;
    Platform::Ads::AdNetwork::QueueAdOutcome(c.outcome);
    ApplovinMax::ShowRewardedAd("clear", [&](bool r) {
        answers.push_back(r ? "true" : "false");
        // The event names are read inside the callback, because only there can it be seen whether
        // rew_shown came before the answer; after the run the order is lost.
        auto names = KitEventNames();
        rewShownAtAnswer = std::find(names.begin(), names.end(), "rew_shown") != names.end();
    });
    Run(AdNetwork::Settings().rewarded.durationSeconds + 1);
    EXPECT_EQ(answers, c.answers);
    // Without an answer the flag just keeps its initial false and would say nothing about order.
    if (!answers.empty()) {
        EXPECT_EQ(rewShownAtAnswer, c.rewShownBeforeAnswer);
    }
    EXPECT_EQ(static_cast<bool>(ApplovinMax::Of(*context)->onRewardedCloseCallback), c.callbackStillPending);
    EXPECT_TRUE(ApplovinMax::IsRewardedAdReady("clear"));  // reloaded whatever happened
}

// A watched ad answers true before rew_shown is logged, while one closed early answers false after
// it. A failed display answers false with no rew_shown before it.
INSTANTIATE_TEST_SUITE_P(AdsOutcomes, AdsRewardedOutcomeTest,
                         ::testing::Values(RewardedCase{"watched", {"true"}, false, false},
                                           RewardedCase{"closed_early", {"false"}, true, false},
                                           RewardedCase{"failed", {"false"}, false, false}),
                         [](const auto& row) { return RowName(row.param.outcome); });

TEST_F(AdsAdapterTest, ARewardedCloseWithoutRewardAnswersFalseOnceAndALaterShowHasItsOwnAnswer) {
    StartAdapter();
    std::vector<bool> first, second;
    // Only the first show gets a queued outcome; the second runs with the network's default, which
    // grants the reward.
    Platform::Ads::AdNetwork::QueueAdOutcome("closed_early");
    ApplovinMax::ShowRewardedAd("a", [&](bool r) { first.push_back(r); });
    Run(1);
    EXPECT_EQ(AdKitEventNames(), (std::vector<std::string>{"rew_start", "rew_shown"}));
    ApplovinMax::ShowRewardedAd("b", [&](bool r) { second.push_back(r); });
    Run(AdNetwork::Settings().rewarded.durationSeconds + 1);
    EXPECT_EQ(first, (std::vector<bool>{false}));
    EXPECT_EQ(second, (std::vector<bool>{true}));
    // The reward line belongs to the second ad alone, as closing early earns none.
    EXPECT_EQ(CountLogs("Rewarded ad received reward"), 1);
}

// The placement kept is that of the last request that really put an ad on screen. "second" finds
// nothing loaded, so it completes at once and leaves "first" in place for the event and the
// adapter's field.
TEST_F(AdsAdapterTest, ShownEventsCarryThePlacementOfTheLastShowRequest) {
    auto settings = Quick();
    settings.interstitial.durationSeconds = 1;
    ApplovinMax* adapter = StartAdapter(settings);
    ApplovinMax::ShowInterstitial("first", nullptr);
    FrameAt(realNow + 0.05);  // displayed; nothing else is ready now
    int runs = 0;
    ApplovinMax::ShowInterstitial("second", [&] { ++runs; });
    EXPECT_EQ(runs, 1);  // no ready ad: at once
    Run(2);
    auto kit = KitEvents();
    ASSERT_FALSE(kit.empty());
    EXPECT_EQ(kit.back().name, "int_shown");
    EXPECT_EQ(kit.back().context, "first");
    EXPECT_EQ(adapter->interstitialShownPlacement, "first");
}

// The ad_format parameter carries the creative's name rather than a word such as interstitial, and
// the same revenue goes to analytics as a double and to the stored impression as a float.
TEST_F(AdsAdapterTest, EachDisplayedAdLogsOneAdImpressionWithTheCreativeAsFormat) {
    StartAdapter();
    ApplovinMax::ShowInterstitial("p", nullptr);
    Run(AdNetwork::Settings().interstitial.durationSeconds + 1);
    std::vector<Platform::Analytics::RecordedCall> impressions;
    for (auto& e : SdkEvents())
        if (e.name == "ad_impression") impressions.push_back(e);
    ASSERT_EQ(impressions.size(), 1u);
    using P = Platform::Analytics::Parameter;
    const double revenue = AdNetwork::Settings().interstitial.revenue;
    EXPECT_EQ(impressions[0].parameters,
              (std::vector<P>{{"ad_platform", std::string("applovinmax")},
                              {"ad_source", std::string("HouseAds")},
                              {"ad_unit_name", InterstitialUnit()},
                              {"ad_format", std::string("creative-1")},
                              {"currency", std::string("USD")},
                              {"value", revenue}}));
    const auto& stored = Game::TrackingModule::Impressions::ImpressionLogService::Log().impressions;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].cpm, static_cast<float>(revenue));
    EXPECT_EQ(stored[0].timestamp, 1'700'000'000);
}

// If the removed adapter were still listening to the network's events, both would handle the one
// display and the counts would be 2.
TEST_F(AdsAdapterTest, AnAdapterThatReplacesARemovedOneStoresEachImpressionOnce) {
    ApplovinMax* first = StartAdapter();
    Engine::Destroy(first->gameObject());
    Run(0.1);
    ASSERT_EQ(ApplovinMax::Of(*context), nullptr);
    StartAdapter();
    ApplovinMax::ShowInterstitial("p", nullptr);
    Run(AdNetwork::Settings().interstitial.durationSeconds + 1);
    EXPECT_EQ(Game::TrackingModule::Impressions::ImpressionLogService::Log().impressions.size(), 1u);
    auto names = SdkEventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ad_impression"), 1);
}

// The impression is stored even without ad information, with -1 as its cpm so that it differs from
// a real revenue of 0. No ad_impression event is sent, as there are no details to fill it.
TEST_F(AdsAdapterTest, ADisplayWithoutAdInformationIsStoredWithMinusOne) {
    auto settings = Quick();
    settings.rewarded.withAdInfo = false;
    StartAdapter(settings);
    ApplovinMax::ShowRewardedAd("p", [](bool) {});
    Run(AdNetwork::Settings().rewarded.durationSeconds + 1);
    const auto& stored = Game::TrackingModule::Impressions::ImpressionLogService::Log().impressions;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].cpm, -1.0f);
    EXPECT_EQ(stored[0].type, Game::TrackingModule::Impressions::Impression::Type::Rewarded);
    for (auto& e : SdkEvents()) EXPECT_NE(e.name, "ad_impression");
}

TEST_F(AdsAdapterTest, BannerShowsAndHidesOnlyWithALiveAdapter) {
    Services::Ads::AdsService::ShowBanner();  // no adapter: nothing
    // An empty request list shows that the call stops before it reaches the network, not merely
    // that no banner appears.
    EXPECT_TRUE(AdNetwork::Requests().empty());
    StartAdapter();
    const std::string unit = Platform::BuildSettings::Current().bannerAdUnitId;
    Services::Ads::AdsService::ShowBanner();
    EXPECT_TRUE(AdNetwork::Banner(unit).visible);
    Services::Ads::AdsService::HideBanner();
    EXPECT_FALSE(AdNetwork::Banner(unit).visible);
}

}  // namespace
}  // namespace ServicesTest

/*
 * Checks when an interstitial may be shown, and what the kit, the SDK and the caller learn from an
 * ad. The helpers move the game clock to exact times, send a request and note whether its action
 * ran inside the call: if it did, no ad opened. The windows come from the remote configuration, by
 * default 30 s after the start, 35 s after an interstitial and 45 s after a granted reward. Pacing
 * reads the same clock, so the times within a test must rise.
 */
#include <optional>

#include "ServicesFixture.h"
#include "kit/VelmoraRemoteConfig.h"

namespace ServicesTest {
namespace {

using Platform::Ads::AdNetwork;
using Services::Ads::AdsConstants;
using Services::Ads::AdsService;

// Pacing runs against an adapter whose ads display at once and close one frame later.
class AdsServiceTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Comes before the adapter, so that ad events have a provider to go to from the first one
        // on.
        Services::Analytics::AnalyticsService::Initialize();
        auto settings = Quick();
        settings.interstitial.durationSeconds = 0;
        settings.rewarded.durationSeconds = 0;
        StartAdapter(settings);
    }

    int Count(const char* kitEvent) const {
        // The list covers the whole test so far, so callers compare totals: 1 after the first ad,
        // 2 after the second.
        auto names = KitEventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), kitEvent));
    }

    // Asks for an interstitial at `t`; true when the action ran at once (no ad).
    bool RequestAt(double t, const char* placement = AdsConstants::AD_INTERSTITIAL_LEVEL_COMPLETE) {
        FrameAt(t);
        bool ran = false;
        AdsService::ShowInterstitialAd(placement, [&ran] { ran = true; });
        // Taken before another frame passes: an action that waits for the ad to close counts as
        // false.
        const bool atOnce = ran;
        lastActionRan = std::make_shared<bool>(ran);
        return atOnce;
    }

    // An interstitial whose request completes (the ad closes) exactly at `t`.
    void CompleteInterstitialAt(double t) {
        // With t = 100 the request goes out at 99, the ad is up at 99.5 and closes at 100. A
        // failed ASSERT leaves this helper, not the calling test.
        FrameAt(t - 1);
        bool done = false;
        AdsService::ShowInterstitialAd(AdsConstants::AD_INTERSTITIAL_LEVEL_COMPLETE, [&done] { done = true; });
        FrameAt(t - 0.5);  // displayed
        ASSERT_FALSE(done);
        FrameAt(t);  // closed
        ASSERT_TRUE(done);
        FrameAt(t + 0.1);  // the next one loaded
    }

    void RewardedEndsAt(double t, const char* outcome) {
        FrameAt(t - 1);
        // Queued ahead of the request, so that this ad takes the outcome.
        Platform::Ads::AdNetwork::QueueAdOutcome(outcome);
        AdsService::ShowRewardedAd(AdsConstants::AD_REWARDED_CLEAR_FIELD, [this](bool r) { rewardResults.push_back(r); });
        FrameAt(t - 0.5);
        FrameAt(t);
        FrameAt(t + 0.1);
    }

    void ApplyLocalDocument(const std::string& document) {
        const auto& build = Platform::BuildSettings::Current();
        // The file name must come from the same game id and version as the load below, or the load
        // looks for another document.
        const std::string name = VelmoraSpace::VelmoraRemoteConfig::DocumentName(build.gameId, build.appVersion);
        ASSERT_EQ(Engine::WriteFileAtomically(folder->File(name), document), "");
        VelmoraSpace::VelmoraRemoteConfig::LoadLocalGameConfig(build.gameId, build.appVersion);
    }

    std::shared_ptr<bool> lastActionRan;
    std::vector<bool> rewardResults;
};

TEST_F(AdsServiceTest, NoInterstitialDuringTheFirstThirtySeconds) {
    EXPECT_TRUE(RequestAt(29.9));
    EXPECT_EQ(Count("int_start"), 0);
    // The limit belongs to the allowed side: 29.9 is refused without an int_start, 30.0 passes.
    EXPECT_FALSE(RequestAt(30.0));
    EXPECT_EQ(Count("int_start"), 1);
}

TEST_F(AdsServiceTest, ACompletedInterstitialBlocksTheNextForThirtyFiveSeconds) {
    CompleteInterstitialAt(100);
    ASSERT_EQ(Count("int_start"), 1);
    // The window runs from the close at 100 to 135. Counted from the display at 99.5 it would end
    // at 134.5, and this request would pass.
    EXPECT_TRUE(RequestAt(134.9));
    EXPECT_EQ(Count("int_start"), 1);
    EXPECT_FALSE(RequestAt(135.0));
    EXPECT_EQ(Count("int_start"), 2);
}

TEST_F(AdsServiceTest, EachGameIsPacedByItsOwnAds) {
    CompleteInterstitialAt(100);
    // Declared before the second context, so the folder is destroyed after that context.
    std::optional<TempFolder> secondFolder;
    Engine::Context second;
    bool ranAtOnce = false;
    {
        Engine::Context::Scope scope(second);
        secondFolder.emplace();
        double secondNow = 0;
        second.runtime().SetRealClock([&secondNow] { return secondNow; });
        auto frameAt = [&](double t) {
            const double dt = t - secondNow;
            secondNow = t;
            second.runtime().Frame(static_cast<float>(dt));
        };
        Services::Analytics::AnalyticsService::Initialize();
        AdNetwork::Configure(Quick());
        second.runtime().CreateObject("Ads")->AddComponent<Services::Ads::ApplovinMax>();
        // Short frames give the new adapter time to load an ad before the clock jumps.
        for (double t = 0.05; t < 0.25; t += 0.05) frameAt(t);
        frameAt(101);
        // 101 s is past this game's 30 s start window but within 35 s of the other game's ad, so
        // shared pacing would run the action at once.
        AdsService::ShowInterstitialAd(AdsConstants::AD_INTERSTITIAL_LEVEL_COMPLETE, [&] { ranAtOnce = true; });
    }
    EXPECT_FALSE(ranAtOnce) << "the other game's interstitial does not hold this one's up";
    EXPECT_TRUE(RequestAt(101)) << "this game is still paced by its own";
}

TEST_F(AdsServiceTest, AGrantedRewardBlocksInterstitialsForFortyFiveSeconds) {
    RewardedEndsAt(200, "watched");
    ASSERT_EQ(rewardResults, (std::vector<bool>{true}));
    // The reward came at 200, and 200 + 45 = 245 is the first moment allowed again.
    EXPECT_TRUE(RequestAt(244.9));
    EXPECT_FALSE(RequestAt(245.0));
}

TEST_F(AdsServiceTest, ARewardedAdThatEndsWithoutRewardBlocksNothing) {
    RewardedEndsAt(200, "failed");
    ASSERT_EQ(rewardResults, (std::vector<bool>{false}));
    // One second after the failed ad, far inside the 45 s that a granted reward would block.
    EXPECT_FALSE(RequestAt(201));
}

TEST_F(AdsServiceTest, ARequestThatFindsNoAdStillStartsTheWindow) {
    FrameAt(50);
    Platform::Ads::AdNetworkSettings empty = Quick();
    empty.interstitial.fillRate = 0;
    empty.interstitial.durationSeconds = 0;
    // The ad already loaded stays usable; the empty fill rate applies to the next load.
    AdNetwork::Configure(empty);
    // Use up the loaded ad, then the reload finds no fill.
    CompleteInterstitialAt(51);
    ASSERT_FALSE(Services::Ads::ApplovinMax::IsInterstitialReady());

    EXPECT_TRUE(RequestAt(90));  // passes pacing, nothing loaded: the action runs at once
    EXPECT_EQ(Count("int_start"), 1);

    AdNetwork::Configure(Quick());
    AdNetwork::LoadInterstitial(Platform::BuildSettings::Current().interstitialAdUnitId);
    FrameAt(90.1);
    ASSERT_TRUE(Services::Ads::ApplovinMax::IsInterstitialReady());
    // An ad is ready, so this refusal is pacing alone. The window of the ad closed at 51 ended at
    // 86; the request at 90 opened a new one that lasts until 125.
    EXPECT_TRUE(RequestAt(124.9));
    EXPECT_FALSE(RequestAt(125.0));
}

TEST_F(AdsServiceTest, StartDelayZeroFromTheConfigurationAllowsAnInterstitialAtOnce) {
    ApplyLocalDocument(R"({"game_config":{"adConfig":{"skipAfterAppStart":0}}})");
    EXPECT_EQ(Velmora::Current().remoteConfig.adConfig.skipAfterAnyInterstitial, 35);
    // 0.3 s is inside the default start window, so the ad shows that the zero was taken up.
    EXPECT_FALSE(RequestAt(0.3));
    EXPECT_EQ(Count("int_start"), 1);
}

TEST_F(AdsServiceTest, ADocumentWithoutGameConfigKeepsTheDefaults) {
    ApplyLocalDocument(R"({"version":"7","game_config_typo":{"adConfig":{"skipAfterAppStart":0}}})");
    const AdConfig& c = Velmora::Current().remoteConfig.adConfig;
    EXPECT_EQ(c.skipAfterAppStart, 30);
    EXPECT_EQ(c.skipAfterAnyInterstitial, 35);
    EXPECT_EQ(c.skipAfterAnyRewarded, 45);
    // The values alone could be right while pacing used others, so the behaviour is checked as
    // well.
    EXPECT_TRUE(RequestAt(29.9));
}

TEST_F(AdsServiceTest, AGameConfigLackingSomeMembersKeepsTheirDefaults) {
    ApplyLocalDocument(R"({"game_config":{"adConfig":{"skipAfterAnyRewarded":10}}})");
    const AdConfig& c = Velmora::Current().remoteConfig.adConfig;
    EXPECT_EQ(c.skipAfterAppStart, 30);
    EXPECT_EQ(c.skipAfterAnyInterstitial, 35);
    EXPECT_EQ(c.skipAfterAnyRewarded, 10);
}

TEST_F(AdsServiceTest, RewardedCompletionIsReportedBeforeTheCallerHearsOfIt) {
    std::vector<std::string> kitAtAnswer;
    FrameAt(60);
    // The names are copied inside the callback; a rew_complete sent after the answer would be
    // missing from the copy.
    AdsService::ShowRewardedAd(AdsConstants::AD_REWARDED_CLEAR_FIELD, [&](bool) { kitAtAnswer = AdKitEventNames(); });
    Run(1);
    EXPECT_EQ(kitAtAnswer, (std::vector<std::string>{"rew_start", "rew_complete"}));
    auto sdk = SdkEventNames();
    EXPECT_EQ(sdk.back(), "rew_complete");
}

TEST_F(AdsServiceTest, RewardedWithoutAdapterAnswersFalseAndIsStillReported) {
    Engine::Destroy(Services::Ads::ApplovinMax::Of(*context)->gameObject());
    FrameAt(61);
    AdsService::ShowRewardedAd(AdsConstants::AD_REWARDED_CLEAR_FIELD, [this](bool r) { rewardResults.push_back(r); });
    // No frame runs after the request, so the answer has to come within the call.
    EXPECT_EQ(rewardResults, (std::vector<bool>{false}));
    EXPECT_EQ(KitEventNames(), (std::vector<std::string>{"rew_complete"}));
    EXPECT_FALSE(AdsService::IsRewardedAdReady(AdsConstants::AD_REWARDED_CLEAR_FIELD));
}

}  // namespace
}  // namespace ServicesTest

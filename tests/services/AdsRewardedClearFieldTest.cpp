/*
 * Presses the clear-field button and follows the press through a rewarded ad to the change on the
 * field. The button asks the ad adapter for a show, the simulated network ends it in the queued or
 * default way, and only a granted reward lets the clear run. The clear switches the sensors off,
 * decides a moment later which pucks go or merge, and switches the sensors back on. The
 * used-booster count in the level data shows whether it ran.
 */
#include "game/level/ButtonClearField.h"
#include "game/level/ClearField.h"
#include "game/level/LevelFixture.h"
#include "game/level/LevelManager.h"
#include "kit/Velmora.h"
#include "platform/ads/AdNetwork.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/ads/ApplovinMax.h"

namespace ServicesTest {
namespace {

using Platform::Ads::AdNetwork;

// The booster end to end: the button, a rewarded ad from the stand-in network, the clear.
class AdsRewardedClearFieldTest : public LevelTesting::LevelTest {
protected:
    AdsRewardedClearFieldTest() {
        ResetServices();
        // No latency and no duration, so a whole ad fits in a few frames. The network must be
        // configured before the adapter is added, because the adapter then starts loading.
        Platform::Ads::AdNetworkSettings quick;
        quick.initLatencySeconds = 0;
        quick.rewarded.loadLatencySeconds = 0;
        quick.rewarded.durationSeconds = 0;
        AdNetwork::Configure(quick);
        Object("Ads")->AddComponent<Services::Ads::ApplovinMax>();
        // The sensors sit on their own object, so switching them off leaves the button and the
        // clear running.
        sensors = Object("Sensors");
        Engine::GameObject* level = Object("Level");
        clear = Add<ClearField>(level, [&](ClearField& c) { c.raycastObject = sensors; });
        button = Add<ButtonClearField>(level, [&](ButtonClearField& b) { b.clearField = clear; });
        // Lets the SDK start and the first rewarded ad load before a test presses the button.
        Frames(5);
    }
    ~AdsRewardedClearFieldTest() override { ResetServices(); }
    static void ResetServices() {
        Platform::Analytics::AnalyticsSdk::Close();
    }
    // The shrink of the collider is a puck's only delayed call.
    static bool Shrinking(Puck* p) { return p->IsInvoking() || !p->collider->enabled(); }

    Engine::GameObject* sensors = nullptr;
    ClearField* clear = nullptr;
    ButtonClearField* button = nullptr;
};

// The lone 2 is removed, the two 4s pair up, and of three 8s two pair up and one is left over. The
// 1024 is alone too but stays, so being alone is not enough to be removed.
TEST_F(AdsRewardedClearFieldTest, AGrantedRewardThinsOutTheField) {
    const int values[] = {2, 4, 4, 8, 8, 8, 1024};
    std::vector<Puck*> pucks;
    // The raw puck pointers dangle once a puck is destroyed, so each check tests these references
    // first.
    std::vector<Engine::Ref<Engine::GameObject>> objects;
    for (size_t i = 0; i < std::size(values); ++i) {
        pucks.push_back(LaunchedPuck("Puck", {static_cast<float>(i) * 3.0f, 0}, values[i]));
        objects.emplace_back(pucks.back()->gameObject());
    }
    Engine::Input::PressButton(ButtonClearField::BUTTON_NAME);
    Frames(3);  // shown, rewarded, answered
    ASSERT_FALSE(sensors->activeSelf());
    Run(0.15f);  // the 0.1 s decision

    EXPECT_FALSE(objects[0]) << "the single 2 is removed";
    for (size_t i : {1u, 2u, 3u, 4u}) EXPECT_TRUE(objects[i] && Shrinking(pucks[i])) << "sent to merge: " << i;
    for (size_t i : {5u, 6u}) EXPECT_TRUE(objects[i] && !Shrinking(pucks[i])) << "untouched: " << i;
    EXPECT_EQ(LevelManager::CurrentLevelPlayData().usedBoosterCount, 1);

    // Brings the time since the reward to about 5.05 s, just short of the return; the next 0.2 s
    // passes it.
    Run(4.9f);
    EXPECT_FALSE(sensors->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(sensors->activeSelf()) << "sensors return 5.1 s after the reward";
}

TEST_F(AdsRewardedClearFieldTest, AnAdThatIsNotWatchedToTheEndClearsNothing) {
    for (const char* outcome : {"closed_early", "failed"}) {
        // A lone 2 is what a granted reward would remove, so its survival shows that the clear did
        // not run.
        Puck* single = LaunchedPuck("Puck", {0, 0}, 2);
        Engine::Ref<Engine::GameObject> kept(single->gameObject());
        Platform::Ads::AdNetwork::QueueAdOutcome(outcome);
        Engine::Input::PressButton(ButtonClearField::BUTTON_NAME);
        Run(0.5f);
        EXPECT_TRUE(kept) << outcome;
        EXPECT_TRUE(sensors->activeSelf()) << outcome;
        EXPECT_EQ(LevelManager::CurrentLevelPlayData().usedBoosterCount, 0) << outcome;
        // Removed so that the next outcome also starts with a single 2.
        Engine::Destroy(single->gameObject());
        Run(0.1f);
    }
}

// The count rises by one per press, which also needs a new ad to have loaded after the first was
// used.
TEST_F(AdsRewardedClearFieldTest, EachPressNeedsItsOwnAd) {
    for (int use = 1; use <= 2; ++use) {
        Engine::Input::PressButton(ButtonClearField::BUTTON_NAME);
        Run(0.5f);
        EXPECT_EQ(LevelManager::CurrentLevelPlayData().usedBoosterCount, use);
    }
    int shows = 0;
    for (auto& r : AdNetwork::Requests()) shows += r.starts_with("ShowRewardedAd(");
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(Platform::Haptics::LightCount(), 2);
}

}  // namespace
}  // namespace ServicesTest

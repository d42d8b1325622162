/*
 * Checks the stored log of ad impressions and the events drawn from it. An impression goes through
 * SaveNewImpression, which sends its earnings, adds it to the log while the first seven days last,
 * and reports configured milestones once. Names such as imp_d1_2 and ltv_d1_15 hold a day and a
 * threshold, in impression units or in cents, both counted from the first start. Init must run
 * first, since it reads or begins the file. Most of the remaining tests damage, link or lock that
 * file, or replace the clock; the last ones call the format and milestone code directly.
 */
#include <unistd.h>

#include <chrono>

#include "ServicesFixture.h"
#include "UnreadableFile.h"
#include "services/impressions/ImpressionLogFormat.h"
#include "services/impressions/MilestoneProgress.h"

namespace ServicesTest {
namespace {

using namespace Game::TrackingModule::Impressions;

// The JSON texts below spell this number out, so a change here has to be made there as well.
constexpr int32_t kStart = 1'700'000'000;
constexpr int32_t kDay = 24 * 3600;

class ImpressionLogTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Set before a test calls Init, so that a fresh log starts at kStart and offsets count
        // from there.
        unixNow = kStart;
    }
    // One displayed ad at `offset` seconds after the start, as the listener hands it over.
    void Impress(Impression::Type type, int32_t offset, float cpm) {
        // The clock moves along with the stamp, so code that reads the time during the call finds
        // the same second.
        unixNow = kStart + offset;
        ImpressionLogService::SaveNewImpression(type, kStart + offset, cpm);
    }
    // A missing file and an empty one both give "", so tests that care about the difference ask
    // FileExists.
    std::string FileText() const { return Engine::ReadWholeFile(ImpressionLogService::GetDataFilePath()).value_or(""); }
    // What remains once the earnings events are taken out. The SDK's record goes on across
    // RestartGame, so a milestone repeated after a restart would show up twice.
    std::vector<std::string> Milestones() const {
        auto names = SdkEventNames();
        std::erase_if(names, [](const std::string& n) { return n.starts_with("ads_"); });
        return names;
    }
    // Values of one earnings event in the SDK, and its kit contexts.
    std::vector<double> SdkValues(const std::string& event) const {
        // Each matching event is also checked for its form: two parameters, the value first and
        // the currency second. The value must be held as a double, or std::get throws.
        std::vector<double> values;
        for (auto& e : SdkEvents())
            if (e.name == event) {
                EXPECT_EQ(e.parameters.size(), 2u);
                EXPECT_EQ(e.parameters[0].name, "value");
                EXPECT_EQ(e.parameters[1], (Platform::Analytics::Parameter{"currency", std::string("USD")}));
                values.push_back(std::get<double>(e.parameters[0].value));
            }
        return values;
    }
    // The kit gets the amount as text with two decimals, such as "0.05 USD", where the SDK gets a
    // number.
    std::vector<std::string> KitContexts(const std::string& event) const {
        std::vector<std::string> contexts;
        for (auto& e : KitEvents())
            if (e.name == event) contexts.push_back(e.context);
        return contexts;
    }
};

TEST_F(ImpressionLogTest, AFreshInstallWritesAnEmptyLogStartingNow) {
    ImpressionLogService::Init();
    // The file is there after Init alone, before any impression. The comparison is exact, so it
    // also fixes the order of the members and the absence of spaces.
    EXPECT_EQ(FileText(), R"({"firstStartTimestamp":1700000000,"impressions":[],"registeredEvents":[]})");
}

TEST_F(ImpressionLogTest, TwoInterstitialsReachImpD1TwoOnce) {
    ImpressionLogService::Init();
    Impress(Impression::Type::Interstitial, 600, 0.01f);
    EXPECT_TRUE(Milestones().empty());
    Impress(Impression::Type::Interstitial, 1200, 0.01f);
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d1_2"}));
    // The third unit is past the threshold of 2 as well; the name stored in registeredEvents keeps
    // the milestone from going out again.
    Impress(Impression::Type::Interstitial, 1800, 0.01f);
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d1_2"}));
    EXPECT_EQ(ImpressionLogService::Log().registeredEvents, (std::vector<std::string>{"imp_d1_2"}));
    EXPECT_NE(FileText().find(R"("registeredEvents":["imp_d1_2"])"), std::string::npos);
    auto kit = KitEvents();
    EXPECT_TRUE(std::any_of(kit.begin(), kit.end(), [](auto& e) { return e.name == "imp_d1_2" && e.context.empty(); }));
}

TEST_F(ImpressionLogTest, OneRewardedCountsTwoUnits) {
    ImpressionLogService::Init();
    // An interstitial is one unit and a rewarded ad two, so a single one reaches the threshold of
    // 2.
    Impress(Impression::Type::Rewarded, 60, 0.02f);
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d1_2"}));
}

TEST_F(ImpressionLogTest, FloatRevenueOfFiveFiveSixCentsReachesLtvD1Fifteen) {
    ImpressionLogService::Init();
    // The second ad makes two units and reaches imp_d1_2; the third brings the money from 0.10 to
    // 0.16 and so past the 15 cents of ltv_d1_15.
    for (auto [offset, cpm] : {std::pair{100, 0.05f}, {200, 0.05f}, {300, 0.06f}}) Impress(Impression::Type::Interstitial, offset, cpm);
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d1_2", "ltv_d1_15"}));

    auto earnings = SdkValues("ads_earnings");
    ASSERT_EQ(earnings.size(), 3u);
    // 0.05f widened to double is not the double 0.05, so the expected value takes the same way
    // through float.
    EXPECT_DOUBLE_EQ(earnings[0], static_cast<double>(0.05f));
    EXPECT_DOUBLE_EQ(earnings[2], static_cast<double>(0.06f));
    auto totals = SdkValues("ads_total_earnings");
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_DOUBLE_EQ(totals[2], static_cast<double>(0.05f + 0.05f + 0.06f));
    // The float sum lies just under 0.16. The SDK gets it as it is, while the kit's text below
    // rounds it to 0.16.
    EXPECT_LT(totals[2], 0.16);
    EXPECT_EQ(KitContexts("ads_earnings"), (std::vector<std::string>{"0.05 USD", "0.05 USD", "0.06 USD"}));
    EXPECT_EQ(KitContexts("ads_total_earnings"), (std::vector<std::string>{"0.05 USD", "0.10 USD", "0.16 USD"}));
}

TEST_F(ImpressionLogTest, OnDayEightAnImpressionOnlySendsEarnings) {
    ImpressionLogService::Init();
    // Days count from 1, so seven full days and ten seconds fall on day 8. The log is closed by
    // then: the ad is not stored and no total is sent.
    Impress(Impression::Type::Interstitial, 7 * kDay + 10, 0.03f);
    EXPECT_EQ(SdkEventNames(), (std::vector<std::string>{"ads_earnings"}));
    EXPECT_TRUE(ImpressionLogService::Log().impressions.empty());
    EXPECT_EQ(FileText(), R"({"firstStartTimestamp":1700000000,"impressions":[],"registeredEvents":[]})");
}

TEST_F(ImpressionLogTest, AnImpressionWithoutRevenueSendsNoEarnings) {
    ImpressionLogService::Init();
    // One unit stays below the lowest impression threshold, so an empty event list means that
    // neither earnings nor a total went out.
    Impress(Impression::Type::Interstitial, 10, -1);
    EXPECT_TRUE(SdkEventNames().empty());
    EXPECT_EQ(ImpressionLogService::Log().impressions.size(), 1u);
}

// -1 marks an impression the SDK gave no ad information for: it counts as an impression, and
// adds nothing to the money.
TEST_F(ImpressionLogTest, ImpressionsWithoutAdInformationAreNoRevenue) {
    // Three units reach imp_d1_3 with the third ad, whose revenue is unknown. 1.00 + 0.50 reaches
    // the 150 cents with the fourth; had each -1 been added as money, the total would be far
    // below.
    Velmora::Current().remoteConfig.adConfig.impressionEvents = {"ltv_d1_150", "imp_d1_3"};
    ImpressionLogService::Init();
    for (auto [offset, cpm] : {std::pair{100, 1.0f}, {200, -1.0f}, {300, -1.0f}, {400, 0.5f}})
        Impress(Impression::Type::Interstitial, offset, cpm);
    // Four totals stand against two earnings: an ad without revenue repeats the total reached so
    // far.
    EXPECT_EQ(KitContexts("ads_total_earnings"), (std::vector<std::string>{"1.00 USD", "1.00 USD", "1.00 USD", "1.50 USD"}));
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d1_3", "ltv_d1_150"}));
    EXPECT_EQ(KitContexts("ads_earnings"), (std::vector<std::string>{"1.00 USD", "0.50 USD"}));
    EXPECT_NE(FileText().find(R"({"type":0,"timestamp":1700000200,"cpm":-1})"), std::string::npos) << "the marker is kept";
}

TEST_F(ImpressionLogTest, AStartOfZeroBecomesOneSecondBeforeTheEarliestImpression) {
    // The list of reported milestones is left out on purpose; a log without it still reads, with
    // nothing reported yet.
    ASSERT_EQ(Engine::WriteFileAtomically(ImpressionLogService::GetDataFilePath(),
                                          R"({"firstStartTimestamp":0,"impressions":[{"type":0,"timestamp":1700000500,"cpm":0.01}]})"),
              "");
    ImpressionLogService::Init();
    Impress(Impression::Type::Interstitial, 900, 0.01f);
    // The stored stamp is kStart + 500, and one second less gives 499. Without a start, no day
    // could be counted for the milestones.
    EXPECT_EQ(ImpressionLogService::Log().firstStartTimestamp, kStart + 499);
    EXPECT_EQ(ImpressionLogService::Log().impressions.size(), 2u);
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d1_2"}));
    EXPECT_NE(FileText().find(R"({"firstStartTimestamp":1700000499,)"), std::string::npos);
}

TEST_F(ImpressionLogTest, ADayTwoMilestoneCountsUnitsFromDayOne) {
    Velmora::Current().remoteConfig.adConfig.impressionEvents = {"imp_d2_10", "imp_d1_10"};
    ImpressionLogService::Init();
    // Revenue of 0 keeps money milestones out of the way, so units alone decide.
    for (int i = 0; i < 9; ++i) Impress(Impression::Type::Interstitial, 100 + i, 0);
    Impress(Impression::Type::Interstitial, kDay + 100, 0);  // the tenth unit, on day 2
    // Ten units by day 2 reach imp_d2_10. imp_d1_10 stays out although the total is ten, because
    // day 1 closed with nine.
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d2_10"}));
}

TEST_F(ImpressionLogTest, DaysPassOnTheGamesRealTimeClockSoAVirtualDayReachesDayTwo) {
    // Stamps follow the run's own clock in a headless game only; a windowed one reads the wall
    // clock.
    context->Get<Engine::RunOptions>().Set("headless", "1");
    ImpressionHelper::SetUnixClock(nullptr);  // the game's own clock: virtual, as headless
    Velmora::Current().remoteConfig.adConfig.impressionEvents = {"imp_d2_10", "imp_d1_10"};
    FrameAt(1);
    // The log starts at second 1 of the run, so the nine ads at seconds 2 to 10 fall on day 1, and
    // kDay + 20 is more than a full day later.
    ImpressionLogService::Init();
    for (int i = 0; i < 9; ++i) {
        FrameAt(2 + i);
        ImpressionLogService::SaveNewImpression(Impression::Type::Interstitial, ImpressionHelper::CurrentTimestamp(), 0);
    }
    FrameAt(kDay + 20);  // a day of the run's clock, in no time on the wall clock
    ImpressionLogService::SaveNewImpression(Impression::Type::Interstitial, ImpressionHelper::CurrentTimestamp(), 0);
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d2_10"}));
}

// Headless runs in one data folder are one long run: each process's virtual clock goes on from
// the log's last stamp, so the log stays oldest first and a day of runs reaches day 2.
TEST_F(ImpressionLogTest, HeadlessStampsContinueFromTheStoredLogAcrossProcesses) {
    Velmora::Current().remoteConfig.adConfig.impressionEvents = {"imp_d2_10"};
    for (int process = 0; process < 2; ++process) {
        if (process) RestartGame();
        context->Get<Engine::RunOptions>().Set("headless", "1");  // each process is started headless
        // Each process counts from zero again, so the continuation has to come from the stored log
        // and not from this clock.
        realNow = 0;  // a new process's clock
        ImpressionHelper::SetUnixClock(nullptr);
        FrameAt(1);
        ImpressionLogService::Init();
        for (int i = 1; i <= (process ? 1 : 9); ++i) {
            // The first process stamps an ad every two hours, the ninth at hour 18. The second has
            // its one ad at hour 8 of its own clock, which makes hour 26 in all and so day 2.
            FrameAt(i * 2 * 3600.0 + (process ? 6 * 3600 : 0));
            ImpressionLogService::SaveNewImpression(Impression::Type::Interstitial, ImpressionHelper::CurrentTimestamp(), 0);
        }
    }
    const auto& impressions = ImpressionLogService::Log().impressions;
    ASSERT_EQ(impressions.size(), 10u);
    EXPECT_TRUE(std::is_sorted(impressions.begin(), impressions.end(), [](auto& a, auto& b) { return a.timestamp < b.timestamp; }));
    // The second process took up the log's last stamp when its clock stood at 1 s, so its ad at 8
    // h lies 8 h less one second after it.
    EXPECT_EQ(impressions[9].timestamp - impressions[8].timestamp, 8 * 3600 - 1) << "no gap between the processes";
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d2_10"}));
}

// Windowed, the game's clock is monotonic and stands still while the machine sleeps: stamps
// read the wall clock itself.
TEST_F(ImpressionLogTest, WindowedStampsAreTheWallClock) {
    ImpressionHelper::SetUnixClock(nullptr);
    const auto wall = [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    // The game clock jumps by six hours while the wall clock hardly moves. The tolerance of 2 s
    // covers the rounding to whole seconds and a slow run.
    for (double gameClock : {1.0, 6 * 3600.0}) {
        FrameAt(gameClock);
        EXPECT_NEAR(ImpressionHelper::CurrentTimestamp(), wall(), 2.0) << "game clock at " << gameClock;
    }
}

TEST_F(ImpressionLogTest, MilestonesAreReportedOncePerDeviceAcrossRestarts) {
    ImpressionLogService::Init();
    Impress(Impression::Type::Rewarded, 60, 0);
    RestartGame();
    ImpressionLogService::Init();
    // The rewarded ad left two units in the file, so these three make 3, 4 and 5, and the last one
    // reaches imp_d1_5.
    Impress(Impression::Type::Interstitial, 120, 0);
    Impress(Impression::Type::Interstitial, 180, 0);
    Impress(Impression::Type::Interstitial, 240, 0);
    auto names = Milestones();
    // The names of both runs are counted together, so a repeat after the restart would make this
    // 2.
    EXPECT_EQ(std::count(names.begin(), names.end(), "imp_d1_2"), 1);
    EXPECT_EQ(names.back(), "imp_d1_5");
}

// A log as the game writes it, cut short within its impressions: what came before the break is
// kept, and since the reported milestones are lost, none of them goes out a second time.
TEST_F(ImpressionLogTest, ACutShortLogKeepsWhatReadsAndRepeatsNoMilestone) {
    ImpressionLog stored;
    stored.firstStartTimestamp = kStart;
    stored.impressions = {{Impression::Type::Interstitial, kStart + 100, 0.05f}, {Impression::Type::Interstitial, kStart + 200, 0.05f},
                          {Impression::Type::Rewarded, kStart + 300, 0.05f}};
    stored.registeredEvents = {"imp_d1_2"};
    const std::string whole = WriteImpressionLog(stored);
    // Keeps 14 characters of the third impression, up to {"type":1,"tim. The reported milestones
    // follow the impressions in the file, so the cut takes all of them.
    const std::string cut = whole.substr(0, whole.find(R"({"type":1)") + 14);
    ASSERT_EQ(Engine::WriteFileAtomically(ImpressionLogService::GetDataFilePath(), cut), "");
    ImpressionLogService::Init();
    const std::string path = ImpressionLogService::GetDataFilePath();
    EXPECT_EQ(CountLogs("The impression log " + path + " is damaged (the text breaks off); kept 2 impressions and 0 " +
                        "reported milestones; the list of reported milestones is lost, so every configured one counts " +
                        "as reported; the file as found is kept as " + path + ".unreadable"),
              1);
    // The copy has to hold the bytes as found, because the log itself has been written anew by
    // now.
    EXPECT_EQ(Engine::ReadWholeFile(path + ".unreadable").value_or(""), cut);
    ImpressionLog reread;
    std::string error;
    ASSERT_TRUE(ReadImpressionLog(FileText(), reread, error)) << "written whole again at once: " << error;
    EXPECT_EQ(reread.firstStartTimestamp, kStart);
    EXPECT_EQ(reread.impressions.size(), 2u);

    // The third unit is past the threshold of 2 again. It stays silent because, with the list
    // lost, each configured name counts as reported.
    Impress(Impression::Type::Interstitial, 400, 0.05f);
    EXPECT_TRUE(Milestones().empty());
    // The two impressions kept and the new one make 0.15; the one that was cut off is not counted.
    EXPECT_EQ(KitContexts("ads_total_earnings"), (std::vector<std::string>{"0.15 USD"}));
    EXPECT_EQ(ImpressionLogService::Log().impressions.size(), 3u);
}

// The game never writes an empty log: one is damaged, not a first start.
TEST_F(ImpressionLogTest, AnEmptyLogIsDamagedNotNew) {
    ASSERT_EQ(Engine::WriteFileAtomically(ImpressionLogService::GetDataFilePath(), ""), "");
    ImpressionLogService::Init();
    EXPECT_TRUE(HasLogStartingWith("The impression log " + ImpressionLogService::GetDataFilePath() +
                                   " is damaged (the file is empty); kept 0 impressions"));
    EXPECT_TRUE(Engine::FileExists(ImpressionLogService::GetDataFilePath() + ".unreadable"));
    // Three units would reach imp_d1_2 if this were taken for a first start.
    for (int offset : {60, 120, 180}) Impress(Impression::Type::Interstitial, offset, 0.01f);
    EXPECT_TRUE(Milestones().empty()) << "the milestones this device reported are unknown";
    EXPECT_EQ(ImpressionLogService::Log().impressions.size(), 3u);
}

// One mistyped member costs that member alone: the window, the other impressions and the
// milestones already reported stay.
TEST_F(ImpressionLogTest, OneMistypedMemberCostsOnlyItself) {
    std::string impressions;
    // Counted from 1, so that the fifth entry, whose cpm is text, is "impression 5" in the
    // message.
    for (int i = 1; i <= 12; ++i)
        impressions += std::string(i > 1 ? "," : "") + R"({"type":0,"timestamp":)" + std::to_string(kStart + 100 * i) +
                       (i == 5 ? R"(,"cpm":"0.01"})" : R"(,"cpm":0.01})");
    ASSERT_EQ(Engine::WriteFileAtomically(ImpressionLogService::GetDataFilePath(),
                                          R"({"firstStartTimestamp":1700000000,"impressions":[)" + impressions +
                                              R"(],"registeredEvents":["imp_d1_2","imp_d1_5","imp_d1_10"]})"),
              "");
    ImpressionLogService::Init();
    // One error is expected for the whole damaged file.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](auto& l) { return l.level == Engine::LogLevel::Error; }), 1);
    EXPECT_TRUE(HasLogStartingWith("The impression log " + ImpressionLogService::GetDataFilePath() +
                                   " is damaged (impression 5: cpm is not a number, kept as no ad information); kept 12 "
                                   "impressions and 3 reported milestones; the file as found"));
    const ImpressionLog& log = ImpressionLogService::Log();
    EXPECT_EQ(log.firstStartTimestamp, kStart);
    EXPECT_EQ(log.registeredEvents, (std::vector<std::string>{"imp_d1_2", "imp_d1_5", "imp_d1_10"}));

    // The first of these ads is unit 13 and reaches imp_d3_10, the eighth is unit 20 and reaches
    // imp_d3_20. Both need the twelve stored units and the old start, which puts these ads on day
    // 3.
    for (int i = 1; i <= 8; ++i) Impress(Impression::Type::Interstitial, 2 * kDay + 10 * i, 0.01f);
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d3_10", "imp_d3_20"})) << "counted from the first start";
    // Eleven stored cents, since the mistyped fifth adds nothing, and eight new ones make 0.19.
    EXPECT_EQ(KitContexts("ads_total_earnings").back(), "0.19 USD");
}

TEST_F(ImpressionLogTest, ALogThatCannotBeReadIsNeverWrittenOver) {
    ImpressionLogService::Init();
    // Gives the file a reported milestone and an impression that a careless save would lose.
    Impress(Impression::Type::Rewarded, 60, 0.05f);  // reaches imp_d1_2, stored
    const std::string stored = FileText();
    RestartGame();  // and the file can no longer be read
    {
        // The file is unreadable for as long as this object lives, so the block has to end before
        // FileText reads it again.
        UnreadableFile unreadable(ImpressionLogService::GetDataFilePath());
        if (!unreadable.ok()) GTEST_SKIP() << "cannot make a file unreadable here";
        ImpressionLogService::Init();
        // Two units at once, enough to repeat imp_d1_2 if the unread list were taken for an empty
        // one.
        Impress(Impression::Type::Rewarded, 120, 0.05f);
        Impress(Impression::Type::Interstitial, 180, 0.05f);
        // Two, not three: the impression in the file could not be loaded, and the new ones are not
        // mixed with it.
        EXPECT_EQ(ImpressionLogService::Log().impressions.size(), 2u) << "this session's impressions stay in memory";
    }
    EXPECT_EQ(FileText(), stored) << "earlier impressions, the start and the milestones are kept";
    // Two impressions were saved after the failed read, but the error must not come back with each
    // of them.
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](auto& l) { return l.message.find("kept in memory") != std::string::npos; }), 1)
        << "the error is logged once";
    EXPECT_EQ(Milestones(), (std::vector<std::string>{"imp_d1_2"})) << "no milestone is reported a second time";
    // One ad before the restart and two after it.
    EXPECT_EQ(SdkValues("ads_earnings").size(), 3u) << "each impression's earnings still go out";
}

TEST_F(ImpressionLogTest, ALinkInPlaceOfTheLogIsNotFollowedNorCopied) {
    // Beside the test's folder and not in it, so the link leads out of the data folder. For the
    // same reason the test removes it itself at the end.
    const std::string outside = folder->path() + "-outside", secret = outside + "/elsewhere.txt";
    ASSERT_TRUE(std::filesystem::create_directory(outside));
    ASSERT_EQ(Engine::WriteFileAtomically(secret, "not an impression log"), "");
    ASSERT_EQ(::symlink(secret.c_str(), ImpressionLogService::GetDataFilePath().c_str()), 0);
    ImpressionLogService::Init();
    Impress(Impression::Type::Interstitial, 60, 0.01f);
    // A damaged log is normally copied to this name; through the link, that would bring the
    // target's text into the data folder.
    EXPECT_FALSE(Engine::FileExists(ImpressionLogService::GetDataFilePath() + ".unreadable")) << "no copy of the target";
    // Neither Init nor the save after it may write through the link.
    EXPECT_EQ(Engine::ReadWholeFile(secret).value_or(""), "not an impression log");
    EXPECT_TRUE(HasLogStartingWith(ImpressionLogService::GetDataFilePath() + " is a link to " + secret));
    EXPECT_FALSE(std::filesystem::is_symlink(ImpressionLogService::GetDataFilePath())) << "a log of its own was begun";
    EXPECT_EQ(ImpressionLogService::Log().impressions.size(), 1u);
    std::filesystem::remove_all(outside);
}

// A linked log dropped the milestones and the earnings at every start; one inside the folder
// is now kept as a file of its own.
TEST_F(ImpressionLogTest, ALogLinkedInsideTheFolderKeepsItsImpressions) {
    ImpressionLogService::Init();
    Impress(Impression::Type::Interstitial, 60, 0.01f);
    const std::string log = ImpressionLogService::GetDataFilePath(), kept = folder->File("kept_log.json");
    ASSERT_EQ(std::rename(log.c_str(), kept.c_str()), 0);
    // The target is relative, so it is looked up from the folder that holds the link.
    ASSERT_EQ(::symlink("kept_log.json", log.c_str()), 0);
    // Init runs again without a restart and has to read the file afresh, here through the link.
    ImpressionLogService::Init();
    EXPECT_EQ(ImpressionLogService::Log().impressions.size(), 1u);
    Impress(Impression::Type::Rewarded, 120, 0.01f);
    // The link has given way to a regular file, so later saves no longer depend on kept_log.json.
    // The count below shows that the first impression came along.
    EXPECT_FALSE(std::filesystem::is_symlink(log));
    EXPECT_EQ(ImpressionLogService::Log().impressions.size(), 2u);
}

TEST_F(ImpressionLogTest, HelperEventsGoToTheSdkAndThenToTheKit) {
    ImpressionHelper::TrackEvent("imp_d3_10");
    ImpressionHelper::TrackEventWithValue("some_value", 0.125);
    auto sdk = SdkEvents();
    ASSERT_EQ(sdk.size(), 2u);
    EXPECT_TRUE(sdk[0].parameters.empty());
    // The SDK gets the full 0.125. That value is exact in binary, so the kit's two decimals are a
    // true tie between 0.12 and 0.13.
    EXPECT_EQ(sdk[1].parameters, (std::vector<Platform::Analytics::Parameter>{{"value", 0.125}}));
    auto kit = KitEvents();
    ASSERT_EQ(kit.size(), 2u);
    EXPECT_EQ(kit[0].context, "");
    EXPECT_EQ(kit[1].context, "0.12");  // two decimals, rounded half to even as printf does
}

TEST_F(ImpressionLogTest, TheTimestampRoundsHalvesToEven) {
    // A double holds these halves exactly, so they are real ties: 1.5 and 2.5 both give 2. The
    // large pair shows the same rule at the size of real stamps.
    const std::pair<double, int32_t> cases[] = {{1.5, 2}, {2.5, 2}, {2.4999, 2}, {1'700'000'000.5, 1'700'000'000}, {1'700'000'001.5, 1'700'000'002}};
    for (auto [seconds, expected] : cases) {
        unixNow = seconds;
        EXPECT_EQ(ImpressionHelper::CurrentTimestamp(), expected) << seconds;
    }
}

struct FormatCase {
    const char* text;
    bool readable;
};

// The strict reader takes a whole log or nothing; keeping the good parts of a damaged one is the
// work of SalvageImpressionLog.
TEST(ImpressionLogFormat, ReadsWhatItWritesAndRejectsWhatIsNotALog) {
    ImpressionLog log;
    log.firstStartTimestamp = kStart;
    log.impressions = {{Impression::Type::Interstitial, kStart + 1, 0.05f}, {Impression::Type::Rewarded, kStart + 2, -1}};
    // The quote in the second name shows that names are escaped on writing and restored on
    // reading.
    log.registeredEvents = {"imp_d1_2", "quote\"d"};
    const std::string text = WriteImpressionLog(log);
    // The float 0.05f is written as 0.05, without the extra digits it would show as a double. Type
    // 0 is the interstitial and 1 the rewarded ad.
    EXPECT_TRUE(text.starts_with(
        R"({"firstStartTimestamp":1700000000,"impressions":[{"type":0,"timestamp":1700000001,"cpm":0.05},{"type":1,)"))
        << text;
    ImpressionLog back;
    std::string error;
    ASSERT_TRUE(ReadImpressionLog(text, back, error));
    EXPECT_EQ(back, log);

    // Missing and unknown members are accepted. A wrong type anywhere fails the whole text, and so
    // does 99999999999, which does not fit into 32 bits.
    const FormatCase cases[] = {
        {"", false},
        {R"({"impressions":[{"cpm":0.5}],"unknown":1})", true},
        {"[]", false},
        {R"({"impressions":{}})", false},
        {R"({"firstStartTimestamp":"yesterday"})", false},
        {R"({"registeredEvents":[1]})", false},
        {R"({"firstStartTimestamp":99999999999})", false},
    };
    for (const auto& c : cases) {
        ImpressionLog out;
        // A value that none of the texts contains, so any write to the output before the failure
        // would show.
        out.firstStartTimestamp = 5;
        std::string why;
        EXPECT_EQ(ReadImpressionLog(c.text, out, why), c.readable) << c.text;
        if (!c.readable) {
            EXPECT_EQ(out.firstStartTimestamp, 5) << "unchanged on failure: " << c.text;
        }
    }
}

TEST(ImpressionLogFormat, SalvageKeepsWhatReadsBeforeABreak) {
    // namesKnown tells whether the list of reported milestones was read to its end. When it is
    // false, the names found may not be all of them.
    struct Case {
        const char* text;
        size_t impressions;
        std::vector<std::string> names;
        bool namesKnown;
        int32_t start;
    };
    // A value cut off by the break is dropped, as a number may have lost digits and a name its
    // end. Text after a complete log leaves the list known, and so does one mistyped name in it.
    // The checks after the loop use the entry at index 5, so new entries belong at the end.
    const Case cases[] = {
        {R"({"firstStartTimestamp":1700000000,"impressions":[{"type":0,"timestamp":1700000100,"cpm":0.05},{"type":1,"timesta)", 1, {}, false, kStart},
        {R"({"firstStartTimestamp":1700000000,"impressions":[{"type":0,"timestamp":1700000100,"cpm":0.0)", 0, {}, false, kStart},
        {R"({"firstStartTimestamp":17000)", 0, {}, false, 0},  // the number may have lost digits
        {R"({"impressions":[],"registeredEvents":["imp_d1_2","imp_d)", 0, {"imp_d1_2"}, false, 0},
        {R"({"impressions":[],"registeredEvents":["imp_d1_2"]}xyz)", 0, {"imp_d1_2"}, true, 0},
        {R"({"impressions":[{"type":0,"timestamp":"noon","cpm":1},{"type":1,"timestamp":5,"cpm":"0.01"}],"registeredEvents":["a",2]})",
         1, {"a"}, true, 0},
        {"   ", 0, {}, false, 0},
        {"[]", 0, {}, false, 0},
    };
    for (const Case& c : cases) {
        const ImpressionLogReading r = SalvageImpressionLog(c.text);
        // Each text has some damage, so none may pass as sound, even where everything of use was
        // kept.
        EXPECT_FALSE(r.sound()) << c.text;
        EXPECT_EQ(r.log.impressions.size(), c.impressions) << c.text;
        EXPECT_EQ(r.log.registeredEvents, c.names) << c.text;
        EXPECT_EQ(r.registeredEventsKnown, c.namesKnown) << c.text;
        EXPECT_EQ(r.log.firstStartTimestamp, c.start) << c.text;
    }
    // An impression without a usable timestamp is lost, but one without a usable cpm stays with
    // the marker -1.
    const ImpressionLogReading revenueLost = SalvageImpressionLog(cases[5].text);
    ASSERT_EQ(revenueLost.log.impressions.size(), 1u);
    EXPECT_EQ(revenueLost.log.impressions[0], (Impression{Impression::Type::Rewarded, 5, -1}));
    // The three are the timestamp "noon", the cpm given as text and the 2 among the names.
    EXPECT_EQ(revenueLost.dropped.size(), 3u);
}

TEST(ImpressionMilestones, NamesMatchOnlyInCanonicalFormOnTheLatestDay) {
    ImpressionLog log;
    log.firstStartTimestamp = kStart;
    // One day and five seconds after the start is day 2. The rewarded ad gives two units, and
    // 0.035 gives three whole cents, the half being dropped.
    log.impressions = {{Impression::Type::Rewarded, kStart + kDay + 5, 0.035f}};
    const MilestoneProgress p = MilestoneProgress::Of(log);
    EXPECT_EQ(p.day, 2);
    // Each threshold from 1 up to the value reached has a name, the units first and the money
    // after them.
    EXPECT_EQ(p.Names(), (std::vector<std::string>{"imp_d2_1", "imp_d2_2", "ltv_d2_1", "ltv_d2_2", "ltv_d2_3"}));
    for (const auto& name : p.Names()) EXPECT_TRUE(p.Position(name)) << name;
    // Refused are a threshold not reached, an earlier day, leading zeros, zero, a negative number,
    // another case and trailing text. One milestone thus has one spelling.
    for (const char* name : {"imp_d2_3", "imp_d1_1", "imp_d02_1", "imp_d2_01", "imp_d2_0", "imp_d2_-1", "ltv_d2_4", "Imp_d2_1", "imp_d2_1x"})
        EXPECT_FALSE(p.Position(name)) << name;
    // Positions follow the order of Names(), so any unit milestone comes before any money
    // milestone.
    EXPECT_LT(*p.Position("imp_d2_2"), *p.Position("ltv_d2_1"));
}

}  // namespace
}  // namespace ServicesTest

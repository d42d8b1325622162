/*
 * Follows the configuration document from its request to the values the game reads. A start
 * applies the cached document, or the bundled one when no usable cache exists, and then asks the
 * host; a good answer is applied and written to the cache, and any failure leaves the local
 * document in force. The tests pick the server's behaviour by mode, start the kit, and look at the
 * version, the log and the cache file together. Restart separates one start from the next while
 * the cache file remains. The last tests call the URL builder and the parser directly, without a
 * server.
 */
#include <chrono>

#include "KitTestSupport.h"
#include "engine/core/Random.h"

using namespace KitTest;
using Engine::LogLevel;
using VelmoraSpace::VelmoraRemoteConfig;

// The document's version tells the sources apart: "1.0.0" is the bundled document and "7" is
// FRESH, whether served or read from the cache.
class VelmoraRemoteConfigServer : public KitFixture {
protected:
    // The values differ from the defaults, 11 against 30 for skipAfterAppStart, so a document that
    // was not applied cannot pass unnoticed. "extra" is a member the kit does not know; it must do
    // no harm and must survive in the cached copy.
    static constexpr const char* FRESH =
        R"({"game_config":{"adConfig":{"skipAfterAppStart":11,"impressionEvents":["imp_a"]}},"version":"7","extra":1})";

    // The path is fixed, so a second call in the same test overwrites the first document.
    std::string DocumentFile(const std::string& text) {
        const std::string path = folder + "/served.json";
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(VelmoraRemoteConfigServer, ServerDownLogsOneErrorAndStarts) {
    int port;
    {
        ConfigServer probe({"--mode", "404"});  // a port that was free a moment ago and is closed now
        port = probe.port;
    }
    ASSERT_GT(port, 0);
    UseHost("http://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(CountLogs("Error: ", LogLevel::Error), 1);
    EXPECT_EQ(VelmoraRemoteConfig::Current().version, "1.0.0");  // the bundled document stays
    // A failed request must not create a cache file either, or the next start would take it for a
    // served document.
    EXPECT_EQ(ReadData(CacheName()), "<missing>");
}

TEST_F(VelmoraRemoteConfigServer, FreshDocumentIsAppliedCachedAndUsedFirstAtTheNextStart) {
    {
        ConfigServer server({"--document", DocumentFile(FRESH)});
        UseHost(server.Url());
        ASSERT_TRUE(StartKit());
        EXPECT_EQ(CountLogs("Error: ", LogLevel::Error), 0);
        EXPECT_EQ(Velmora::Current().remoteConfig.adConfig.skipAfterAppStart, 11);
        // FRESH names only some members of adConfig; the others take their defaults instead of
        // becoming zero.
        EXPECT_EQ(Velmora::Current().remoteConfig.adConfig.skipAfterAnyInterstitial, 35);  // absent: default
        EXPECT_EQ(Velmora::Current().remoteConfig.adConfig.impressionEvents, std::vector<std::string>{"imp_a"});
        EXPECT_EQ(VelmoraRemoteConfig::Current().version, "7");
        // The cache holds the served text byte for byte, not a re-serialised form, so members
        // unknown to this build are kept.
        EXPECT_EQ(ReadData(CacheName()), FRESH);

        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& s = Platform::BuildSettings::Current();
        const std::string prefix = "request /mobile/configs/" + s.gameId + "/" + s.appVersion + "?request_id=";
        ASSERT_EQ(requests[0].rfind(prefix, 0), 0u) << requests[0];
        // The nine characters after the prefix are the id. Its range, from 100000000 up to but not
        // including 900000000, guarantees exactly nine digits and fits an int.
        const int id = std::stoi(requests[0].substr(prefix.size(), 9));
        EXPECT_GE(id, 100000000);
        EXPECT_LT(id, 900000000);
        const VelmoraState& kit = Velmora::Current();
        EXPECT_NE(requests[0].find("&device_idfa=" + kit.deviceIDFA + "&device_id=" + kit.deviceId +
                                   " authorization=present"),
                  std::string::npos)
            << requests[0];
    }
    // The next start applies the cache before its request ends (a server that answers late
    // makes this independent of how fast loopback is), and a 500 leaves the cache alone.
    Restart();
    {
        ConfigServer slow({"--mode", "slow"});
        UseHost(slow.Url());
        // Init is called directly because StartKit would run on until the kit is ready, and this
        // check needs the state while the request is still open. Version "7" can then only come
        // from the cache.
        VelmoraConfig::Init();
        Frames(4);  // past the identifier lookup: the request is on its way
        EXPECT_FALSE(Velmora::Current().initialized);
        EXPECT_EQ(VelmoraRemoteConfig::Current().version, "7");
        EXPECT_EQ(Velmora::Current().remoteConfig.adConfig.skipAfterAppStart, 11);
    }
    Restart();
    ConfigServer failing({"--mode", "500"});
    UseHost(failing.Url());
    VelmoraConfig::Init();
    ASSERT_TRUE(FramesUntil([] { return Velmora::Current().initialized; }));
    EXPECT_EQ(VelmoraRemoteConfig::Current().version, "7");
    EXPECT_EQ(failing.Requests().size(), 1u);
    ASSERT_EQ(logs.size(), 1u);  // another status is said in one line
    EXPECT_EQ(logs[0].message,
              "Remote configuration: the configuration host answered HTTP 500; the local configuration stays");
    EXPECT_EQ(ReadData(CacheName()), FRESH);
    // Events of earlier starts may stand in the same record, so the last app_start is the one that
    // belongs to this start. Its argument 4 is the configuration version.
    EXPECT_EQ(NativeEvents("app_start").back()[4], "7");
}

TEST_F(VelmoraRemoteConfigServer, TwoStartsOnOneSeedSendDifferentRequestIds) {
    ConfigServer server({"--document", DocumentFile(FRESH)});
    UseHost(server.Url());
    for (int start = 0; start < 2; ++start) {
        if (start) Restart();
        // The same seed before each start would make any id drawn from the game's seeded generator
        // repeat. The ids must differ all the same, so they need another source of randomness.
        Engine::Random::Seed(7);
        ASSERT_TRUE(StartKit());
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto idOf = [](const std::string& request) {
        // 11 is the length of "request_id=", so at stands on the first digit; the id runs from
        // there to the next '&'.
        const size_t at = request.find("request_id=") + 11;
        return request.substr(at, request.find('&', at) - at);
    };
    EXPECT_EQ(idOf(requests[0]).size(), 9u) << requests[0];
    EXPECT_NE(idOf(requests[0]), idOf(requests[1]));
}

// The version is copied into every kit event: a huge one would make every line of the record huge.
TEST_F(VelmoraRemoteConfigServer, AnOverlongVersionFallsBackAloneWithOneLine) {
    WriteData(CacheName(), R"({"game_config":{"adConfig":{"skipAfterAppStart":11}},"version":")" + std::string(900000, 'v') +
                               "\"}");
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(Velmora::Current().remoteConfig.adConfig.skipAfterAppStart, 11) << "the rest of the document applies";
    EXPECT_EQ(VelmoraRemoteConfig::Current().version, "");
    // With the version rejected, events report the application's own version instead of an empty
    // one.
    EXPECT_EQ(NativeEvents("app_start").back()[4], Platform::BuildSettings::Current().appVersion);
    EXPECT_EQ(CountLogs("Remote configuration from the cache file " + CacheName() +
                            ": version must be at most 64 characters (it has 900000); its default is used",
                        LogLevel::Warning),
              1);
    // A single copy of the long version would take 900000 bytes, so staying under 10000 shows that
    // it reached no event.
    EXPECT_LT(ReadData(Platform::NativeKit::VelmoraJava::EVENTS_FILE).size(), 10000u);
}

TEST_F(VelmoraRemoteConfigServer, UnreadableBodiesKeepTheLastGoodDocument) {
    struct Case {
        const char* mode;
        const char* logged;
    };
    for (Case c : {Case{"garbage", "Remote configuration from the configuration host is invalid"},
                   Case{"oversize", "Error: response body exceeds"}}) {
        // Written anew for each case, so that version "7" below means the cached document survived
        // the bad answer. With no cache the bundled "1.0.0" would stand in and hide whether it was
        // kept.
        WriteData(CacheName(), FRESH);
        ConfigServer server({"--mode", c.mode});
        UseHost(server.Url());
        ASSERT_TRUE(StartKit()) << c.mode;
        EXPECT_EQ(CountLogs(c.logged, LogLevel::Error), 1) << c.mode;
        EXPECT_EQ(VelmoraRemoteConfig::Current().version, "7") << c.mode;
        EXPECT_EQ(ReadData(CacheName()), FRESH) << c.mode;
        Restart();
    }
}

TEST_F(VelmoraRemoteConfigServer, AMistypedMemberFallsBackAloneAndTheRestAppliesAndIsCached) {
    // Good and bad members are mixed on purpose: text where a number belongs, a number among the
    // event names, and a number as version. Each costs only its own member, so three warnings are
    // expected, while 20.0, 12 and the localization row apply.
    const std::string served =
        R"({"game_config":{"adConfig":{"skipAfterAppStart":"0","skipAfterAnyInterstitial":20.0,"skipAfterAnyRewarded":12,)"
        R"("impressionEvents":["imp_a",1]}},"localization":[{"code":"k","en":"E"}],"version":12})";
    ConfigServer server({"--document", DocumentFile(served)});
    UseHost(server.Url());
    ASSERT_TRUE(StartKit());
    const AdConfig& ad = Velmora::Current().remoteConfig.adConfig;
    EXPECT_EQ(ad.skipAfterAppStart, 30);         // "0" is text: its default
    EXPECT_EQ(ad.skipAfterAnyInterstitial, 20);  // 20.0 is the whole number 20
    EXPECT_EQ(ad.skipAfterAnyRewarded, 12);
    EXPECT_EQ(ad.impressionEvents.size(), 12u);  // one element is no name: the default list
    EXPECT_EQ(Velmora::GetLocalizedText("k"), "E");
    EXPECT_EQ(VelmoraRemoteConfig::Current().version, "");  // 12 is no text: the application's own version stays
    EXPECT_EQ(NativeEvents("app_start").back()[4], Platform::BuildSettings::Current().appVersion);
    // The served text is cached as it came, mistyped members included; the defaults are put in
    // when it is read, not written into the file.
    EXPECT_EQ(ReadData(CacheName()), served);
    for (const char* member : {"game_config.adConfig.skipAfterAppStart must be a whole number",
                               "game_config.adConfig.impressionEvents must be an array of strings",
                               "version must be a string"})
        EXPECT_EQ(CountLogs(std::string("Remote configuration from the configuration host: ") + member, LogLevel::Warning), 1)
            << member;
    // The empty search text matches every message, so this counts all warnings and rules out a
    // fourth about the valid members.
    EXPECT_EQ(CountLogs("", LogLevel::Warning), 3);
    EXPECT_EQ(CountLogs("", LogLevel::Error), 0);
}

TEST_F(VelmoraRemoteConfigServer, StatusesOtherThan200AreSaidInOneLine) {
    struct Case {
        const char* mode;
        const char* said;
    };
    // An answer with another status is a warning, unlike a failed connection, which is an error.
    // 204 counts as no document although it is a success status, and a redirect is reported with
    // its target but not followed, so the request and its credential go to the configured host
    // alone.
    for (Case c : {Case{"404", "answered HTTP 404;"}, Case{"500", "answered HTTP 500;"},
                   Case{"204", "answered HTTP 204 (no document);"},
                   Case{"redirect", "answered HTTP 302 (a redirect to https://elsewhere.invalid/config, not followed);"}}) {
        WriteData(CacheName(), FRESH);
        ConfigServer server({"--mode", c.mode});
        UseHost(server.Url());
        ASSERT_TRUE(StartKit()) << c.mode;
        EXPECT_EQ(CountLogs(std::string("Remote configuration: the configuration host ") + c.said, LogLevel::Warning), 1)
            << c.mode;
        EXPECT_EQ(logs.size(), 1u) << c.mode;
        EXPECT_EQ(VelmoraRemoteConfig::Current().version, "7") << c.mode;
        EXPECT_EQ(ReadData(CacheName()), FRESH) << c.mode;
        Restart();
    }
}

TEST_F(VelmoraRemoteConfigServer, ADamagedCacheIsSetAsideAndTheBundledDocumentStandsIn) {
    // No host is set in this test, so the result depends on the local documents alone.
    WriteData(CacheName(), R"({"version":"7",)");  // cut short
    VelmoraConfig::Init();
    Frames(4);
    EXPECT_EQ(VelmoraRemoteConfig::Current().version, "1.0.0");  // the bundled document
    EXPECT_EQ(CountLogs("Remote configuration from the cache file", LogLevel::Error), 1);
    EXPECT_EQ(ReadData(CacheName()), "<missing>");
    // The damaged file is moved, not deleted: its content stays available under the new name, and
    // the next start finds no cache to complain about.
    EXPECT_EQ(ReadData(CacheName() + ".unreadable"), R"({"version":"7",)");
    Restart();  // the error does not come back at every start
    VelmoraConfig::Init();
    Frames(4);
    EXPECT_EQ(CountLogs("", LogLevel::Error), 0);  // the missing host is the offline default, no error
    EXPECT_EQ(CountLogs("No configuration host is set", LogLevel::Info), 1);
}

// An empty cache was passed over without a word at every start.
TEST_F(VelmoraRemoteConfigServer, AnEmptyCacheIsSetAsideWithOneLine) {
    WriteData(CacheName(), "");
    VelmoraConfig::Init();
    Frames(4);
    EXPECT_EQ(VelmoraRemoteConfig::Current().version, "1.0.0");  // the bundled document
    // Empty is a warning where a damaged document is an error, but both are set aside in the same
    // way.
    EXPECT_EQ(CountLogs("The configuration cache", LogLevel::Warning), 1);
    EXPECT_EQ(ReadData(CacheName()), "<missing>");
    EXPECT_EQ(ReadData(CacheName() + ".unreadable"), "");
}

TEST_F(VelmoraRemoteConfigServer, SlowServerIsCutAtTheRequestTimeOut) {
    ConfigServer server({"--mode", "slow", "--delay", "8"});
    UseHost(server.Url());
    // Has to be set before the start, which is when the request is made. The server would answer
    // only after 8 s, so the cut at 300 ms is what ends the wait.
    VelmoraRemoteConfig::Current().requestTimeoutMs = 300;
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartKit(20));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The lower bound shows that the kit really waited for the host and did not fail at once for
    // another reason.
    EXPECT_GE(seconds, 0.29);
    EXPECT_LT(seconds, 4.0);  // well inside the 5 s default: the shortened time-out applied
    EXPECT_EQ(CountLogs("Error: ", LogLevel::Error), 1);
    EXPECT_EQ(CountLogs("Error: Operation timed out", LogLevel::Error), 1);
    EXPECT_EQ(VelmoraRemoteConfig::Current().version, "1.0.0");  // the bundled document stays
}

// What a player's start waits at most for a silent host; tests shorten it, so it is pinned here.
TEST_F(KitFixture, TheConfigurationRequestTimeOutIsFiveSecondsByDefault) {
    EXPECT_EQ(VelmoraRemoteConfig::Current().requestTimeoutMs, 5000);
}

TEST_F(VelmoraRemoteConfigServer, CredentialIsNotSentOverPlainHttpToARemoteHost) {
    // Names under .invalid never resolve, so a request that was actually tried would log a
    // different error. The expected message shows that the kit refuses before it connects. Plain
    // HTTP to the loopback address, as in the other tests, is allowed.
    UseHost("http://config.example.invalid");
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(CountLogs("Error: refusing to send credentials over plain HTTP", LogLevel::Error), 1);
}

TEST(VelmoraRemoteConfigUrl, QueryValuesAreEncoded) {
    // Unencoded, the '&' and '=' in "a b&c=d" would end device_id early and add a parameter c. An
    // empty device_idfa keeps its place in the query instead of being dropped.
    EXPECT_EQ(VelmoraRemoteConfig::RequestUrl("https://h", "g", "1.0", 123456789, "", "a b&c=d"),
              "https://h/mobile/configs/g/1.0?request_id=123456789&device_idfa=&device_id=a%20b%26c%3Dd");
}

TEST(VelmoraRemoteJSONConfig, ReadingRules) {
    std::vector<std::string> problems;
    // A null member counts as absent: ad_internals takes its defaults and no problem is recorded.
    auto c = VelmoraSpace::VelmoraRemoteJSONConfig::Parse(
        R"({"internals":{"gdpr_enabled":true},"localization":[{"code":"k","en":"E"},{"de":"no code"}],"ad_internals":null})",
        &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(c.internals.gdpr_enabled);
    EXPECT_TRUE(c.internals.banner_enabled);  // absent: default
    EXPECT_EQ(c.game_config.adConfig.impressionEvents.size(), 12u);
    ASSERT_EQ(c.localization.size(), 2u);
    EXPECT_EQ(c.localization[0].fr, "");
    EXPECT_EQ(c.localization[1].code, "");  // filed under the empty key, the document still applies
    EXPECT_EQ(c.version, "");
    // These cannot be read as a JSON object at all, so there is nothing to keep and Parse throws.
    // A wrong member inside a readable object is only listed as a problem.
    for (const char* bad : {"", "[]", "\"text\"", "{\"version\":"})
        EXPECT_THROW(VelmoraSpace::VelmoraRemoteJSONConfig::Parse(bad), std::runtime_error) << bad;
}

TEST(VelmoraRemoteJSONConfig, TheVersionIsBoundedInCharacters) {
    std::string accented;
    for (int i = 0; i < 64; ++i) accented += "\u00e9";  // two bytes each
    // The limit is 64 characters, not bytes: 64 accented letters take 128 bytes and pass, and one
    // more character makes 65 and is rejected. A rejected version becomes empty; it is not cut to
    // length.
    for (auto [version, kept] : {std::pair{std::string(64, '1'), true}, {std::string(65, '1'), false}, {accented, true},
                                 {accented + "1", false}}) {
        std::vector<std::string> problems;
        const auto parsed = VelmoraSpace::VelmoraRemoteJSONConfig::Parse(nlohmann::json{{"version", version}}.dump(), &problems);
        EXPECT_EQ(parsed.version, kept ? version : "") << version;
        EXPECT_EQ(problems.size(), kept ? 0u : 1u) << version;
    }
}

TEST(VelmoraRemoteJSONConfig, EachMistypedMemberIsNamedAndKeepsItsDefaultAlone) {
    struct Case {
        const char* document;
        const char* problem;
    };
    // Each document has one wrong member and a valid version after it, which shows that reading
    // goes on past the fault. 3000000000 is whole but exceeds the 32-bit limit of 2147483647, so
    // it gets the same message as 1.5 and is not wrapped or clamped.
    for (Case c : {
             Case{R"({"game_config":{"adConfig":{"skipAfterAppStart":1.5}},"version":"v"})",
                  "game_config.adConfig.skipAfterAppStart must be a whole number from -2147483648 to 2147483647"},
             Case{R"({"game_config":{"adConfig":{"skipAfterAppStart":3000000000}},"version":"v"})",
                  "game_config.adConfig.skipAfterAppStart must be a whole number from -2147483648 to 2147483647"},
             Case{R"({"game_config":{"adConfig":[]},"version":"v"})", "game_config.adConfig must be an object"},
             Case{R"({"game_config":7,"version":"v"})", "game_config must be an object"},
             Case{R"({"internals":{"banner_enabled":"no"},"version":"v"})", "internals.banner_enabled must be true or false"},
             Case{R"({"localization":{},"version":"v"})", "localization must be an array"},
             Case{R"({"localization":[3],"version":"v"})", "localization[0] must be an object; the element is skipped"},
             Case{R"({"localization":[{"code":"k","en":5}],"version":"v"})", "localization[0].en must be a string"},
         }) {
        std::vector<std::string> problems;
        const auto parsed = VelmoraSpace::VelmoraRemoteJSONConfig::Parse(c.document, &problems);
        // Comparing the whole list also rules out follow-up problems, such as complaints about the
        // members of an adConfig that was not an object.
        EXPECT_EQ(problems, std::vector<std::string>{c.problem}) << c.document;
        EXPECT_EQ(parsed.version, "v") << c.document;  // the rest still reads
        EXPECT_EQ(parsed.game_config.adConfig.skipAfterAppStart, 30) << c.document;
    }
}

#include <chrono>

#include "KitTestSupport.h"

using namespace KitTest;
using Engine::LogLevel;
using VelmoraSpace::VelmoraRemoteConfig;

class VelmoraRemoteConfigServer : public KitFixture {
protected:
    static constexpr const char* FRESH =
        R"({"game_config":{"adConfig":{"skipAfterAppStart":11,"impressionEvents":["imp_a"]}},"version":"7","extra":1})";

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
    EXPECT_EQ(VelmoraRemoteConfig::version, "1.0.0");  // the bundled document stays
    EXPECT_EQ(ReadData(CacheName()), "<missing>");
}

TEST_F(VelmoraRemoteConfigServer, FreshDocumentIsAppliedCachedAndUsedFirstAtTheNextStart) {
    {
        ConfigServer server({"--document", DocumentFile(FRESH)});
        UseHost(server.Url());
        ASSERT_TRUE(StartKit());
        EXPECT_EQ(CountLogs("Error: ", LogLevel::Error), 0);
        EXPECT_EQ(Velmora::remoteConfig.adConfig.skipAfterAppStart, 11);
        EXPECT_EQ(Velmora::remoteConfig.adConfig.skipAfterAnyInterstitial, 35);  // absent: default
        EXPECT_EQ(Velmora::remoteConfig.adConfig.impressionEvents, std::vector<std::string>{"imp_a"});
        EXPECT_EQ(VelmoraRemoteConfig::version, "7");
        EXPECT_EQ(ReadData(CacheName()), FRESH);

        auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& s = Platform::BuildSettings::Current();
        const std::string prefix = "request /mobile/configs/" + s.gameId + "/" + s.appVersion + "?request_id=";
        ASSERT_EQ(requests[0].rfind(prefix, 0), 0u) << requests[0];
        const int id = std::stoi(requests[0].substr(prefix.size(), 9));
        EXPECT_GE(id, 100000000);
        EXPECT_LT(id, 900000000);
        EXPECT_NE(requests[0].find("&device_idfa=" + Velmora::deviceIDFA + "&device_id=" + Velmora::deviceId +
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
        VelmoraConfig::Init();
        Frames(4);  // past the identifier lookup: the request is on its way
        EXPECT_FALSE(VelmoraRemoteConfig::initialized);
        EXPECT_EQ(VelmoraRemoteConfig::version, "7");
        EXPECT_EQ(Velmora::remoteConfig.adConfig.skipAfterAppStart, 11);
    }
    Restart();
    ConfigServer failing({"--mode", "500"});
    UseHost(failing.Url());
    VelmoraConfig::Init();
    ASSERT_TRUE(FramesUntil([] { return Velmora::initialized; }));
    EXPECT_EQ(VelmoraRemoteConfig::version, "7");
    EXPECT_EQ(failing.Requests().size(), 1u);
    EXPECT_EQ(logs.size(), 0u) << logs[0].message;  // another status is not even logged
    EXPECT_EQ(ReadData(CacheName()), FRESH);
    EXPECT_EQ(NativeEvents("app_start").back()[4], "7");
}

TEST_F(VelmoraRemoteConfigServer, UnreadableBodiesKeepTheLastGoodDocument) {
    struct Case {
        const char* mode;
        const char* logged;
    };
    for (Case c : {Case{"garbage", "Remote configuration from the configuration host is invalid"},
                   Case{"oversize", "Error: response body exceeds"}}) {
        WriteData(CacheName(), FRESH);
        ConfigServer server({"--mode", c.mode});
        UseHost(server.Url());
        ASSERT_TRUE(StartKit()) << c.mode;
        EXPECT_EQ(CountLogs(c.logged, LogLevel::Error), 1) << c.mode;
        EXPECT_EQ(VelmoraRemoteConfig::version, "7") << c.mode;
        EXPECT_EQ(ReadData(CacheName()), FRESH) << c.mode;
        Restart();
    }
}

TEST_F(VelmoraRemoteConfigServer, DocumentWithAWrongMemberTypeIsNotApplied) {
    ConfigServer server({"--document", DocumentFile(R"({"game_config":{"adConfig":{"skipAfterAppStart":"30"}},"version":"9"})")});
    UseHost(server.Url());
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(CountLogs("Remote configuration from the configuration host is invalid", LogLevel::Error), 1);
    EXPECT_EQ(VelmoraRemoteConfig::version, "1.0.0");
    EXPECT_EQ(ReadData(CacheName()), "<missing>");
}

TEST_F(VelmoraRemoteConfigServer, SlowServerIsCutAfterFiveSeconds) {
    ConfigServer server({"--mode", "slow", "--delay", "8"});
    UseHost(server.Url());
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartKit(20));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_GE(seconds, 4.9);
    EXPECT_LT(seconds, 8.0);
    EXPECT_EQ(CountLogs("Error: ", LogLevel::Error), 1);
    EXPECT_EQ(CountLogs("Error: Operation timed out", LogLevel::Error), 1);
}

TEST_F(VelmoraRemoteConfigServer, CredentialIsNotSentOverPlainHttpToARemoteHost) {
    UseHost("http://config.example.invalid");
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(CountLogs("Error: refusing to send credentials over plain HTTP", LogLevel::Error), 1);
}

TEST(VelmoraRemoteConfigUrl, QueryValuesAreEncoded) {
    EXPECT_EQ(VelmoraRemoteConfig::RequestUrl("https://h", "g", "1.0", 123456789, "", "a b&c=d"),
              "https://h/mobile/configs/g/1.0?request_id=123456789&device_idfa=&device_id=a%20b%26c%3Dd");
}

TEST(VelmoraRemoteJSONConfig, ReadingRules) {
    auto c = VelmoraSpace::VelmoraRemoteJSONConfig::Parse(
        R"({"internals":{"gdpr_enabled":true},"localization":[{"code":"k","en":"E"},{"de":"no code"}],"ad_internals":null})");
    EXPECT_TRUE(c.internals.gdpr_enabled);
    EXPECT_TRUE(c.internals.banner_enabled);  // absent: default
    EXPECT_EQ(c.game_config.adConfig.impressionEvents.size(), 12u);
    ASSERT_EQ(c.localization.size(), 2u);
    EXPECT_EQ(c.localization[0].fr, "");
    EXPECT_EQ(c.localization[1].code, "");  // filed under the empty key, the document still applies
    EXPECT_EQ(c.version, "");
    for (const char* bad : {"", "[]", "{\"localization\":{}}", "{\"version\":7}", "{\"game_config\":{\"adConfig\":{\"skipAfterAppStart\":1.5}}}"})
        EXPECT_THROW(VelmoraSpace::VelmoraRemoteJSONConfig::Parse(bad), std::runtime_error) << bad;
}

// The configuration request as it travels: HTTPS to a host whose certificate a publisher trusts
// through the conventional settings, and plain HTTP that never passes through a proxy.
#include <cstdlib>

#include "KitTestSupport.h"

using namespace KitTest;
using Engine::LogLevel;
using VelmoraSpace::VelmoraRemoteConfig;

namespace {

// Each test runs its own local server and tells from the applied document's version which source
// the kit ended up using.
class VelmoraConfigTransport : public KitFixture {
protected:
    std::string Document(const std::string& name, const std::string& version) {
        const std::string path = folder + "/" + name;
        std::ofstream(path) << R"({"version":")" << version << R"("})";
        return path;
    }

    // A self-signed certificate for 127.0.0.1, made for this test only; false when openssl fails.
    bool MakeCertificate() {
        cert = folder + "/tls/cert.pem";
        key = folder + "/tls/key.pem";
        std::filesystem::create_directories(folder + "/tls");
        // -nodes leaves the key without a passphrase, so nothing has to prompt for one. The
        // subjectAltName entry is needed because the client connects to an IP address, and
        // certificate checks match that against an IP entry there.
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                    "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                                    " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    std::string cert, key;
};

TEST_F(VelmoraConfigTransport, APrivateCertificateIsTrustedThroughTheDocumentedSettings) {
    ASSERT_TRUE(MakeCertificate());
    std::filesystem::create_directories(folder + "/certs");
    std::filesystem::copy_file(cert, folder + "/certs/private.pem");
    // OpenSSL finds certificates in a directory by hash-named links, so private.pem alone would
    // not be found through SSL_CERT_DIR. rehash creates those links.
    ASSERT_EQ(std::system(("openssl rehash " + folder + "/certs >/dev/null 2>&1").c_str()), 0);

    ConfigServer server({"--tls", cert, key, "--document", Document("served.json", "tls")});
    ASSERT_GT(server.port, 0);
    UseHost("https://127.0.0.1:" + std::to_string(server.port));
    struct Case {
        const char* variable;  // nullptr: nothing trusted beyond the system's store
        std::string value;
        const char* version;
    };
    // The first case is the control: with no variable set the handshake must fail, and the bundled
    // 1.0.0 stays. Without it, the other cases could pass with certificate checking turned off.
    for (const Case& c : {Case{nullptr, "", "1.0.0"}, Case{"SSL_CERT_FILE", cert, "tls"},
                          Case{"PUCKMERGE_CA_FILE", cert, "tls"}, Case{"SSL_CERT_DIR", folder + "/certs", "tls"}}) {
        const std::string name = c.variable ? c.variable : "none";
        if (c.variable) setenv(c.variable, c.value.c_str(), 1);
        ASSERT_TRUE(StartKit()) << name;
        EXPECT_EQ(VelmoraRemoteConfig::Current().version, c.version) << name;
        if (!c.variable) EXPECT_EQ(CountLogs("Error: SSL certificate problem", LogLevel::Error), 1) << name;
        else EXPECT_EQ(CountLogs("Error: ", LogLevel::Error), 0) << name;
        // A variable left set would make the next case trust the certificate through the wrong
        // setting.
        if (c.variable) unsetenv(c.variable);
        Restart();
        // A successful fetch caches version "tls". If that file stayed, the next case would show
        // "tls" even when its own request failed.
        std::filesystem::remove(Engine::DataFolder::File(CacheName()));
    }
}

TEST_F(VelmoraConfigTransport, PlainHttpGoesStraightToTheLoopbackHostWhateverTheProxySettings) {
    ConfigServer server({"--document", Document("direct.json", "direct")});
    ConfigServer proxy({"--document", Document("proxy.json", "proxy")});
    ASSERT_GT(server.port, 0);
    ASSERT_GT(proxy.port, 0);
    // Both variables name a live server with a document of its own, so a request sent through the
    // proxy would show up as version "proxy" and in that server's request list.
    for (const char* variable : {"http_proxy", "ALL_PROXY"}) setenv(variable, proxy.Url().c_str(), 1);
    UseHost(server.Url());
    ASSERT_TRUE(StartKit());
    EXPECT_EQ(VelmoraRemoteConfig::Current().version, "direct");
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_TRUE(proxy.Requests().empty());  // the bearer token never reached it
}

}  // namespace

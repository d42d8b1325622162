// A configuration host that drops the connection in the middle of the body: the kit logs the
// failed fetch, starts with the last good document and keeps it as its cache. A body that
// happens to be complete JSON but is short of what the server announced is not a document.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "kit/KitTestSupport.h"

namespace {

using namespace KitTest;

// Answers every request on a loopback port with `response` and closes the connection.
class DroppingServer {
public:
    // The address leaves the port at 0, so the system picks a free one and getsockname reads it
    // back. If any step fails, `port` stays 0 and no thread starts, which the test checks before
    // using the server.
    explicit DroppingServer(std::string response) : _response(std::move(response)) {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(_listener, 8) != 0 || ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~DroppingServer() {
        // The order matters: the flag ends the loop, join waits for the thread, and only then is
        // the listener closed, because Serve still polls it until it returns.
        _stop = true;
        if (_thread.joinable()) _thread.join();
        if (_listener >= 0) ::close(_listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;
    // Atomic because the server's thread counts while the test's thread reads.
    std::atomic<int> requests{0};

private:
    void Serve() {
        while (!_stop) {
            pollfd p{_listener, POLLIN, 0};
            // The 50 ms limit lets the loop look at `_stop` again when nobody connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(_listener, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[2048];
            // The headers may arrive in several pieces, so reading goes on until the blank line
            // that ends them, or until the client closes or an error occurs.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, size_t(n));
            }
            // Counted before the answer goes out, so a client that has its response is already in
            // the count.
            ++requests;
            (void)::send(c, _response.data(), _response.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        }
    }

    std::string _response;
    int _listener = -1;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// The two documents differ in version and in one setting, 11 against 99, so the checks can tell
// which one the kit started with.
const std::string LAST_GOOD = R"({"version":"last-good","game_config":{"adConfig":{"skipAfterAppStart":11}}})";
const std::string TORN = R"({"version":"torn","game_config":{"adConfig":{"skipAfterAppStart":99}}})";

// `more` must end each of its lines with CRLF itself; the CRLF added here is the blank line that
// closes the headers.
std::string Headers(const std::string& more) { return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" + more + "\r\n"; }

class ConfigServerDropsConnection : public KitFixture {};

TEST_F(ConfigServerDropsConnection, KitLogsAndKeepsTheLastGoodDocument) {
    struct Case {
        const char* what;
        std::string response;
    };
    const Case cases[] = {
        {"half of the announced body", Headers("Content-Length: 4000\r\n") + TORN.substr(0, TORN.size() / 2)},
        {"a whole JSON object, short of the announced length",
         Headers("Content-Length: " + std::to_string(TORN.size() + 500) + "\r\n") + TORN},
        {"a chunked body without its last chunk",
         Headers("Transfer-Encoding: chunked\r\n") + [] {
             char size[16];
             // Chunk sizes are written in hexadecimal: TORN has 70 characters, so the line reads
             // "46". The closing chunk of size 0 is left out, which makes the body incomplete.
             std::snprintf(size, sizeof size, "%zx\r\n", TORN.size());
             return std::string(size) + TORN + "\r\n";
         }()},
        {"headers and no body", Headers("Content-Length: 100\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the kit starts, so that it has a cached document to fall back on.
        WriteData(CacheName(), LAST_GOOD);
        DroppingServer server(c.response);
        ASSERT_GT(server.port, 0);
        UseHost(server.Url());
        ASSERT_TRUE(StartKit());
        // Exactly one request: the fetch did reach the server, and it was not repeated after the
        // drop.
        EXPECT_EQ(server.requests, 1);
        EXPECT_EQ(VelmoraSpace::VelmoraRemoteConfig::Current().version, "last-good");
        EXPECT_EQ(Velmora::Current().remoteConfig.adConfig.skipAfterAppStart, 11);
        EXPECT_EQ(ReadData(CacheName()), LAST_GOOD) << "the cache must keep the last good document";
        int errors = 0;
        for (const auto& l : logs) errors += l.level == Engine::LogLevel::Error;
        EXPECT_GE(errors, 1) << "the failed fetch must be logged";
        Restart();
    }
}

}  // namespace

#pragma once
// HTTP GET on libcurl's multi interface. Nothing blocks: Send() queues a transfer and Poll(),
// called once per frame, moves every transfer on; the caller watches its transfer's done().
//
// HTTPS verifies the peer and its host name against the system's certificates, or those that
// PUCKMERGE_CA_FILE / SSL_CERT_FILE (a bundle) and SSL_CERT_DIR (a hashed folder) name. A request
// that carries an Authorization header is refused over plain HTTP unless the address it connects
// to is loopback (local test servers); plain HTTP never goes through a proxy, HTTPS honours the
// usual proxy variables. Redirects are not followed, so a credential never travels to a second
// host; the answer's redirect target is reported.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Http {

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    long timeoutMs = 5000;
    size_t maxBodyBytes = 1 << 20;
};

struct HttpResponse {
    bool transportError = false;  // no answer: connection, name lookup, time-out, cap, refusal
    std::string error;            // the failure text when transportError
    long status = 0;
    std::string body;
    std::string location;  // a redirect's target, printable and bounded; not followed
};

class HttpTransfer;

class HttpClient {
public:
    HttpClient();
    ~HttpClient();  // aborts transfers still running
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<const HttpTransfer> Send(const HttpRequest& request);
    void Poll();
    // Blocks until every running transfer has ended (answer, failure or time-out). Headless runs
    // use it, so that what a run does is a function of its inputs and the server's answers and
    // not of how fast the network was against the frame loop.
    void PollUntilDone();
    size_t Pending() const { return _running.size(); }

private:
    void Finish(HttpTransfer& transfer, int curlCode);
    void* _multi = nullptr;
    std::vector<std::shared_ptr<HttpTransfer>> _running;
};

class HttpTransfer {
public:
    bool done() const { return _done; }
    const HttpResponse& response() const { return _response; }

    // The connected peer of a plain request with credentials was not loopback (libcurl's check).
    void RefusePeer(const std::string& peer) { _refusedPeer = peer; }

private:
    friend class HttpClient;
    std::string _refusedPeer;
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    void* _easy = nullptr;
    void* _headers = nullptr;
    size_t _cap = 0;
    bool _overCap = false;
    bool _done = false;
    char _errorBuffer[256] = {};
    HttpResponse _response;
};

// True for "localhost", 127.0.0.0/8 and ::1.
bool IsLoopbackHost(const std::string& host);

}  // namespace Platform::Http

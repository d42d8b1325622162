/*
 * Runs HTTP GET requests on one libcurl multi handle without blocking the frame loop. Send checks
 * the request, sets up an easy handle and puts the transfer in _running; Poll drives the sockets
 * and passes each ended transfer to Finish, which fills in the response and frees the handle. The
 * transfer object is shared between the client and the caller, while libcurl holds raw pointers to
 * it, so it has to stay in _running for as long as libcurl may call back.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/FileRead.h"

namespace Platform::Http {

namespace {

void GlobalInit() {
    // A function-local static is initialised once, however many clients are made, and the language
    // guards that against concurrent first calls.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

struct UrlParts {
    std::string scheme, host;
    bool ok = false;
};

// Splits a URL with libcurl's own parser, so the checks in Send see the same host that the
// transfer will use. With no flags set, a text without a scheme is an error and leaves ok false.
UrlParts ParseUrl(const std::string& url) {
    UrlParts parts;
    CURLU* u = curl_url();
    if (!u) return parts;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
            parts.scheme = scheme;
            parts.host = host;
            parts.ok = true;
        }
        // The parts are allocated by libcurl and must go back through curl_free. Either may still
        // be null here if its lookup failed, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(u);
    return parts;
}

bool HasAuthorization(const HttpRequest& request) {
    return std::any_of(request.headers.begin(), request.headers.end(), [](const auto& h) {
        // Header names are case-insensitive, so a lowercase copy is compared; otherwise
        // "AUTHORIZATION" would slip past the plain HTTP rules.
        std::string name = h.first;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        return name == "authorization";
    });
}

// A bundle of every public authority is about 200 KB.
constexpr size_t MAX_CA_FILE_BYTES = size_t{16} << 20;

// Certificates to trust instead of the system's store, in the conventional variables (a private
// or staging host); PUCKMERGE_CA_FILE, our own name, wins over SSL_CERT_FILE.
const char* Setting(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so it does not hide the next choice.
    return value && *value ? value : nullptr;
}

// Plain HTTP carries the credential in clear, so it may only reach a loopback peer: checked on
// the address actually connected to, after name resolution, before anything is sent.
int RequireLoopbackPeer(void* self, char* peerIp, char*, int, int) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    if (IsLoopbackHost(peerIp)) return CURL_PREREQFUNC_OK;
    // The abort reaches Finish as a general libcurl error; the stored address lets it report the
    // real reason.
    transfer->RefusePeer(peerIp);
    return CURL_PREREQFUNC_ABORT;
}

// A text from the server fit for one log line: printable ASCII only, bounded.
std::string Printable(const char* text, size_t max = 200) {
    std::string out;
    // A line break or other control byte becomes '?', as does each byte of a multi-byte character,
    // so the text stays on one line.
    for (const char* c = text; *c && out.size() < max; ++c) out += (*c >= 0x20 && *c < 0x7f) ? *c : '?';
    return out;
}

}  // namespace

HttpClient::HttpClient() {
    GlobalInit();
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Easy handles leave the multi handle before they are cleaned up, and the multi handle goes
    // last. A transfer that the caller still holds remains readable, but its done() stays false.
    for (auto& t : _running) {
        curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(t->_easy));
        curl_easy_cleanup(static_cast<CURL*>(t->_easy));
        curl_slist_free_all(static_cast<curl_slist*>(t->_headers));
        t->_easy = nullptr;
        t->_headers = nullptr;
    }
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const size_t n = size * count;
    // Tested before appending, so the body never grows past the cap. With a cap of 1048576 and
    // 1048000 bytes held, a chunk of 576 still fits and one of 577 ends the transfer.
    if (t->_response.body.size() + n > t->_cap) {
        t->_overCap = true;
        return 0;  // aborts the transfer
    }
    t->_response.body.append(data, n);
    return n;
}

std::shared_ptr<const HttpTransfer> HttpClient::Send(const HttpRequest& request) {
    auto t = std::make_shared<HttpTransfer>();
    t->_cap = request.maxBodyBytes;
    // Early failures come back as a transfer that is already done and never enters _running, so
    // callers handle them like any other ended transfer.
    auto fail = [&t](const std::string& why) {
        t->_response.transportError = true;
        t->_response.error = why;
        t->_done = true;
        return t;
    };
    const UrlParts url = ParseUrl(request.url);
    if (!url.ok) return fail("malformed URL");
    if (url.scheme != "https" && url.scheme != "http") return fail("unsupported scheme " + url.scheme);
    // This first check goes by the host in the URL, before any connection; RequireLoopbackPeer
    // later checks the address that a name such as localhost led to.
    if (url.scheme == "http" && HasAuthorization(request) && !IsLoopbackHost(url.host))
        return fail("refusing to send credentials over plain HTTP to " + url.host);
    if (!_multi) return fail("HTTP client unavailable");
    // Read here rather than by libcurl, so a FIFO or a huge file named there cannot hold the game.
    Engine::FileRead trusted;
    if (const char* file = Setting("PUCKMERGE_CA_FILE") ? Setting("PUCKMERGE_CA_FILE") : Setting("SSL_CERT_FILE")) {
        // A file that is named but unusable fails the request instead of quietly falling back to
        // the system's certificates.
        trusted = Engine::ReadRegularFile(file, MAX_CA_FILE_BYTES);
        if (!trusted.ok())
            return fail("the certificate file cannot be used: " +
                        (trusted.exists() ? trusted.error : std::string(file) + " does not exist"));
    }

    CURL* easy = curl_easy_init();
    if (!easy) return fail("HTTP client unavailable");
    t->_easy = easy;
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // libcurl does not copy the header list, so the transfer keeps it until Finish or the
    // destructor frees it.
    t->_headers = headers;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // This limits the whole transfer, connecting included. PollUntilDone relies on it to end, and
    // libcurl takes 0 as no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    // Keeps libcurl from using signals for its time-outs, which are process-wide and unsuited to a
    // program with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (trusted.ok()) {
        // CURL_BLOB_COPY makes libcurl take its own copy, because the text read here is gone when
        // Send returns.
        curl_blob blob{trusted.text.data(), trusted.text.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (const char* dir = Setting("SSL_CERT_DIR")) curl_easy_setopt(easy, CURLOPT_CAPATH, dir);
    if (url.scheme == "http") {
        // Proxies (http_proxy, ALL_PROXY) serve HTTPS only: a plain request through one would
        // hand the proxy whatever it carries.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        if (HasAuthorization(request)) {
            curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &RequireLoopbackPeer);
            curl_easy_setopt(easy, CURLOPT_PREREQDATA, t.get());
        }
    }
    // Refuses a body whose announced length is over the cap; OnBody catches one that arrives
    // without a length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->_errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
        // Cleared so that the failed transfer, which the caller receives, keeps no pointers to
        // freed handles.
        t->_easy = t->_headers = nullptr;
        return fail("HTTP client unavailable");
    }
    _running.push_back(t);
    Poll();  // starts connecting at once rather than a frame later
    return t;
}

void HttpClient::Poll() {
    if (_running.empty()) return;
    auto* multi = static_cast<CURLM*>(_multi);
    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpTransfer* raw = nullptr;
        // Recovers the transfer stored under CURLOPT_PRIVATE; libcurl types that value as char*,
        // hence the cast.
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        auto it = std::find_if(_running.begin(), _running.end(), [raw](const auto& p) { return p.get() == raw; });
        if (it == _running.end()) continue;
        // The copy keeps the transfer alive after the erase, which may drop the last other
        // reference if the caller has let go. The result code is read before Finish removes the
        // handle, since that invalidates msg.
        auto transfer = *it;
        _running.erase(it);
        Finish(*transfer, msg->data.result);
    }
}

void HttpClient::PollUntilDone() {
    Poll();
    while (!_running.empty()) {
        // Sleeps until a socket is ready; each transfer ends by its own time-out at the latest.
        curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, 100, nullptr);
        Poll();
    }
}

void HttpClient::Finish(HttpTransfer& t, int code) {
    auto* easy = static_cast<CURL*>(t._easy);
    const auto result = static_cast<CURLcode>(code);
    // The order of these cases matters: a refused peer and an exceeded cap also arrive as libcurl
    // errors, so they are tested before the general failure. Each failure clears the body, so no
    // partial answer is left to read.
    if (!t._refusedPeer.empty()) {
        t._response.transportError = true;
        t._response.error = "refusing to send credentials over plain HTTP to " + t._refusedPeer;
        t._response.body.clear();
    } else if (t._overCap || result == CURLE_FILESIZE_EXCEEDED) {
        t._response.transportError = true;
        t._response.error = "response body exceeds " + std::to_string(t._cap) + " bytes";
        t._response.body.clear();
    } else if (result != CURLE_OK) {
        t._response.transportError = true;
        // The buffer holds the more detailed message but may be empty, in which case the code's
        // standard text is used.
        t._response.error = t._errorBuffer[0] ? t._errorBuffer : curl_easy_strerror(result);
        t._response.body.clear();
    } else {
        // Any HTTP status counts as an answer: a 404 ends here with its body and without
        // transportError.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        t._response.status = status;
        char* location = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            t._response.location = Printable(location);
    }
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(static_cast<curl_slist*>(t._headers));
    t._easy = t._headers = nullptr;
    t._done = true;
}

}  // namespace Platform::Http

// HTTP GET through the browser (emscripten's fetch). The page's event loop runs transfers
// between frames; Poll() has nothing to move. What the browser does itself, and the desktop
// client does by hand, is left to it: certificates, proxies and redirects (followed, within
// the page's CORS rules); a host that sends no Access-Control-Allow-Origin fails as a
// transport error, as a refused connection does.
#include "platform/http/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Platform::Http {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// scheme://host[:port]/...; empty host when the text is no such URL.
void SplitUrl(const std::string& url, std::string& scheme, std::string& host) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return;
    scheme = Lower(url.substr(0, colon));
    std::string rest = url.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') host = rest.substr(0, rest.find(']') + 1);
    else host = rest.substr(0, rest.find(':'));
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    for (auto& t : _running) {
        auto* fetch = static_cast<emscripten_fetch_t*>(t->_easy);
        fetch->userData = nullptr;  // closing a running fetch reports an error nobody waits for
        emscripten_fetch_close(fetch);
        t->_easy = nullptr;
    }
}

std::shared_ptr<const HttpTransfer> HttpClient::Send(const HttpRequest& request) {
    auto t = std::make_shared<HttpTransfer>();
    t->_cap = request.maxBodyBytes;
    const auto fail = [&t](const std::string& why) {
        HttpResponse& r = t->_response;
        r.transportError = true;
        r.error = why;
        t->_done = true;
        return t;
    };
    std::string scheme, host;
    SplitUrl(request.url, scheme, host);
    if (host.empty()) return fail("malformed URL");
    if (scheme != "https" && scheme != "http") return fail("unsupported scheme " + scheme);
    const bool credentials = std::any_of(request.headers.begin(), request.headers.end(),
                                         [](const auto& h) { return Lower(h.first) == "authorization"; });
    if (scheme == "http" && credentials && !IsLoopbackHost(host))
        return fail("refusing to send credentials over plain HTTP to " + host);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, request.timeoutMs));
    // emscripten_fetch copies the names and values.
    std::vector<const char*> headers;
    for (const auto& [name, value] : request.headers) {
        headers.push_back(name.c_str());
        headers.push_back(value.c_str());
    }
    headers.push_back(nullptr);
    attr.requestHeaders = headers.data();
    attr.userData = this;
    attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
        auto* client = static_cast<HttpClient*>(fetch->userData);
        if (!client) return;
        auto& running = client->_running;
        auto it = std::find_if(running.begin(), running.end(), [fetch](const auto& p) { return p->_easy == fetch; });
        if (it == running.end()) return;
        const auto transfer = *it;
        running.erase(it);
        client->Finish(*transfer, 0);
    };
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!fetch) return fail("HTTP client unavailable");
    t->_easy = fetch;
    _running.push_back(t);
    return t;
}

void HttpClient::Poll() {}

// A page cannot block on the network; headless runs are the desktop program's.
void HttpClient::PollUntilDone() {}

// From the browser's event loop, once the fetch has an answer or has failed.
void HttpClient::Finish(HttpTransfer& t, int) {
    auto* fetch = static_cast<emscripten_fetch_t*>(t._easy);
    HttpResponse& r = t._response;
    if (fetch->status == 0) {
        // No answer: refused, unreachable, blocked by CORS or timed out (the browser keeps
        // the reason from the page; its console tells it).
        r.transportError = true;
        r.error = fetch->statusText[0] ? std::string("no answer: ") + fetch->statusText
                                       : "no answer (refused, unreachable, timed out or not allowed by CORS)";
    } else if (fetch->numBytes > t._cap) {  // the browser has read it all; the cap still holds
        r.transportError = true;
        r.error = "response body exceeds " + std::to_string(t._cap) + " bytes";
    } else {
        r.status = fetch->status;
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    t._easy = nullptr;
    t._done = true;
}

}  // namespace Platform::Http

// Serves the kit's configuration document on a free loopback port, or misbehaves on purpose:
//
//   config_server [--document FILE] [--mode ok|slow|404|500|204|redirect|garbage|oversize|silent]
//                 [--delay SECONDS] [--port PORT] [--tls CERT_FILE KEY_FILE]
//
// ok: 200 with the document. slow: the same after --delay seconds (default 8, past the kit's
// 5 s time-out). 404 / 500 / 204: that status. redirect: 302 to
// https://elsewhere.invalid/config. garbage: 200 with a body that is not JSON. oversize: 200
// with 2 MiB, over the kit's cap. silent: accepts the connection and never answers.
// --tls serves HTTPS with that certificate and key (PEM).
//
// Prints "port N" once listening, then one line per request: "request TARGET authorization=
// present|missing" (never the credential itself).
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct Options {
    std::string document = "{\"version\":\"local\"}";
    std::string mode = "ok";
    double delaySeconds = 8;
    int port = 0;
    std::string certFile, keyFile;
};

int Usage(const char* why) {
    std::fprintf(stderr, "config_server: %s\nusage: config_server [--document FILE] "
                         "[--mode ok|slow|404|500|garbage|oversize|silent] [--delay SECONDS] [--port PORT]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("missing value for " + arg).c_str());
        const std::string value = argv[++i];
        if (arg == "--tls") {
            if (i + 1 >= argc) return Usage("--tls needs a certificate file and a key file");
            o.certFile = value;
            o.keyFile = argv[++i];
        } else if (arg == "--document") {
            std::ifstream in(value, std::ios::binary);
            if (!in) return Usage(("cannot read " + value).c_str());
            std::stringstream ss;
            ss << in.rdbuf();
            o.document = ss.str();
        } else if (arg == "--mode") {
            o.mode = value;
        } else if (arg == "--delay") {
            o.delaySeconds = std::atof(value.c_str());
        } else if (arg == "--port") {
            o.port = std::atoi(value.c_str());
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    const std::string modes = " ok slow 404 500 204 redirect garbage oversize silent ";
    if (modes.find(" " + o.mode + " ") == std::string::npos) return Usage(("unknown mode " + o.mode).c_str());

    std::unique_ptr<httplib::Server> owned;
    if (o.certFile.empty()) owned = std::make_unique<httplib::Server>();
    else owned = std::make_unique<httplib::SSLServer>(o.certFile.c_str(), o.keyFile.c_str());
    httplib::Server& server = *owned;
    if (!server.is_valid()) return Usage("cannot serve with that certificate and key");
    server.new_task_queue = [] { return new httplib::ThreadPool(4); };
    server.Get(R"(/.*)", [&o](const httplib::Request& req, httplib::Response& res) {
        const std::string target = req.target;  // as the client sent it, query order kept
        std::printf("request %s authorization=%s\n", target.c_str(),
                    req.has_header("Authorization") ? "present" : "missing");
        std::fflush(stdout);
        if (o.mode == "silent") {
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        if (o.mode == "slow") std::this_thread::sleep_for(std::chrono::duration<double>(o.delaySeconds));
        if (o.mode == "404" || o.mode == "500") {
            res.status = std::atoi(o.mode.c_str());
            res.set_content("error", "text/plain");
        } else if (o.mode == "204") {
            res.status = 204;
        } else if (o.mode == "redirect") {
            res.set_redirect("https://elsewhere.invalid/config", 302);
        } else if (o.mode == "garbage") {
            res.set_content("<html>this is not a configuration</html>", "text/html");
        } else if (o.mode == "oversize") {
            res.set_content(std::string(2 << 20, ' '), "application/json");
        } else {
            res.set_content(o.document, "application/json");
        }
    });

    int port = o.port;
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
        if (port < 0) return Usage("cannot bind a loopback port");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        return Usage("cannot bind the given port");
    }
    std::printf("port %d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}

#pragma once
// The remote configuration: applies the local document (the cache file of an earlier fetch,
// else the bundled text resource), fetches a fresh one from the configuration host, applies and
// caches it, then ends its routine, which the kit's start waits for before it sets the one
// `initialized` flag (Velmora::Current()). Whatever happens to the fetch, the game starts. A
// document that cannot be read is reported and neither applied nor cached, so the last good one
// stays. The game reads what was applied through Services::Config::ConfigService.
#include <memory>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/Routine.h"
#include "kit/VelmoraRemoteJSONConfig.h"

namespace Platform {
struct BuildSettings;
namespace Http {
class HttpTransfer;
struct HttpResponse;
}  // namespace Http
}  // namespace Platform

namespace VelmoraSpace {

// The configuration of one game: the document last applied, in parts, and how long its request
// may take.
struct VelmoraRemoteConfigState {
    static constexpr long REQUEST_TIMEOUT_MS = 5000;

    VelmoraRemoteJSONConfig remoteJsonConfig;
    VelmoraGameSettings gameSettings;
    VelmoraGameInternals gameInternalSettings;
    VelmoraAdsConfig adsConfig;
    VelmoraAdsInternals adsInternalSettings;
    std::string version;
    // Tests shorten it to see a silent host cut without waiting out the real time-out.
    long requestTimeoutMs = REQUEST_TIMEOUT_MS;
};

class VelmoraRemoteConfig {
public:
    static constexpr const char* CONFIG_PATH = "/mobile/configs/";

    // The configuration of the current game.
    static VelmoraRemoteConfigState& Current() { return Engine::Shared<VelmoraRemoteConfigState>(); }

    // Started by the kit on its component; runs once per game and sets `finished` at its end.
    static Engine::Routine RemoteConfigRoutine(std::shared_ptr<bool> finished);
    static void LoadLocalGameConfig(const std::string& gameId, const std::string& appVersion);
    static void EmbedConfig(const std::string& jsonString, const std::string& gameId);

    // Real documents are tens of kilobytes; a larger cache is damaged and set aside.
    static constexpr size_t MAX_DOCUMENT_BYTES = size_t{16} << 20;
    // "GameConfig_" + game identifier + "_" + application version.
    static std::string DocumentName(const std::string& gameId, const std::string& appVersion);
    // The request URL for `host` (a base URL); query values are URL-encoded.
    static std::string RequestUrl(const std::string& host, const std::string& gameId, const std::string& appVersion,
                                  int requestId, const std::string& deviceIdfa, const std::string& deviceId);

private:
    // Null when there is nothing to ask (no host; logged).
    static std::shared_ptr<const Platform::Http::HttpTransfer> SendRequest(const Platform::BuildSettings& settings);
    static void OnResponse(const Platform::Http::HttpResponse& response, const std::string& gameId);
    // Parses and applies `text`; returns false (and logs where it came from) when unreadable.
    static bool Apply(const std::string& text, const std::string& origin);
};

}  // namespace VelmoraSpace

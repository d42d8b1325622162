/*
 * Gets the game its configuration, first from disk and then from the configuration host.
 * RemoteConfigRoutine drives it: LoadLocalGameConfig applies the cache or the bundled document,
 * SendRequest starts the fetch, and OnResponse applies the answer and has EmbedConfig write it to
 * the cache. All three sources go through Apply, which spreads one parsed document over the state
 * shared by the current game, so the last one applied wins.
 */
#include "kit/VelmoraRemoteConfig.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/StoredFile.h"
#include "platform/KeptFile.h"
#include "kit/Velmora.h"
#include "kit/VelmoraLocalization.h"
#include "platform/BuildSettings.h"
#include "platform/SystemRandom.h"
#include "platform/http/HttpClient.h"
#include "platform/http/UrlEncode.h"

namespace VelmoraSpace {

using Platform::BuildSettings;

std::string VelmoraRemoteConfig::DocumentName(const std::string& gameId, const std::string& appVersion) {
    // Game "ab12" at version "1.4.0" gives "GameConfig_ab12_1.4.0". The cache and the bundled file
    // share this name, and a new application version starts without the old version's cache.
    return "GameConfig_" + gameId + "_" + appVersion;
}

std::string VelmoraRemoteConfig::RequestUrl(const std::string& host, const std::string& gameId,
                                            const std::string& appVersion, int requestId,
                                            const std::string& deviceIdfa, const std::string& deviceId) {
    using Platform::Http::UrlEncode;
    // CONFIG_PATH brings its own slashes at both ends, so the host must come without one, as
    // BuildSettings::Load leaves it. Unencoded, an '&' or '#' in an identifier would cut its value
    // short.
    return host + CONFIG_PATH + UrlEncode(gameId) + "/" + UrlEncode(appVersion) +
           "?request_id=" + std::to_string(requestId) + "&device_idfa=" + UrlEncode(deviceIdfa) +
           "&device_id=" + UrlEncode(deviceId);
}

bool VelmoraRemoteConfig::Apply(const std::string& text, const std::string& origin) {
    VelmoraRemoteJSONConfig parsed;
    std::vector<std::string> problems;
    try {
        // Parsed into a local object, so a document that throws leaves the state as it was.
        parsed = VelmoraRemoteJSONConfig::Parse(text, &problems);
    } catch (const std::exception& e) {
        Engine::Log::Error("Remote configuration from " + origin + " is invalid and was not applied: " + e.what());
        return false;
    }
    for (const std::string& problem : problems)
        Engine::Log::Warning("Remote configuration from " + origin + ": " + problem + "; its default is used");
    VelmoraRemoteConfigState& s = Current();
    // The parts below are copied from the stored document, since parsed has been moved from. The
    // new document replaces the old one whole: a member it lacks goes back to its default, not to
    // the earlier value.
    s.remoteJsonConfig = std::move(parsed);
    Velmora::Current().remoteConfig = s.remoteJsonConfig.game_config;
    VelmoraLocalization::Setup(s.remoteJsonConfig.localization);
    s.gameSettings = s.remoteJsonConfig.game_settings;
    s.gameInternalSettings = s.remoteJsonConfig.internals;
    s.adsConfig = s.remoteJsonConfig.ad_config;
    s.adsInternalSettings = s.remoteJsonConfig.ad_internals;
    s.version = s.remoteJsonConfig.version;
    return true;
}

void VelmoraRemoteConfig::LoadLocalGameConfig(const std::string& gameId, const std::string& appVersion) {
    const std::string name = DocumentName(gameId, appVersion);
    const std::string path = Engine::DataFolder::File(name);
    const Engine::StoredFileRead cached = Engine::ReadStoredFile(path, MAX_DOCUMENT_BYTES);
    // A cache that cannot be used would be skipped at every start: the bundled document stands
    // in and the bad one is kept aside for a person to look at.
    if (cached.state == Engine::StoredFileState::TooLarge || (cached.ok() && cached.text.empty())) {
        Engine::Log::Warning("The configuration cache " + path + " is damaged (" +
                             (cached.ok() ? std::string("it is empty") : cached.error) + "); the bundled document stands in");
        Platform::KeptFile::SetAside(path, "The damaged configuration cache");
    } else if (cached.exists() && !cached.ok()) {
        Engine::Log::Warning("The configuration cache " + path + " cannot be read (" + cached.error +
                             "); the bundled document stands in");
    } else if (cached.ok()) {
        // Apply has already logged the reason when it returns false; control then falls through to
        // the bundled document.
        if (Apply(cached.text, "the cache file " + name)) return;
        Platform::KeptFile::SetAside(path, "The damaged configuration cache");
    }
    const std::string bundledPath = BuildSettings::AssetsDir() + "/kit/" + name;
    const Engine::FileRead bundled = Engine::ReadRegularFile(bundledPath, MAX_DOCUMENT_BYTES);
    // A build without a bundled document is no error; one that exists but cannot be read is.
    if (bundled.exists() && !bundled.ok()) Engine::Log::Error("The bundled configuration cannot be used: " + bundled.error);
    if (bundled.ok() && !bundled.text.empty()) Apply(bundled.text, "the bundled resource " + name);
}

void VelmoraRemoteConfig::EmbedConfig(const std::string& jsonString, const std::string& gameId) {
    const std::string path = Engine::DataFolder::File(DocumentName(gameId, BuildSettings::Current().appVersion));
    // The atomic write keeps the earlier cache whole if this one is interrupted. A failure costs
    // the next start its cache, while the configuration already applied stays in use.
    if (auto error = Engine::WriteFileAtomically(path, jsonString); !error.empty())
        Engine::Log::Error("Remote configuration cache not written: " + error);
}

std::shared_ptr<const Platform::Http::HttpTransfer> VelmoraRemoteConfig::SendRequest(const BuildSettings& settings) {
    if (settings.configHost.empty()) {
        // The offline default, not a fault.
        Engine::Log::Info("No configuration host is set; starting with the local configuration");
        return nullptr;
    }
    // Needs a live kit component, as its HTTP client sends the request; RemoteConfigRoutine checks
    // for it before calling.
    const VelmoraState& kit = Velmora::Current();
    Platform::Http::HttpRequest request;
    // Drawn like the identifiers: a seeded draw gives two installs with the same seed one id.
    const int requestId = static_cast<int>(Platform::SystemRandomRange(100000000, 900000000));
    request.url = RequestUrl(settings.configHost, settings.gameId, settings.appVersion, requestId, kit.deviceIDFA,
                             kit.deviceId);
    request.headers.push_back({"Authorization", "Bearer " + kit.appToken});
    request.timeoutMs = Current().requestTimeoutMs;
    return kit.instance->Http().Send(request);
}

void VelmoraRemoteConfig::OnResponse(const Platform::Http::HttpResponse& response, const std::string& gameId) {
    // Looked at before the status, which has a meaning only once the host has answered.
    if (response.transportError) {
        Engine::Log::Error("Error: " + response.error);
    } else if (response.status == 200) {
        // Only a readable document replaces the cache, so the next start has a good one.
        if (Apply(response.body, "the configuration host")) EmbedConfig(response.body, gameId);
    } else {
        // Adds what helps to find the cause: a 204 reads "HTTP 204 (no document)", and a redirect
        // names its target when the host gave one.
        std::string why = "HTTP " + std::to_string(response.status);
        if (response.status >= 300 && response.status < 400)
            why += response.location.empty() ? " (a redirect, not followed)"
                                             : " (a redirect to " + response.location + ", not followed)";
        else if (response.status == 204)
            why += " (no document)";
        Engine::Log::Warning("Remote configuration: the configuration host answered " + why +
                             "; the local configuration stays");
    }
}

Engine::Routine VelmoraRemoteConfig::RemoteConfigRoutine(std::shared_ptr<bool> finished) {
    // A copy, because Current() returns a reference into a cache that Reload() empties, and this
    // routine may be suspended for a while before it uses the game identifier again.
    const BuildSettings settings = BuildSettings::Current();
    // Runs before the request, so there is something to play with however the fetch ends.
    LoadLocalGameConfig(settings.gameId, settings.appVersion);
    std::shared_ptr<const Platform::Http::HttpTransfer> transfer;
    if (Velmora::Current().instance) transfer = SendRequest(settings);
    // A transfer that is already done needs no wait. The lambda below holds its own share of the
    // transfer, which keeps it alive while the routine sleeps.
    if (transfer && !transfer->done()) {
        // A named awaitable: GCC 12 destroys captures of a temporary in a co_await twice.
        auto untilDone = Engine::WaitUntil([transfer] { return transfer->done(); });
        co_await untilDone;
    }
    // Null when no host is set or the kit component is gone; the routine then goes straight on to
    // set its flag, so the start is not held up.
    if (transfer) OnResponse(transfer->response(), settings.gameId);
    *finished = true;
}

}  // namespace VelmoraSpace

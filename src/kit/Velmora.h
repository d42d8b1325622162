#pragma once
// The publisher kit's facade: one component on the persistent object "[Velmora]", created by
// VelmoraConfig::Init() before the first scene. It keeps the settings file, waits for the
// remote configuration, starts the native kit, sends "app_start" and frame-rate pings, and
// offers the event API. Every event ends in the native kit's "SendEvent"; events sent before
// `initialized` is set are dropped. The static API is a facade: what it keeps lives per game
// in VelmoraState.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Context.h"
#include "kit/VelmoraLanguages.h"
#include "kit/VelmoraState.h"

namespace Platform::Http {
class HttpClient;
}

// Install-attribution data as a key-to-value view; a value's text form is read where needed.
using ConversionDataDictionary = std::map<std::string, nlohmann::json>;

class Velmora : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "[Velmora]";
    static constexpr const char* SETTINGS_FILE = "VelmoraSettings.json";
    static constexpr size_t MAX_SETTINGS_BYTES = 1u << 20;  // the kit writes under a kilobyte

    // The kit's state in the current game.
    static VelmoraState& Current() { return Engine::Shared<VelmoraState>(); }

    // --- start-up
    static void Init();
    static void LoadSettings();
    static void SaveSettings();

    // --- event API
    static void SendEvent(const std::string& eventName, const std::string& context);
    static void SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context);
    static void SendFPSEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& fps);
    static void LevelStart(int32_t level);
    static void LevelComplete(int32_t level, const std::string& context);
    static void LevelFail(int32_t level, const std::string& context);
    static void StageStart(int32_t level, int32_t stage);
    static void StageComplete(int32_t level, int32_t stage, const std::string& context);
    static void StageFail(int32_t level, int32_t stage, const std::string& context);
    static void SoftIncome(int32_t amount, int32_t total, const std::string& place);
    static void SoftOutcome(int32_t amount, int32_t total, const std::string& place);
    static void HardIncome(int32_t amount, int32_t total, const std::string& place);
    static void HardOutcome(int32_t amount, int32_t total, const std::string& place);

    // --- other operations
    static void SetUserSource(const std::string& userSource);
    static std::string GetLocalizedText(const std::string& key, const std::string* val1 = nullptr,
                                        const std::string* val2 = nullptr, const std::string* val3 = nullptr,
                                        const std::string* val4 = nullptr, const std::string* val5 = nullptr);
    static void OverrideLanguage(VelmoraLanguages language);
    // The spelling the kit published, kept for games that call it.
    static void OverrideLanugage(VelmoraLanguages language) { OverrideLanguage(language); }
    static void SendConversionData(ConversionDataDictionary conversionDataDictionary, std::string conversionData);
    void TrackingPopupCallback(const std::string& status) { context().Get<VelmoraState>().trackingPopupStatus = status; }

    // The compact JSON context of the currency events.
    static std::string CurrencyContext(int32_t amount, int32_t total, const std::string& place);

    // The kit's HTTP client, polled once per frame by this component.
    Platform::Http::HttpClient& Http();

    Velmora();
    ~Velmora() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused);

private:
    Engine::Routine InitRoutine();
    Engine::Routine CheckIdfa(std::shared_ptr<bool> finished);
    Engine::Routine PingRoutine();
    Engine::Routine SendConversionDataRoutine(ConversionDataDictionary dictionary, std::string data);
    static int64_t Now();

    std::unique_ptr<Platform::Http::HttpClient> _http;
    Engine::Connection _logConnection;  // uncaught errors become kit events while enabled
};

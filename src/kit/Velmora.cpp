/*
 * Runs the kit's life in one game: loads or creates the saved settings, brings the native kit up
 * and passes events to it. Init works straight through to a known device id, then hands over to
 * InitRoutine, which waits for the advertising id and the configuration before it lets events
 * through and starts the pings. The static calls and the coroutines meet in VelmoraState, where
 * the level flag set by LevelStart steers how PingRoutine groups its samples. Update drives both
 * the HTTP client and the frame count those samples are made from.
 */
#include "kit/Velmora.h"

#include <chrono>

#include "engine/core/AtomicFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/StoredFile.h"
#include "engine/core/Time.h"
#include "kit/AttributionInit.h"
#include "kit/DeviceDescription.h"
#include "kit/JsonMember.h"
#include "kit/VelmoraConfig.h"
#include "kit/VelmoraDebug.h"
#include "kit/VelmoraLocalization.h"
#include "kit/VelmoraPlatformManager.h"
#include "kit/VelmoraRemoteConfig.h"
#include "platform/BuildSettings.h"
#include "platform/KeptFile.h"
#include "platform/http/HttpClient.h"
#include "platform/nativekit/VelmoraJava.h"

using Platform::NativeKit::VelmoraJava;
using VelmoraSpace::VelmoraPlatformManager;
using VelmoraSpace::VelmoraRemoteConfig;

REGISTER_COMPONENT(Velmora) {}

namespace {
constexpr int64_t RESTART_AFTER_SECONDS = 120;
constexpr float CONFIG_CHECK_INTERVAL = 0.1f;
constexpr int32_t PING_SAMPLES_PER_REPORT = 20;
}  // namespace

Velmora::Velmora() : _http(std::make_unique<Platform::Http::HttpClient>()) {}

// Defaulted here, not in the header, because destroying _http needs the complete HttpClient type,
// which the header only declares.
Velmora::~Velmora() = default;

Platform::Http::HttpClient& Velmora::Http() { return *_http; }

int64_t Velmora::Now() {
    if (const auto& unixNow = Current().unixNow) return unixNow();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// --- start-up

void Velmora::Init() {
    VelmoraState& s = Current();
    if (s.instance) {
        Engine::Log::Warning("Velmora is already initialized");
        return;
    }
    s.velmoraSavePath = Engine::DataFolder::File(SETTINGS_FILE);
    s.appToken = Platform::BuildSettings::Current().appToken;

    auto& runtime = Engine::Runtime::Current();
    Engine::GameObject* object = runtime.CreateObject(OBJECT_NAME);
    runtime.DontDestroyOnLoad(object);
    auto* kit = static_cast<Velmora*>(Engine::ComponentRegistry::ProcessWide().Add(*object, "Velmora"));
    s.instance = kit;

    // LoadSettings leaves the settings as they are when the file is absent or unreadable, so they
    // must start from defaults here.
    s.velmoraSavedSettings = VelmoraSavedSettings{};
    LoadSettings();
    s.appVersion = Platform::BuildSettings::Current().appVersion;
    s.device = VelmoraSpace::DeviceModel();
    // Still empty when the file gave no id. If that file was kept as is, SaveSettings writes
    // nothing and the new id lasts for this session only.
    if (s.velmoraSavedSettings.deviceId.empty()) {
        s.velmoraSavedSettings.deviceId = VelmoraSpace::NewDeviceIdentifier();
        s.settingsNeedSave = true;
    }
    if (s.settingsNeedSave) {
        SaveSettings();
        s.settingsNeedSave = false;
    }
    s.deviceId = s.velmoraSavedSettings.deviceId;
    s.source = s.velmoraSavedSettings.source;
    s.deviceOS = VelmoraSpace::OperatingSystem();
    kit->StartCoroutine(kit->InitRoutine());

    // The install-attribution SDK starts beside the kit and lives as long as it does.
    Engine::ComponentRegistry::ProcessWide().Add(*object, "AttributionInit");
}

// Besides a clean read there are three outcomes: an absent file changes nothing, an unreadable one
// blocks saving for the session, and an oversized or damaged one is set aside so that a fresh file
// can be written.
void Velmora::LoadSettings() {
    VelmoraState& s = Current();
    std::string& velmoraSavePath = s.velmoraSavePath;
    if (velmoraSavePath.empty()) velmoraSavePath = Engine::DataFolder::File(SETTINGS_FILE);
    const Engine::StoredFileRead stored = Engine::ReadStoredFile(velmoraSavePath, MAX_SETTINGS_BYTES);
    if (!stored.exists()) return;
    std::vector<std::string> problems;
    if (stored.state == Engine::StoredFileState::TooLarge) {
        problems.push_back(stored.error + "; nothing of it could be kept");
    } else if (!stored.ok()) {
        // Whatever it holds may be the device's identity: it stays untouched, and this session
        // runs on what it has in memory.
        Engine::Log::Error("Velmora save file " + velmoraSavePath + " cannot be read (" + stored.error +
                           "); it is left as it is and the settings of this session are not saved");
        s.settingsFileKeptAsIs = true;
        return;
    } else {
        try {
            // If FromJson throws, the assignment never happens and the settings keep the values
            // they had before the call.
            s.velmoraSavedSettings = VelmoraSavedSettings::FromJson(stored.text, &problems);
            for (std::string& problem : problems) problem += "; its default is used";
        } catch (const std::exception&) {
            problems.push_back("it does not read as a JSON object; nothing of it could be kept");
        }
    }
    if (problems.empty()) return;
    Engine::Log::Error("Velmora save file was invalid!");
    for (const std::string& problem : problems) Engine::Log::Warning("Velmora save file: " + problem);
    // The members that read are kept; the file as found is kept aside and written anew. One
    // that cannot be moved aside is not written over either: nothing of it is lost.
    if (Platform::KeptFile::SetAside(velmoraSavePath, "The damaged Velmora save file")) s.settingsNeedSave = true;
    else s.settingsFileKeptAsIs = true;
}

void Velmora::SaveSettings() {
    VelmoraState& s = Current();
    if (s.velmoraSavePath.empty()) s.velmoraSavePath = Engine::DataFolder::File(SETTINGS_FILE);
    if (s.settingsFileKeptAsIs) return;  // said once when it was read
    if (auto error = Engine::WriteFileAtomically(s.velmoraSavePath, s.velmoraSavedSettings.ToJson()); !error.empty())
        Engine::Log::Error("Setting save exception: " + error);
}

// The start-up sequence: advertising id, then remote configuration, then the native kit, then the
// first event. The done flags are shared pointers, so each stays alive for whichever coroutine
// still holds it.
Engine::Routine Velmora::InitRoutine() {
    auto idfaDone = std::make_shared<bool>(false);
    StartCoroutine(CheckIdfa(idfaDone));
    // A named awaitable: GCC 12 destroys captures of a temporary in a co_await twice.
    auto untilIdfa = Engine::WaitUntil([idfaDone] { return *idfaDone; });
    co_await untilIdfa;

    auto configDone = std::make_shared<bool>(false);
    StartCoroutine(VelmoraRemoteConfig::RemoteConfigRoutine(configDone));
    while (!*configDone) co_await Engine::WaitForSeconds(CONFIG_CHECK_INTERVAL);
    const auto& config = context().Get<VelmoraSpace::VelmoraRemoteConfigState>();

    VelmoraState& s = context().Get<VelmoraState>();
    // A version named in the configuration replaces the build's own, and does so before app_start,
    // which already carries it.
    if (!config.version.empty()) s.appVersion = config.version;
    VelmoraPlatformManager::Init(s.appToken, VelmoraConfig::gameId());
    // Set after the native kit is started and before app_start, since events sent while the flag
    // is false are dropped; it also releases a waiting SendConversionDataRoutine.
    s.initialized = true;
    SendEvent("app_start", "");
    StartCoroutine(PingRoutine());
}

Engine::Routine Velmora::CheckIdfa(std::shared_ptr<bool> finished) {
    VelmoraJava::determineAdvertisingInfo();
    co_await Engine::NextFrame();
    while (VelmoraJava::CheckIdfa()) co_await Engine::NextFrame();
    // Stored before the flag goes up, because InitRoutine moves on once it sees the flag and its
    // events carry this id.
    context().Get<VelmoraState>().deviceIDFA = VelmoraJava::IDFA();
    *finished = true;
}

// Takes one frame-rate sample about every second and reports them in batches. Update raises
// framesCountFPS each frame; this routine reads it and sets it back to zero, so a reset elsewhere
// would lower a sample.
Engine::Routine Velmora::PingRoutine() {
    VelmoraState& s = context().Get<VelmoraState>();
    int32_t& framesCountFPS = s.framesCountFPS;
    double timeFPS = Engine::Time::unscaledTime();
    int32_t timeSendFPS = 0;
    bool prevLevelState = s.levelStarted;
    std::vector<int32_t> fpsList;
    framesCountFPS = 0;
    for (;;) {
        co_await Engine::WaitForSecondsRealtime(1.0f);
        ++timeSendFPS;
        // The wait may overrun a second, so the count is divided by the time that really passed:
        // 61 frames in 1.02 seconds give 59.8, cut to 59. If no time passed, the sample is 0.
        const double now = Engine::Time::unscaledTime();
        const double elapsed = now - timeFPS;
        const int32_t fps = elapsed > 0 ? static_cast<int32_t>(framesCountFPS / elapsed) : 0;
        timeFPS = now;
        framesCountFPS = 0;

        // A batch goes out after 20 passes or as soon as the level flag is seen to change. The
        // sample just taken is not in the list yet: without a flag change it opens the next batch,
        // so a steady run reports 19 samples first and 20 from then on.
        if (s.levelStarted != prevLevelState || timeSendFPS >= PING_SAMPLES_PER_REPORT) {
            std::string text = "[";
            for (size_t i = 0; i < fpsList.size(); ++i) text += (i ? "," : "") + std::to_string(fpsList[i]);
            text += "]";
            // The samples were taken under the earlier flag, so they go out under its level: the
            // saved one if a level was running, else 0. When a level ends, its last batch still
            // names it.
            const int32_t level = prevLevelState ? s.velmoraSavedSettings.level : 0;
            const int32_t stage = prevLevelState ? s.velmoraSavedSettings.stage : 0;
            SendFPSEvent("ping", level, stage, text);
            fpsList.clear();
            timeSendFPS = 0;
        }
        // A sample taken across a change of the level flag belongs to neither side.
        if (s.levelStarted == prevLevelState) fpsList.push_back(fps);
        prevLevelState = s.levelStarted;
    }
}

// --- frame, enable and focus handlers

void Velmora::Update() {
    ++context().Get<VelmoraState>().framesCountFPS;
    // Headless frames take no real time: a frame would pass the whole configuration wait
    // before the answer could arrive, so there the frame waits for the request instead.
    if (context().Get<Engine::RunOptions>().Headless()) _http->PollUntilDone();
    else _http->Poll();
}

void Velmora::OnEnable() {
    _logConnection = Engine::Log::MessageReceived().Connect(
        [this](const std::string& condition, const std::string& stackTrace, Engine::LogLevel type) {
            context().Get<VelmoraDebug>().LogCallback(condition, stackTrace, type);
        });
}

void Velmora::OnDisable() { _logConnection.Disconnect(); }

// A return after a long absence counts as a new start. With focus lost at 1000, a return at 1119
// does nothing, while one at 1120 starts the native kit again and sends app_start. A timePause of
// 0 is taken as no absence recorded.
void Velmora::OnApplicationFocus(bool hasFocus) {
    VelmoraState& s = context().Get<VelmoraState>();
    const int64_t now = Now();
    if (!hasFocus) {
        s.timePause = now;
        return;
    }
    if (s.timePause > 0 && now - s.timePause >= RESTART_AFTER_SECONDS) {
        VelmoraPlatformManager::Init(s.appToken, VelmoraConfig::gameId());
        SendEvent("app_start", "");
    }
}

void Velmora::OnApplicationPause(bool paused) {
    if (paused) context().Get<VelmoraState>().timePause = Now();
}

// --- event API

void Velmora::SendEvent(const std::string& eventName, const std::string& context) {
    // The saved level and stage outlast the level itself, so an event sent between levels names
    // the last one started.
    const VelmoraSavedSettings& saved = Current().velmoraSavedSettings;
    SendEvent(eventName, saved.level, saved.stage, context);
}

void Velmora::SendEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& context) {
    const VelmoraState& s = Current();
    VelmoraPlatformManager::SendEvent(eventName, level, stage, context, s.appVersion, s.device, s.deviceId,
                                      s.deviceIDFA, s.deviceOS, "");
}

void Velmora::SendFPSEvent(const std::string& eventName, int32_t level, int32_t stage, const std::string& fps) {
    const VelmoraState& s = Current();
    VelmoraPlatformManager::SendEvent(eventName, level, stage, "", s.appVersion, s.device, s.deviceId, s.deviceIDFA,
                                      s.deviceOS, fps);
}

// The level is saved so that events without an explicit level carry it, in later sessions too. The
// flag goes up last, and PingRoutine notices it at its next sample.
void Velmora::LevelStart(int32_t level) {
    SendEvent("level_start", level, 0, "");
    Current().velmoraSavedSettings.level = level;
    SaveSettings();
    Current().levelStarted = true;
}

void Velmora::LevelComplete(int32_t level, const std::string& context) {
    SendEvent("level_complete", level, 0, context);
    Current().levelStarted = false;
}

void Velmora::LevelFail(int32_t level, const std::string& context) {
    SendEvent("level_fail", level, 0, context);
    Current().levelStarted = false;
}

void Velmora::StageStart(int32_t level, int32_t stage) {
    SendEvent("stage_start", level, stage, "");
    Current().velmoraSavedSettings.stage = stage;
    SaveSettings();
    Current().stageStarted = true;
}

void Velmora::StageComplete(int32_t level, int32_t stage, const std::string& context) {
    SendEvent("stage_complete", level, stage, context);
    Current().stageStarted = false;
}

void Velmora::StageFail(int32_t level, int32_t stage, const std::string& context) {
    SendEvent("stage_fail", level, stage, context);
    Current().stageStarted = false;
}

// 5, 120 and "shop" give {"amount":5,"total":120,"place":"shop"}; KitJson::Quote supplies the
// quotes around the place.
std::string Velmora::CurrencyContext(int32_t amount, int32_t total, const std::string& place) {
    // `place` is escaped so that any text keeps the context a valid JSON object.
    return "{\"amount\":" + std::to_string(amount) + ",\"total\":" + std::to_string(total) +
           ",\"place\":" + KitJson::Quote(place) + "}";
}

// The four currency events differ in name alone: the amount is sent as given, and the direction is
// told by the name, not by a sign.
void Velmora::SoftIncome(int32_t amount, int32_t total, const std::string& place) {
    SendEvent("soft_income", CurrencyContext(amount, total, place));
}
void Velmora::SoftOutcome(int32_t amount, int32_t total, const std::string& place) {
    SendEvent("soft_outcome", CurrencyContext(amount, total, place));
}
void Velmora::HardIncome(int32_t amount, int32_t total, const std::string& place) {
    SendEvent("hard_income", CurrencyContext(amount, total, place));
}
void Velmora::HardOutcome(int32_t amount, int32_t total, const std::string& place) {
    SendEvent("hard_outcome", CurrencyContext(amount, total, place));
}

// --- other operations

void Velmora::SetUserSource(const std::string& userSource) {
    VelmoraState& s = Current();
    s.source = userSource;
    s.velmoraSavedSettings.source = userSource;
    SaveSettings();
}

std::string Velmora::GetLocalizedText(const std::string& key, const std::string* val1, const std::string* val2,
                                      const std::string* val3, const std::string* val4, const std::string* val5) {
    return VelmoraSpace::VelmoraLocalization::GetLocalizedText(key, val1, val2, val3, val4, val5);
}

void Velmora::OverrideLanguage(VelmoraLanguages language) {
    VelmoraSpace::VelmoraLocalization::OverrideLanguage(language);
}

void Velmora::SendConversionData(ConversionDataDictionary conversionDataDictionary, std::string conversionData) {
    Velmora* kit = Current().instance.get();
    if (!kit) {
        Engine::Log::Warning("Conversion data arrived without the kit object; dropped");
        return;
    }
    // The coroutine takes its arguments by value, so moving them in hands over data that must
    // outlive this call while it waits for start-up.
    kit->StartCoroutine(kit->SendConversionDataRoutine(std::move(conversionDataDictionary), std::move(conversionData)));
}

Engine::Routine Velmora::SendConversionDataRoutine(ConversionDataDictionary dictionary, std::string data) {
    VelmoraState& s = context().Get<VelmoraState>();
    auto untilStarted = Engine::WaitUntil([&s] { return s.initialized; });
    // Data may arrive before start-up ends, when its events would be dropped, so it waits for
    // InitRoutine; once started, it goes on at once.
    if (!s.initialized) co_await untilStarted;
    try {
        // A value's text form; a null value has none, which ends the routine.
        auto text = [&dictionary](const char* key) -> std::optional<std::string> {
            auto it = dictionary.find(key);
            if (it == dictionary.end()) return std::nullopt;
            if (it->second.is_null()) throw std::runtime_error(std::string("no text for ") + key);
            return it->second.is_string() ? it->second.get<std::string>() : it->second.dump();
        };
        // Sent before anything is read from the dictionary, so the raw data goes out even if a
        // null value ends the routine below.
        SendEvent("conversion_data", data);
        const std::string status = text("af_status").value_or("Unknown");
        if (status == "Organic") {
            s.source = s.campaign = s.creative = "Organic";
        } else {
            s.source = text("media_source").value_or("Unknown");
            s.campaign = text("campaign").value_or("Unknown");
            // The first key present wins: af_adset, then adset, then adset_id. An empty string
            // counts as present.
            auto adset = text("af_adset");
            if (!adset) adset = text("adset");
            if (!adset) adset = text("adset_id");
            s.creative = adset.value_or("Unknown");
        }
        // Copied only after all three were read: a null campaign changes the live source but
        // leaves the saved record as it was.
        s.velmoraSavedSettings.source = s.source;
        s.velmoraSavedSettings.campaign = s.campaign;
        s.velmoraSavedSettings.creative = s.creative;
        // Kept at once: waiting for the next level start would lose them to a quit before it.
        SaveSettings();
        SendEvent("conversion_data_saved", s.velmoraSavedSettings.ToJson());
    } catch (const std::exception&) {
        // Ends silently; values already set stay set.
    }
}

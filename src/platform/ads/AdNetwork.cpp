/*
 * Simulates an ad mediation SDK inside the game: calls change per-game state at once, and their
 * answers come later as events raised from a frame driver. A load marks its unit and queues a
 * timed answer; a show uses up a ready unit and takes the single full-screen slot from None
 * through Opening to Running and back. Each frame the driver first runs the answers that are due,
 * then advances that slot. Banners are plain records that raise no event. All of it works on one
 * NetworkState, which the ad screen reads and through which it asks for a close.
 */
#include "platform/ads/AdNetwork.h"

#include <deque>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "platform/ads/AdNetworkEvents.h"
#include "platform/ads/AdScreen.h"

namespace Platform::Ads {

namespace {

// Runs the network's timed answers once a frame. Lives on its own persistent object so that
// it goes away with the runtime that drives it.
class AdNetworkDriver : public Engine::Component {
public:
    void Update() override;
};

// At most one flag is true: Load() starts nothing for a ready unit, and the answer clears
// `loading` before it may set `ready`.
struct UnitState {
    bool loading = false;
    bool ready = false;
};

// An answer waiting for its moment; `due` is a reading of Now(), not a delay.
struct PendingAnswer {
    double due;
    std::function<void()> run;
};

// The one full-screen slot, shared by both formats. Opening lasts from an accepted Show() to the
// next AdvanceShow(); `runningSince` and `duration` mean something in Running alone.
struct Showing {
    enum class Phase { None, Opening, Running };
    Phase phase = Phase::None;
    bool rewarded = false;
    std::string unit;
    std::string placement;
    double runningSince = 0;
    float duration = 0;
    bool closeRequested = false;
};

// The network as one game sees it.
struct NetworkState {
    AdNetworkSettings settings;
    // Set by the first CurrentSettings() or by Configure(). A Configure() that comes first
    // therefore keeps the settings file from being read.
    bool settingsChosen = false;
    std::string sdkKey;
    bool initializing = false;
    bool initialized = false;
    std::map<std::string, UnitState> interstitials, rewardeds;
    std::map<std::string, BannerState> banners;
    std::vector<PendingAnswer> pending;
    Showing show;
    std::vector<std::string> requests;
    uint64_t impressions = 0;
    std::deque<std::string> scriptedOutcomes;  // how the next ads that open end, oldest first
    Engine::Ref<AdNetworkDriver> driver;
};

NetworkState& Current() { return Engine::Shared<NetworkState>(); }

const AdNetworkSettings& CurrentSettings() {
    NetworkState& s = Current();
    if (!s.settingsChosen) {
        s.settings = AdNetworkSettings::LoadForRun();
        s.settingsChosen = true;
    }
    return s.settings;
}

double Now() { return Engine::Time::realtimeAsDouble(); }

// Notes a call twice: as "ShowBanner(unit)" in the request list and, when tracing is on, as a JSON
// array of quoted arguments. With `traceArgs` false the trace gets an empty array instead.
void Record(const std::string& call, const std::vector<std::string>& args, bool traceArgs = true) {
    std::string text = call + "(";
    std::string json = "[";
    for (size_t i = 0; i < args.size(); ++i) {
        text += (i ? "," : "") + args[i];
        json += (i ? "," : "") + Engine::Trace::Quote(args[i]);
    }
    std::vector<std::string>& requests = Current().requests;
    // Trimmed in halves so that the record of a long session stays bounded at no cost per call.
    if (requests.size() >= 2 * AdNetwork::REQUESTS_KEPT)
        requests.erase(requests.begin(), requests.end() - static_cast<std::ptrdiff_t>(AdNetwork::REQUESTS_KEPT - 1));
    // With REQUESTS_KEPT at 1000, a list of 2000 has just lost its oldest 1001, and this entry
    // brings the remaining 999 back to 1000.
    requests.push_back(text + ")");
    if (Engine::Trace::Enabled()) Engine::Trace::Record("sdk", "AdNetwork." + call, traceArgs ? json + "]" : "[]");
}

// Delivers a notification; a handler that throws is logged and the network goes on.
template <class F>
void Deliver(const char* what, F&& notify) {
    NetworkState& s = Current();
    // SafeCall() needs a component to run the handler for, and the driver serves as that. Without
    // a driver the handler runs directly and its exception goes on to the caller.
    if (Engine::Runtime::HasCurrent() && s.driver)
        Engine::Runtime::Current().SafeCall(s.driver.get(), what, notify);
    else
        notify();
}

// The driver of the current runtime, created on first need; false when no engine runs.
bool EnsureDriver() {
    NetworkState& s = Current();
    if (!Engine::Runtime::HasCurrent()) {
        Engine::Log::Error("Ad network: no running engine, request dropped");
        return false;
    }
    if (!s.driver) {
        Engine::GameObject* object = Engine::Runtime::Current().CreateObject("[AdNetwork]");
        Engine::Runtime::Current().DontDestroyOnLoad(object);
        s.driver = object->AddComponent<AdNetworkDriver>();
    }
    return true;
}

// Queues `run` for the first driver Update() at or after the delay. Even a delay of 0 goes through
// the queue, so callers get their answer after their own call has returned, never from inside it.
void Schedule(double delay, std::function<void()> run) {
    if (EnsureDriver()) Current().pending.push_back({Now() + delay, std::move(run)});
}

std::map<std::string, UnitState>& Units(bool rewarded) { return rewarded ? Current().rewardeds : Current().interstitials; }
FullscreenAdEvents& Events(bool rewarded) { return Engine::Shared<AdNetworkEvents>().Of(rewarded); }

void Load(bool rewarded, const std::string& unit) {
    Record(rewarded ? "LoadRewardedAd" : "LoadInterstitial", {unit});
    UnitState& state = Units(rewarded)[unit];
    if (state.loading) return;  // one load at a time per unit; its answer serves both requests
    // The ad in stock is kept and no second one is loaded, but the request is still answered, so a
    // caller waiting for OnAdLoaded can go on.
    if (state.ready) {
        Schedule(0, [rewarded, unit] { Deliver("OnAdLoaded", [&] { Events(rewarded).OnAdLoaded.Raise(unit); }); });
        return;
    }
    state.loading = true;
    // A copy, because the answer runs later, when Configure() may have replaced the settings.
    const AdFormatSettings format = CurrentSettings().Of(rewarded);
    Schedule(format.loadLatencySeconds, [rewarded, unit, format] {
        UnitState& answered = Units(rewarded)[unit];
        // Both flags are settled before either event is raised, so a handler may load or show this
        // unit again at once.
        answered.loading = false;
        // A fill rate of 1 takes no draw from the run's generator. With 0.7, a draw of 0.69 fills
        // and one of 0.7 does not.
        const bool filled = format.fillRate >= 1 || Engine::Random::Value() < format.fillRate;
        if (filled) {
            answered.ready = true;
            Deliver("OnAdLoaded", [&] { Events(rewarded).OnAdLoaded.Raise(unit); });
            return;
        }
        const auto& codes = format.loadErrorCodes;
        // A single code is used without a draw. The list must hold at least one code;
        // AdNetworkSettings::Parse() refuses an empty one.
        const int code = codes.size() == 1 ? codes[0] : codes[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(codes.size())))];
        Deliver("OnAdLoadFailed", [&] { Events(rewarded).OnAdLoadFailed.Raise(unit, code); });
    });
}

// Shared by a refused Show() and by an ad whose scripted outcome is "failed".
void FailDisplay(bool rewarded, const std::string& unit) {
    const int code = CurrentSettings().Of(rewarded).displayErrorCode;
    Deliver("OnAdDisplayFailed", [&] { Events(rewarded).OnAdDisplayFailed.Raise(unit, code); });
}

void Show(bool rewarded, const std::string& unit, const std::string& placement) {
    Record(rewarded ? "ShowRewardedAd" : "ShowInterstitial", {unit, placement});
    NetworkState& s = Current();
    UnitState& state = Units(rewarded)[unit];
    // Refused when the unit has no loaded ad or another ad holds the slot, even one still opening.
    // The refusal leaves a loaded ad and the queued outcomes as they were.
    if (!state.ready || s.show.phase != Showing::Phase::None) {
        Schedule(0, [rewarded, unit] { FailDisplay(rewarded, unit); });
        return;
    }
    // Checked before the unit is spent, so that without an engine the loaded ad stays ready.
    if (!EnsureDriver()) return;
    state.ready = false;
    // From here on other shows are refused. No event is raised yet: the driver's next
    // AdvanceShow() opens the ad.
    s.show = Showing{Showing::Phase::Opening, rewarded, unit, placement, 0, 0, false};
}

// Ends the ad on screen; a rewarded ad watched to its end grants the reward before it hides.
void Close(bool watchedToEnd) {
    NetworkState& s = Current();
    // The slot is copied and emptied before any event, so a handler of OnAdHidden can show the
    // next ad, while both events below still name the ad that ended.
    const Showing ended = s.show;
    s.show = Showing{};
    FullscreenAdEvents& events = Events(ended.rewarded);
    if (ended.rewarded && watchedToEnd) {
        const std::string label = CurrentSettings().rewardLabel;
        const int amount = CurrentSettings().rewardAmount;
        Deliver("OnAdReceivedReward", [&] { events.OnAdReceivedReward.Raise(ended.unit, label, amount); });
    }
    Deliver("OnAdHidden", [&] { events.OnAdHidden.Raise(ended.unit); });
}

// Takes the slot from Opening to Running, or empties it when the outcome is "failed". The outcome
// is taken from the queue here and not in Show(), so a refused show uses none up.
void Open() {
    NetworkState& s = Current();
    std::string outcome = "watched";
    if (!s.scriptedOutcomes.empty()) {
        outcome = std::move(s.scriptedOutcomes.front());
        s.scriptedOutcomes.pop_front();
    }
    if (outcome == "failed") {
        const Showing failed = s.show;
        // Emptied first, so the failure handler finds the slot free for another ad.
        s.show = Showing{};
        FailDisplay(failed.rewarded, failed.unit);
        return;
    }
    if (outcome != "watched" && outcome != "closed_early")
        Engine::Log::Warning("Ad network: unknown ad outcome \"" + outcome + "\" treated as watched");
    const AdFormatSettings& format = CurrentSettings().Of(s.show.rewarded);
    s.show.phase = Showing::Phase::Running;
    s.show.runningSince = Now();
    s.show.duration = format.durationSeconds;
    const Showing shown = s.show;
    // The counter rises just for ads that really open: the first is "creative-1", and a failed one
    // takes no number.
    AdInfo info{shown.unit, AdFormatName(shown.rewarded ? AdFormat::Rewarded : AdFormat::Interstitial),
                format.networkName, "creative-" + std::to_string(++s.impressions), shown.placement, format.revenue};
    // Points to a local, so a handler that needs the information after the event must copy it.
    const AdInfo* infoOrNull = format.withAdInfo ? &info : nullptr;
    Deliver("OnAdDisplayed", [&] { Events(shown.rewarded).OnAdDisplayed.Raise(shown.unit, infoOrNull); });
    // Ends in the frame it opened. False means not watched to the end, so a rewarded ad hides
    // without granting its reward.
    if (outcome == "closed_early" && s.show.phase == Showing::Phase::Running) Close(false);
}

void AdvanceShow() {
    NetworkState& s = Current();
    if (s.show.phase == Showing::Phase::Opening) {
        Open();
        return;
    }
    if (s.show.phase != Showing::Phase::Running) return;
    // An ad of 5 seconds that began at 10 is over at 15. The small tolerance keeps a rounding
    // error in the subtraction from costing one more frame.
    const bool countdownOver = Now() - s.show.runningSince + 1e-7 >= s.show.duration;
    // A request before the countdown is over still closes the ad, but a rewarded one then gives no
    // reward. With `waitForCloseButton` set, an ad whose time is up stays until such a request
    // comes.
    if (s.show.closeRequested)
        Close(countdownOver);
    else if (countdownOver && !CurrentSettings().waitForCloseButton)
        Close(true);
}

void AdNetworkDriver::Update() {
    NetworkState& s = context().Get<NetworkState>();
    const double now = Now() + 1e-7;
    // Due answers are moved out before any of them runs: an answer may call Schedule(), and
    // growing `pending` during the walk would invalidate its iterator. What they schedule waits
    // for the next frame, even with a delay of 0.
    std::vector<PendingAnswer> due;
    for (auto it = s.pending.begin(); it != s.pending.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = s.pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& answer : due) answer.run();
    // Comes after the answers, so a show requested by one of them opens in this same frame.
    AdvanceShow();
}

BannerState* FindBanner(const std::string& unit, const char* call) {
    // Uses find() because operator[] would add the unknown banner it is meant to report.
    auto it = Current().banners.find(unit);
    if (it != Current().banners.end()) return &it->second;
    Engine::Log::Warning(std::string("Ad network: ") + call + " for a banner that was never created: " + unit);
    return nullptr;
}

const char* PositionName(BannerPosition p) { return p == BannerPosition::TopCenter ? "top_center" : "bottom_center"; }

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
    }
    return "";
}

void AdNetwork::SetSdkKey(const std::string& key) {
    // The key is a credential: neither the request list nor the trace carries it.
    Record("SetSdkKey", {"<" + std::to_string(key.size()) + " characters>"}, false);
    Current().sdkKey = key;
}

void AdNetwork::InitializeSdk() {
    Record("InitializeSdk", {});
    NetworkState& s = Current();
    if (s.sdkKey.empty()) {
        Engine::Log::Error("Ad network: InitializeSdk without an SDK key; ads stay unavailable");
        return;
    }
    // A repeated call while starting or once started does nothing and brings no second
    // OnSdkInitialized.
    if (s.initializing || s.initialized) return;
    s.initializing = true;
    Schedule(CurrentSettings().initLatencySeconds, [] {
        Current().initializing = false;
        // Set before the event, so handlers already see IsInitialized() return true.
        Current().initialized = true;
        Deliver("OnSdkInitialized", [] { Engine::Shared<AdNetworkEvents>().OnSdkInitialized.Raise(); });
    });
}

bool AdNetwork::IsInitialized() { return Current().initialized; }

void AdNetwork::LoadInterstitial(const std::string& adUnitId) { Load(false, adUnitId); }
bool AdNetwork::IsInterstitialReady(const std::string& adUnitId) { return Current().interstitials[adUnitId].ready; }
void AdNetwork::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(false, adUnitId, placement);
}
void AdNetwork::LoadRewardedAd(const std::string& adUnitId) { Load(true, adUnitId); }
bool AdNetwork::IsRewardedAdReady(const std::string& adUnitId) { return Current().rewardeds[adUnitId].ready; }
void AdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(true, adUnitId, placement);
}

void AdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Record("CreateBanner", {adUnitId, PositionName(position)});
    // Creating the same unit again hides it and sets its position, but keeps its background
    // colour.
    BannerState& banner = Current().banners[adUnitId];
    banner.created = true;
    banner.visible = false;
    banner.position = position;
}

void AdNetwork::UpdateBannerPosition(const std::string& adUnitId, BannerPosition position) {
    Record("UpdateBannerPosition", {adUnitId, PositionName(position)});
    if (BannerState* b = FindBanner(adUnitId, "UpdateBannerPosition")) b->position = position;
}

void AdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Engine::Color color) {
    Record("SetBannerBackgroundColor", {adUnitId, Engine::Trace::Number(color.r), Engine::Trace::Number(color.g),
                                        Engine::Trace::Number(color.b), Engine::Trace::Number(color.a)});
    if (BannerState* b = FindBanner(adUnitId, "SetBannerBackgroundColor")) b->background = color;
}

void AdNetwork::ShowBanner(const std::string& adUnitId) {
    Record("ShowBanner", {adUnitId});
    if (BannerState* b = FindBanner(adUnitId, "ShowBanner")) b->visible = true;
}

void AdNetwork::HideBanner(const std::string& adUnitId) {
    Record("HideBanner", {adUnitId});
    if (BannerState* b = FindBanner(adUnitId, "HideBanner")) b->visible = false;
}

// Returns a copy; for an unknown unit it is a default state with `created` false, and no banner is
// added.
BannerState AdNetwork::Banner(const std::string& adUnitId) {
    auto it = Current().banners.find(adUnitId);
    return it == Current().banners.end() ? BannerState{} : it->second;
}

// Replaces the whole set. A load already under way keeps the format it copied when it was
// requested.
void AdNetwork::Configure(const AdNetworkSettings& settings) {
    Current().settings = settings;
    Current().settingsChosen = true;
}

const AdNetworkSettings& AdNetwork::Settings() { return CurrentSettings(); }
void AdNetwork::QueueAdOutcome(const std::string& outcome) { Current().scriptedOutcomes.push_back(outcome); }
const std::vector<std::string>& AdNetwork::Requests() { return Current().requests; }

AdScreenState AdScreen::Current() { return Of(Engine::Context::Current()); }

AdScreenState AdScreen::Of(Engine::Context& context) {
    const Showing& show = context.Get<NetworkState>().show;
    AdScreenState state;
    // An ad still opening counts as not showing.
    if (show.phase != Showing::Phase::Running) return state;
    state.showing = true;
    state.format = show.rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
    state.placement = show.placement;
    // Two seconds into an ad of 5 this leaves 3; past the end it is held at 0.
    const double left = show.duration - (Now() - show.runningSince);
    state.secondsLeft = left > 0 ? static_cast<float>(left) : 0.0f;
    // An interstitial can be closed at any moment, a rewarded ad once its countdown has reached 0.
    state.closable = !show.rewarded || state.secondsLeft <= 0;
    return state;
}

// Leaves a mark and raises nothing: the driver's next AdvanceShow() closes the ad, so the closing
// events come from the frame driver. Without a running ad the request is dropped.
void AdScreen::RequestClose() {
    Showing& show = Engine::Shared<NetworkState>().show;  // AdScreen::Current() hides the helper here
    if (show.phase == Showing::Phase::Running) show.closeRequested = true;
}

}  // namespace Platform::Ads

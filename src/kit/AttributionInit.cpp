/*
 * Starts the attribution SDK with keys from the component or the build settings, then, if asked
 * to, waits in a coroutine, fetches the conversion data and passes it on to Velmora.
 */
#include "kit/AttributionInit.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "kit/Velmora.h"
#include "platform/BuildSettings.h"
#include "platform/attribution/AttributionSdk.h"

using Platform::Attribution::AttributionSdk;

REGISTER_COMPONENT(AttributionInit) {
    type.Field("devKey", &AttributionInit::devKey)
        .Field("appID", &AttributionInit::appID)
        .Field("isDebug", &AttributionInit::isDebug)
        .Field("getConversionData", &AttributionInit::getConversionData);
}

void AttributionInit::Start() {
    const auto& settings = Platform::BuildSettings::Current();
    // Each key falls back on its own, so a devKey set here can go together with the build's app
    // ID.
    AttributionSdk::Start(devKey.empty() ? settings.attributionDevKey : devKey,
                          appID.empty() ? settings.attributionAppId : appID, isDebug);
    if (getConversionData) StartCoroutine(Deliver());
}

Engine::Routine AttributionInit::Deliver() {
    co_await Engine::WaitForSecondsRealtime(AttributionSdk::DELIVERY_DELAY_SECONDS);
    auto result = AttributionSdk::FetchConversionData();
    // A failed fetch is logged and ends the routine: there is no second try, and Velmora is not
    // called.
    if (!result.success) {
        Engine::Log::Warning("onConversionDataFail: " + result.error);
        co_return;
    }
    Engine::Log::Debug("onConversionDataSuccess: " + result.conversionData);
    Velmora::SendConversionData(AttributionSdk::CallbackStringToDictionary(result.conversionData),
                                result.conversionData);
}

// The configuration document from the configuration host (or its cache file): any body is a
// document or a std::exception, which the kit logs before keeping its last good document.
// An accepted document is applied the way the kit applies it, texts included.
#include <exception>

#include "FuzzSupport.h"
#include "engine/core/Context.h"
#include "kit/VelmoraLocalization.h"
#include "kit/VelmoraRemoteJSONConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    VelmoraSpace::VelmoraRemoteJSONConfig config;
    try {
        config = VelmoraSpace::VelmoraRemoteJSONConfig::Parse(Fuzz::Text(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    using VelmoraSpace::VelmoraLocalization;
    Engine::Context context;  // fresh texts for each input
    Engine::Context::Scope scope(context);
    VelmoraLocalization::Setup(config.localization);
    const std::string value = "x";
    for (auto language : VelmoraLocalization::supportedLanguages) {
        VelmoraLocalization::OverrideLanguage(language);
        for (const auto& row : config.localization)
            (void)VelmoraLocalization::GetLocalizedText(row.code, &value, nullptr, &value, &value, &value);
    }
    return 0;
}

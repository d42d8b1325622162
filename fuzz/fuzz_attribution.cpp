// Conversion data from the install-attribution SDK (`--attribution FILE`): the SDK turns the
// text into a dictionary, and the kit, once started, reads the source, campaign and creative
// from it and stores them. Any file must end in stored values or a silent end, never a crash.
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Runtime.h"
#include "kit/Velmora.h"
#include "kit/VelmoraConfig.h"
#include "platform/attribution/AttributionSdk.h"

namespace {

constexpr int FRAMES = 90;  // the delivery comes half a second after the start

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const std::string text = Fuzz::Text(data, size);
    auto dictionary = Platform::Attribution::AttributionSdk::CallbackStringToDictionary(text);
    auto json = Fuzz::Json(data, size);
    const bool object = json && json->is_object();
    Fuzz::Check(object || dictionary.empty(), "text that is not a JSON object gave conversion data");
    if (object) Fuzz::Check(dictionary.size() == json->size(), "conversion data lost or invented keys");

    static const std::string folder = Engine::DataFolder::Path();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/conversion.json";
    if (!Engine::WriteFileAtomically(file, text).empty()) Fuzz::Fail("cannot write " + file);
    {
        Engine::Context context;  // a fresh kit, on the run's folder
        Engine::Context::Scope scope(context);
        context.Get<Engine::RunOptions>().Set("headless", "1");
        context.Get<Engine::RunOptions>().Set("attribution", file);
        Engine::DataFolder::Use(folder);
        VelmoraConfig::Init();
        for (int i = 0; i < FRAMES; ++i) context.runtime().Frame(1.0f / 60.0f);
    }
    return 0;
}

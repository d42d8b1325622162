// The kit's settings file: any text is a settings record or an exception (which the kit logs
// as an invalid save file); a record the kit writes reads back as the same record.
#include <exception>

#include "FuzzSupport.h"
#include "kit/VelmoraSavedSettings.h"

namespace {

bool Same(const VelmoraSavedSettings& a, const VelmoraSavedSettings& b) {
    return a.deviceId == b.deviceId && a.source == b.source && a.campaign == b.campaign && a.creative == b.creative &&
           a.level == b.level && a.stage == b.stage && a.trackingPopupShown == b.trackingPopupShown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    VelmoraSavedSettings read;
    try {
        read = VelmoraSavedSettings::FromJson(Fuzz::Text(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    const std::string written = read.ToJson();
    try {
        Fuzz::Check(Same(VelmoraSavedSettings::FromJson(written), read), "the settings file reads back different:\n" + written);
    } catch (const std::exception& e) {
        Fuzz::Fail(std::string("the kit's own settings file is refused: ") + e.what() + "\n" + written);
    }
    return 0;
}

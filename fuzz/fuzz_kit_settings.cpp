// The kit's settings file: any text is a settings record (its mistyped members at their
// defaults) or an exception (which the kit logs as an invalid save file); a record the kit
// writes reads back as the same record, every member read.
#include <exception>
#include <string>
#include <vector>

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
        std::vector<std::string> problems;
        Fuzz::Check(Same(VelmoraSavedSettings::FromJson(written, &problems), read),
                    "the settings file reads back different:\n" + written);
        Fuzz::Check(problems.empty(), "the kit's own settings file has a member it cannot read:\n" + written);
    } catch (const std::exception& e) {
        Fuzz::Fail(std::string("the kit's own settings file is refused: ") + e.what() + "\n" + written);
    }
    return 0;
}

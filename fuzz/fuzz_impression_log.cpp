// The impression log file: any text is a log or refused with a reason and the target left
// as it was (and what salvage keeps of it writes a sound log); a log the service writes reads
// back as the same log.
#include <cmath>

#include "FuzzSupport.h"
#include "services/impressions/ImpressionLogFormat.h"

using namespace Game::TrackingModule::Impressions;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    const ImpressionLog sentinel{7, {Impression(Impression::Type::Rewarded, 9, 0.5f)}, {"imp_d1_2"}};
    ImpressionLog log = sentinel;
    std::string error;
    if (!ReadImpressionLog(Fuzz::Text(data, size), log, error)) {
        Fuzz::Check(!error.empty(), "a refused impression log gave no reason");
        Fuzz::Check(log == sentinel, "a refused impression log changed what it was read into");
        // What a damaged log keeps is written back whole: it must then read as a sound log.
        const ImpressionLogReading kept = SalvageImpressionLog(Fuzz::Text(data, size));
        Fuzz::Check(!kept.sound(), "a refused impression log salvages as sound");
        ImpressionLog rewritten;
        Fuzz::Check(ReadImpressionLog(WriteImpressionLog(kept.log), rewritten, error),
                    "what a damaged log kept does not read back: " + error);
        return 0;
    }
    // Revenue that is not a number is written as "no ad information".
    for (auto& i : log.impressions)
        if (!std::isfinite(i.cpm)) i.cpm = -1;
    const std::string written = WriteImpressionLog(log);
    ImpressionLog again;
    Fuzz::Check(ReadImpressionLog(written, again, error), "the service's own log does not read back: " + error + "\n" + written);
    Fuzz::Check(again == log, "the service's own log reads back different:\n" + written);
    return 0;
}

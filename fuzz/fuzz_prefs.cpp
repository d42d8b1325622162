// The preference file: any text either parses or is refused with a reason, and what the store
// writes back always reads again as the same store (a save must never make the file unreadable).
#include "FuzzSupport.h"
#include "engine/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Quiet();
    Engine::Prefs::DeleteAll();
    std::string error;
    if (!Engine::Prefs::Parse(Fuzz::Text(data, size), error)) {
        Fuzz::Check(!error.empty(), "a refused preference file gave no reason");
        return 0;
    }
    const std::string written = Engine::Prefs::Serialize();
    Engine::Prefs::DeleteAll();
    Fuzz::Check(Engine::Prefs::Parse(written, error), "the store's own file does not read back: " + error + "\n" + written);
    Fuzz::Check(Engine::Prefs::Serialize() == written, "the store's own file reads back different:\n" + written);
    return 0;
}

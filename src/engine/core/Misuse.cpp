#include "engine/core/Misuse.h"

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Process-wide like std::set_terminate: a policy of the program, not state of a game.
MisuseHandler& Handler() {
    static MisuseHandler handler;
    return handler;
}
}  // namespace

void ReportMisuse(const std::string& message) {
    if (const MisuseHandler& handler = Handler()) handler(message);
    else Log::Error("Misuse: " + message);
}

MisuseHandler SetMisuseHandler(MisuseHandler handler) { return std::exchange(Handler(), std::move(handler)); }

}  // namespace Engine

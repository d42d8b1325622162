/*
 * Turns a placement into one line of text and back. Neither function reports failure as an error:
 * a file that cannot be used gives no placement, and a failed write leaves only a warning.
 */
#include "app/WindowPlacement.h"

#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace App {
namespace {
// Beyond any display a desktop has; a larger figure is a broken file.
constexpr int LIMIT = 1 << 15;
}  // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const std::string& file) {
    if (!Engine::FileExists(file)) return std::nullopt;
    // An unreadable file becomes empty text, which fails the first number below and is logged like
    // any other bad file.
    const std::string text = Engine::ReadWholeFile(file).value_or("");
    std::istringstream in(text);
    WindowPlacement p;
    int full = -1;
    std::string rest;
    // `100 50 540 960 0` is accepted; a sixth word or a last figure of 2 is not. Negative
    // positions pass, as a display left of or above the main one has them.
    if (!(in >> p.x >> p.y >> p.width >> p.height >> full) || (in >> rest) || (full != 0 && full != 1) ||
        p.width <= 0 || p.height <= 0 || p.width > LIMIT || p.height > LIMIT || p.x < -LIMIT || p.x > LIMIT ||
        p.y < -LIMIT || p.y > LIMIT) {
        Engine::Log::Warning("Ignoring the window placement in " + file + ": not \"x y width height 0|1\"");
        return std::nullopt;
    }
    p.fullscreen = full == 1;
    return p;
}

void WriteWindowPlacement(const std::string& file, const WindowPlacement& p) {
    std::ostringstream out;
    out << p.x << ' ' << p.y << ' ' << p.width << ' ' << p.height << ' ' << (p.fullscreen ? 1 : 0) << '\n';
    if (const std::string error = Engine::WriteFileAtomically(file, out.str()); !error.empty())
        Engine::Log::Warning("The window placement was not kept: " + error);
}

}  // namespace App

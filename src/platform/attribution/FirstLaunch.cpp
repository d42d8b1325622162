/*
 * Sets the launch flag in conversion data from a marker file, whose absence means this is the
 * first launch.
 */
#include "platform/attribution/FirstLaunch.h"

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace Platform::Attribution {

std::string FirstLaunch::Mark(const std::string& conversionData) {
    // Text that does not parse yields a discarded value instead of an exception; it fails the
    // object test below and is returned unchanged.
    auto data = nlohmann::ordered_json::parse(conversionData, nullptr, false);
    if (!data.is_object() || !data.contains("is_first_launch")) return conversionData;
    const std::string marker = Engine::DataFolder::File(MARKER_FILE);
    const bool first = !Engine::FileExists(marker);
    if (first) {
        // When this write fails the answer is still true, and a later launch that finds no marker
        // says true again.
        if (const std::string error = Engine::WriteFileAtomically(marker, "1\n"); !error.empty())
            Engine::Log::Error("The first launch could not be remembered: " + error);
    }
    data["is_first_launch"] = first;
    return data.dump();
}

}  // namespace Platform::Attribution

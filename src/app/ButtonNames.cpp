/*
 * Walks the asset folder, parses its .json files and gathers the non-empty `buttonName` strings
 * found at any depth into one set. A file that cannot be read or parsed is skipped, and a
 * directory error ends the walk with the names found so far.
 */
#include "app/ButtonNames.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"

namespace App {

namespace {

void Collect(const nlohmann::json& node, std::set<std::string>& names) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "buttonName" && it->is_string() && !it->get<std::string>().empty())
                names.insert(it->get<std::string>());
            // Also descends below a match, since a button's own object can hold further buttons.
            Collect(*it, names);
        }
    } else if (node.is_array()) {
        for (const auto& element : node) Collect(element, names);
    }
}

}  // namespace

std::set<std::string> ButtonNames(const std::string& assetsDir) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        auto text = Engine::ReadWholeFile(it->path().string());
        if (!text) continue;
        // With exceptions off, broken JSON comes back as a discarded value.
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_discarded()) Collect(j, names);
    }
    return names;
}

}  // namespace App

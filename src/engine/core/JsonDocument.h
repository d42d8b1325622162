#pragma once
// Reads the designer's JSON (templates, scenes, layouts). Nesting deeper than MAX_JSON_DEPTH
// is refused before parsing, with its line and column: the readers walk the tree
// recursively, and no real file comes near the limit.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

constexpr int MAX_JSON_DEPTH = 128;  // arrays and objects inside one another

// The document, or nothing with one message naming `file` and the place in `error`.
std::optional<nlohmann::json> ParseJsonDocument(const std::string& text, const std::string& file, std::string& error);

}  // namespace Engine

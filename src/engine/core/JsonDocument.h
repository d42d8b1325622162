#pragma once
// Reads the designer's JSON (templates, scenes, layouts). Nesting deeper than MAX_JSON_DEPTH
// is refused before parsing, with its line and column: the readers walk the tree
// recursively, and no real file comes near the limit.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

constexpr int MAX_JSON_DEPTH = 128;  // arrays and objects inside one another
// Templates, scenes and layouts are a few kilobytes each; a larger file is refused unread.
constexpr size_t MAX_DESIGN_FILE_BYTES = size_t{16} << 20;

// The document, or nothing with one message naming `file` and the place in `error`.
std::optional<nlohmann::json> ParseJsonDocument(const std::string& text, const std::string& file, std::string& error);

}  // namespace Engine

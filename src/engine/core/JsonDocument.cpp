/*
 * Parses JSON text in two passes: a flat scan that measures bracket nesting without recursion,
 * then the library parser, run only if the scan finds no excess depth. Failures from either come
 * back as an empty optional with a message in the error string, which is left untouched on
 * success.
 */
#include "engine/core/JsonDocument.h"

namespace Engine {

namespace {

// The byte offset where nesting first goes beyond the limit, or npos.
size_t FindTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 128, the 128th open bracket passes and the 129th returns its own
            // offset.
            if (++depth > MAX_JSON_DEPTH) return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string::npos;
}

std::string LineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::optional<nlohmann::json> ParseJsonDocument(const std::string& text, const std::string& file, std::string& error) {
    if (const size_t at = FindTooDeep(text); at != std::string::npos) {
        error = file + ": " + LineAndColumn(text, at) + ": nested more than " + std::to_string(MAX_JSON_DEPTH) +
                " levels deep";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ": invalid JSON at byte " + std::to_string(e.byte) + ": " + e.what();
    } catch (const nlohmann::json::exception& e) {  // a number beyond a double's range, and such
        error = file + ": invalid JSON: " + e.what();
    }
    return std::nullopt;
}

}  // namespace Engine

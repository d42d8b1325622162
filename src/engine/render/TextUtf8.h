#pragma once
// UTF-8 to code points and back. A malformed byte reads as U+FFFD, so bad text draws as a
// visible replacement instead of stopping the line.
#include <string>

namespace Engine::Utf8 {

std::u32string Decode(const std::string& text);
std::string Encode(const std::u32string& codePoints);
std::string Encode(char32_t codePoint);

}  // namespace Engine::Utf8

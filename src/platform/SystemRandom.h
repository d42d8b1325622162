#pragma once
// Identifiers that must differ between installations come from the operating system's random
// source, never from the game's seeded generator: a seeded draw would give every headless
// install the same identity and a windowed one only 2^32 of them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// `bytes` random bytes as 2 * `bytes` lowercase hexadecimal digits.
std::string SystemRandomHex(size_t bytes);

// A whole number from `low` up to but not including `high` (low < high), without bias.
int64_t SystemRandomRange(int64_t low, int64_t high);

// A version-4 UUID text (8-4-4-4-12 lowercase hexadecimal digits).
std::string SystemRandomUuid();

}  // namespace Platform

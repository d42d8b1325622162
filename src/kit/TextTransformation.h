/*
 * Names the letter-case choices for text: unchanged, lower or upper.
 */
#pragma once
#include <cstdint>

enum class TextTransformation : int32_t { AsIs = 0, ToLower = 1, ToUpper = 2 };

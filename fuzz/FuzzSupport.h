#pragma once
// What every fuzz target shares: a quiet log, a private data folder, the templates loaded once,
// and a check that stops the run with a message when a reader breaks its own promise.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Fuzz {

// The run's game context (made at the first call), its log to nowhere, its data folder in a
// fresh temporary folder. Safe to call on every input.
void Quiet();
// Quiet() and the game's templates from assets/templates, so "template" references resolve.
void LoadTemplates();

std::string Text(const uint8_t* data, size_t size);
// The JSON value of the text, or nothing when it is not JSON (that case is the JSON library's
// business, not the reader's).
std::optional<nlohmann::json> Json(const uint8_t* data, size_t size);

// A broken promise: prints `what` and aborts, which libFuzzer records as a crash.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool condition, const std::string& what) {
    if (!condition) Fail(what);
}

}  // namespace Fuzz

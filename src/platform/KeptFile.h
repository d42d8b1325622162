#pragma once
// The files the kit keeps (settings, advertising identifier, configuration cache) are read with
// three outcomes, because each asks for a different answer: a missing file is created, a
// damaged one is set aside and replaced, and one that exists but cannot be read (permissions,
// I/O error, not a regular file) is left exactly as it is and never written over.
#include <optional>
#include <string>

namespace Platform::KeptFile {

struct StoredText {
    enum class State { Missing, Unreadable, Read } state = State::Missing;
    std::string text;   // when Read
    std::string error;  // when Unreadable: why
};

StoredText ReadStored(const std::string& path);

// Suffix of a damaged file kept for a person to look at, as the impression log keeps its own.
inline constexpr const char* SET_ASIDE_SUFFIX = ".unreadable";

// Moves the damaged file at `path` to `path` + SET_ASIDE_SUFFIX (replacing an earlier one) and
// logs one line naming `what`; a failure is logged too. Returns true when it was moved.
bool SetAside(const std::string& path, const std::string& what);

}  // namespace Platform::KeptFile

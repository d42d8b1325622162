#pragma once
// A damaged file the kit keeps (settings, advertising identifier, configuration cache) is set
// aside before it is replaced, so a person can look at what it held. Reading goes through
// Engine::ReadStoredFile, whose outcomes each ask for their own answer: a missing file is
// created, a damaged one set aside and replaced, one that exists but cannot be read is left
// exactly as it is and never written over.
#include <string>

namespace Platform::KeptFile {

// Suffix of a damaged file kept for a person to look at, as the impression log keeps its own.
inline constexpr const char* SET_ASIDE_SUFFIX = ".unreadable";

// Moves the damaged file at `path` to `path` + SET_ASIDE_SUFFIX (replacing an earlier one) and
// logs one line naming `what`; a failure is logged too. Returns true when it was moved.
bool SetAside(const std::string& path, const std::string& what);

}  // namespace Platform::KeptFile

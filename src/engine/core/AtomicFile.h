#pragma once
// Every file the game writes goes through here: a temporary file beside the target, flushed
// to disk, then renamed over it, so a kill at any moment leaves the old or the new content.
// The temporary is "<file>.tmp<pid of the writer>".
#include <optional>
#include <string>

namespace Engine {

// Returns an empty string on success, else a description of what failed. A success also
// removes the temporaries of `path` that writers killed mid-write left behind.
std::string WriteFileAtomically(const std::string& path, const std::string& content);
std::optional<std::string> ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace Engine

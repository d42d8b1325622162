#pragma once
// Every file the game writes goes through here: a temporary file beside the target, flushed
// to disk, then renamed over it, so a kill at any moment leaves the old or the new content.
// The temporary is "<file>.tmp<pid of the writer>".
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Returns an empty string on success, else a description of what failed. A success also
// removes the temporaries of `path` that writers killed mid-write left behind.
std::string WriteFileAtomically(const std::string& path, const std::string& content);

// The same for content too large to hold at once: `produce` hands it to the writer in pieces,
// in order, and returns an error text (empty on success). A writer that returns false has
// failed; any failure leaves the old file in place.
using PieceWriter = std::function<bool(std::string_view piece)>;
std::string WriteFileAtomicallyInPieces(const std::string& path,
                                        const std::function<std::string(const PieceWriter& write)>& produce);

// Appends `text` with one write and flushes it to disk: for records that only grow, where a
// rewrite per entry would cost the whole file. A kill or a full disk can at worst cut the
// appended piece short, so readers of such a record drop a last line that has no end.
std::string AppendToFile(const std::string& path, std::string_view text);
// Through the one reader (ReadRegularFile), for callers that need no reason: nothing when the
// file is missing, refused or past the default bound.
std::optional<std::string> ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace Engine

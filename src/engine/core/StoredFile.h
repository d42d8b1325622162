#pragma once
// The one way to open a file the game keeps in its data folder. Nothing is ever written
// through a link, anything that is not a regular file is refused, and new files are private
// to the user: they hold progress and identifiers.
//
// A stored file that is a symbolic link (the last component; links in the folder's own path
// are normal) is settled before it is used, the same way for every stored file:
//   - a link to a regular file in the same folder is replaced by a regular copy of that file,
//     so what it held (an identity, a log of earnings) is kept and later writes stay in place;
//   - any other link (out of the folder, dangling, to a FIFO, past the file's bound) is not
//     followed: it is moved aside as "<file>.link" and the file begins anew.
// Either way one line says so.
#include <sys/types.h>

#include <string>

#include "engine/core/FileRead.h"

namespace Engine {

constexpr mode_t PRIVATE_FILE_MODE = 0600;
// Suffix of a link moved out of a stored file's place.
inline constexpr const char* SET_ASIDE_LINK_SUFFIX = ".link";

using StoredFileState = FileState;
using StoredFileRead = FileRead;

StoredFileRead ReadStoredFile(const std::string& path, size_t limit = DEFAULT_READ_LIMIT);

// Replaces a link at `path` as the rule above says; nothing happens to anything else. Called by
// every opener below; the analytics store calls it for the files SQLite opens itself.
void SettleStoredLink(const std::string& path, size_t limit = DEFAULT_READ_LIMIT);

// Each returns an open descriptor (close-on-exec), or -1 with the reason in `error`.
int OpenStoredFileForReading(const std::string& path, std::string& error);
// Appends, creating the file private when it is missing.
int OpenStoredFileForAppending(const std::string& path, std::string& error);
// Creates a new private file; one already at `path` (a stale temporary, a planted link) is
// removed first, so what is opened is always the file just created.
int CreateStoredFile(const std::string& path, std::string& error);

}  // namespace Engine

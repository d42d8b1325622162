#pragma once
// The one way to open a file the game keeps in its data folder. A symlink is never followed
// (one planted in the folder would redirect a write or leak a copy of its target), anything
// that is not a regular file is refused, and new files are private to the user: they hold
// progress and identifiers.
#include <sys/types.h>

#include <string>

namespace Engine {

constexpr mode_t PRIVATE_FILE_MODE = 0600;

enum class StoredFileState {
    Read,        // `text` holds the whole content
    Missing,     // no such file: a first start
    NotRegular,  // a symlink, a directory, a device...: left alone
    Unreadable,  // there, but reading failed (permissions, I/O error)
};

struct StoredFileRead {
    StoredFileState state = StoredFileState::Missing;
    std::string text;
    std::string error;  // why, for every state but Read and Missing
    bool ok() const { return state == StoredFileState::Read; }
    // Present in some form: a file that must not be replaced as if it were new.
    bool exists() const { return state != StoredFileState::Missing; }
};

StoredFileRead ReadStoredFile(const std::string& path);

// Each returns an open descriptor (close-on-exec), or -1 with the reason in `error`.
int OpenStoredFileForReading(const std::string& path, std::string& error);
// Appends, creating the file private when it is missing.
int OpenStoredFileForAppending(const std::string& path, std::string& error);
// Creates a new private file; one already at `path` (a stale temporary, a planted link) is
// removed first, so what is opened is always the file just created.
int CreateStoredFile(const std::string& path, std::string& error);

}  // namespace Engine

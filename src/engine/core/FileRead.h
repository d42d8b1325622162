#pragma once
// The one reader every file the game reads goes through. It opens without blocking, so a FIFO
// in a file's place cannot freeze the game (or keep the data folder's lock for ever), takes
// regular files only, and refuses a file past its bound before anything is allocated for it.
#include <cstddef>
#include <string>

namespace Engine {

// Far above any file the game reads itself; each reader may set its own, tighter bound.
inline constexpr size_t DEFAULT_READ_LIMIT = size_t{64} << 20;

enum class FileState {
    Read,        // `text` holds the whole content
    Missing,     // no such file
    NotRegular,  // a directory, a FIFO, a device...: never opened for reading
    TooLarge,    // a regular file past the reader's bound: damaged, as a broken one is
    Unreadable,  // there, but reading failed (permissions, I/O error)
};

struct FileRead {
    FileState state = FileState::Missing;
    std::string text;
    std::string error;  // one line, naming the path, for every state but Read and Missing
    bool ok() const { return state == FileState::Read; }
    // Present in some form: a file that must not be replaced as if it were new.
    bool exists() const { return state != FileState::Missing; }
};

// Follows links: assets and system files may well be links (packaging, /etc).
FileRead ReadRegularFile(const std::string& path, size_t limit = DEFAULT_READ_LIMIT);

// The pieces the data folder's files share. `extraFlags` may add O_NOFOLLOW and write flags.
// Returns an open descriptor of a regular file (close-on-exec, blocking again), or -1 with the
// reason in `error` and the state it stands for in `failure`.
int OpenRegularFile(const std::string& path, int extraFlags, std::string& error, FileState* failure = nullptr);
// Reads all of `fd` (closed after) up to `limit` bytes.
FileRead ReadOpenFile(int fd, const std::string& path, size_t limit);
// "a FIFO", "a directory"...: what a non-regular file is, for a message.
std::string FileKind(unsigned mode);

}  // namespace Engine

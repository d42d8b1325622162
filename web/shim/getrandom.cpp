// Emscripten declares getrandom() but gives only getentropy() (the browser's crypto source, at
// most 256 bytes a call); the game's identifiers read the system source through getrandom().
#include <unistd.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const size_t piece = std::min<size_t>(256, length - done);
        if (getentropy(out + done, piece) != 0) return done ? static_cast<ssize_t>(done) : -1;
        done += piece;
    }
    return static_cast<ssize_t>(done);
}

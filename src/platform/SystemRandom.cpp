/*
 * Draws bytes from the operating system and shapes them into hexadecimal text, whole numbers and
 * UUIDs. Each public function fills its own buffer through Fill() and keeps nothing between calls,
 * so no call order matters.
 */
#include "platform/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace Platform {

namespace {

void Fill(uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        // getrandom() may return fewer bytes than asked, or fail with EINTR when a signal
        // interrupts it; in both cases the loop asks again for just the rest.
        const ssize_t got = getrandom(out + done, n - done, 0);
        if (got > 0) {
            done += static_cast<size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // A kernel without getrandom(): the library's device source still reads the system's.
            std::random_device device;
            for (; done < n; ++done) out[done] = static_cast<uint8_t>(device());
        }
    }
}

}  // namespace

std::string SystemRandomHex(size_t bytes) {
    std::vector<uint8_t> raw(bytes);
    Fill(raw.data(), raw.size());
    std::string out;
    out.reserve(2 * bytes);
    static const char* const DIGITS = "0123456789abcdef";
    for (uint8_t b : raw) {
        // High half first: 0xA7 becomes "a7".
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

int64_t SystemRandomRange(int64_t low, int64_t high) {
    // Subtracting as unsigned keeps a range wider than INT64_MAX from overflowing. From -2 to 3
    // the span is 5, and a draw of 12 gives -2 + 2 = 0.
    const uint64_t span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
    // Draws at or above the last whole multiple of `span` would favour the small values.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw = 0;
    do Fill(reinterpret_cast<uint8_t*>(&draw), sizeof draw);
    while (draw >= limit);
    return low + static_cast<int64_t>(draw % span);
}

std::string SystemRandomUuid() {
    uint8_t b[16];
    Fill(b, sizeof b);
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 digits, 4 hyphens and the closing zero.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

}  // namespace Platform

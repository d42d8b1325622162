#pragma once
// A full or read-only disk makes the same failure come at every save, between other lines.
// Each distinct line is written twice, so a reader sees that it repeats; later copies are
// counted, and the count is written at 10, 100, 1000... copies and when the log closes.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class LogRepeats {
public:
    static constexpr int WRITTEN_COPIES = 2;
    static constexpr size_t MAX_TRACKED = 256;  // distinct lines; lines seen once make room first

    // What to write for one more copy of `line` (a whole log line with its end): the line
    // itself, a count line, or nothing.
    std::string Admit(const std::string& line);
    // The counts not yet written, one line each, and a fresh start.
    std::vector<std::string> Close();

private:
    struct Seen {
        long copies = 0;
        long reported = WRITTEN_COPIES;  // copies the log already accounts for
    };
    static std::string CountLine(const std::string& line, long copies, const char* when);
    std::unordered_map<std::string, Seen> _seen;
};

}  // namespace Engine

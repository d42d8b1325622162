#include "engine/core/LogRepeats.h"

namespace Engine {

namespace {
bool IsPowerOfTen(long n) {
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}
}  // namespace

std::string LogRepeats::CountLine(const std::string& line, long copies, const char* when) {
    // "[level] message\n" -> "[level] message (N times so far)\n"; only the first line of a stack.
    const size_t end = line.find('\n');
    return line.substr(0, end) + " (" + std::to_string(copies) + " times" + when + ")\n";
}

std::string LogRepeats::Admit(const std::string& line) {
    if (_seen.size() >= MAX_TRACKED && !_seen.count(line)) {
        // Lines seen once are most of any log; the ones that repeat are what is counted.
        std::erase_if(_seen, [](const auto& entry) { return entry.second.copies == 1; });
        if (_seen.size() >= MAX_TRACKED) _seen.clear();
    }
    Seen& seen = _seen[line];
    ++seen.copies;
    if (seen.copies <= WRITTEN_COPIES) return line;
    if (!IsPowerOfTen(seen.copies)) return "";
    seen.reported = seen.copies;
    return CountLine(line, seen.copies, " so far");
}

std::vector<std::string> LogRepeats::Close() {
    std::vector<std::string> counts;
    for (auto& [line, seen] : _seen)
        if (seen.copies > seen.reported) counts.push_back(CountLine(line, seen.copies, " in all"));
    _seen.clear();
    return counts;
}

}  // namespace Engine

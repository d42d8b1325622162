/*
 * Builds the machine and system names the kit reports, from firmware and release files first and
 * uname after them, plus a random identifier. DeviceModel and OperatingSystem still return text
 * when every source fails.
 */
#include "kit/DeviceDescription.h"

#include <sys/utsname.h>

#include <cstdio>

#include "engine/core/AtomicFile.h"
#include "platform/SystemRandom.h"

namespace VelmoraSpace {

namespace {

// Cuts only trailing line ends and spaces. A product name made of nothing else becomes empty,
// which sends DeviceModel on to the architecture.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

std::string DeviceModel() {
    // The board's product name where the firmware tells it, else the architecture.
    if (auto product = Engine::ReadWholeFile("/sys/devices/virtual/dmi/id/product_name")) {
        std::string name = Trim(*product);
        if (!name.empty()) return name;
    }
    utsname u{};
    if (uname(&u) == 0) return std::string(u.machine) + " PC";
    return "PC";
}

std::string OperatingSystem() {
    std::string pretty;
    if (auto release = Engine::ReadWholeFile("/etc/os-release")) {
        const std::string key = "PRETTY_NAME=";
        size_t pos = release->find(key);
        if (pos != std::string::npos) {
            size_t end = release->find('\n', pos);
            // For PRETTY_NAME="Debian 12" at position 0 the newline is at 23 and the key takes 12,
            // so 11 characters are copied, quotes included. A last line without a newline is
            // copied to its end.
            pretty = release->substr(pos + key.size(), end == std::string::npos ? std::string::npos : end - pos - key.size());
            if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
        }
    }
    utsname u{};
    std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
    return pretty.empty() ? kernel : pretty + " / " + kernel;
}

std::string NewDeviceIdentifier() { return Platform::SystemRandomHex(16); }

}  // namespace VelmoraSpace

#pragma once
// What the kit reports about the machine it runs on.
#include <string>

namespace VelmoraSpace {

std::string DeviceModel();        // the firmware product name, else e.g. "x86_64 PC"
std::string OperatingSystem();    // e.g. "Debian GNU/Linux 12 (bookworm) / Linux 6.1.0"
// A fresh identifier for this installation: 128 bits from the system's random source as 32
// hexadecimal digits (never the seeded generator: installs must not share an identity).
std::string NewDeviceIdentifier();

}  // namespace VelmoraSpace

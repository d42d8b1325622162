#pragma once
// One installation's stored identity in a data folder. Identifiers come from the system's random
// source, not the seed, so two runs are the same run only when they start from the same identity.
#include <filesystem>
#include <fstream>
#include <string>

inline void StoreInstallation(const std::string& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir + "/VelmoraSettings.json") << R"({"deviceId":"0123456789abcdef0123456789abcdef"})";
    std::ofstream(dataDir + "/kit_advertising_id") << "01234567-89ab-4def-8123-456789abcdef\n";
}

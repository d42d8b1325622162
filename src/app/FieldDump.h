#pragma once
// The field at one moment as a JSON document, for tests, QA and bug reports: every puck with
// its value, position, drawn sizes and merges, and every collider taking part in the physics
// step with whether its object is drawn. `puckmerge sim --dump FILE` writes it at the end.
#include <string>

#include <nlohmann/json.hpp>

namespace App {

nlohmann::json DescribeField();
// Written atomically; an empty string on success, else what failed.
std::string WriteFieldDump(const std::string& path);

}  // namespace App

#pragma once
// The kit's configuration entry. The app calls VelmoraConfig::Init() once, after creating the
// Runtime and before the first scene load; it creates the persistent object "[Velmora]".
#include <string>

class VelmoraConfig {
public:
    // The kit's game identifier (32 lowercase hexadecimal digits), a build setting.
    static const std::string& gameId();
    static void Init();
};

#pragma once
// Names of the preference keys the game stores. One place, so that a typo cannot split one
// setting into two.

struct Keys {
    static constexpr const char* Level = "Level";          // layout index 1..33; absent reads 0
    static constexpr const char* Level_GUI = "Level_GUI";  // shown level number, only grows
    static constexpr const char* Tutor = "Tutor";          // 1 once the tutorial was shown
    static constexpr const char* Haptic = "Haptic";        // 0 = on, 1 = off
    static constexpr const char* Sounds = "Sounds";        // 0 = on, 1 = muted
    // Stored scale of the puck of that value (float).
    static constexpr const char* Puck2 = "puck2";
    static constexpr const char* Puck4 = "puck4";
    static constexpr const char* Puck8 = "puck8";
    static constexpr const char* Puck16 = "puck16";
    static constexpr const char* Puck32 = "puck32";
    static constexpr const char* Puck64 = "puck64";
    static constexpr const char* Puck128 = "puck128";
    static constexpr const char* Puck256 = "puck256";
    static constexpr const char* Puck512 = "puck512";
    static constexpr const char* Puck1024 = "puck1024";
    static constexpr const char* Puck2048 = "puck2048";
};

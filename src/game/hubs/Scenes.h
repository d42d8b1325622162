#pragma once
// Scene names, as registered with the runtime (build indices 0 and 1).

struct Scenes {
    static constexpr const char* LOADER = "Loader";
    static constexpr const char* GAME = "Game";
};

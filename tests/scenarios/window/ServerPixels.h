#pragma once
// What the X server shows on its screen, read over a connection of its own (as xwd -root
// does): the pixels a player sees, not the ones the game believes it drew.
#include <cstdint>
#include <vector>

struct SDL_Window;

class ServerPixels {
public:
    ServerPixels();
    ~ServerPixels();
    ServerPixels(const ServerPixels&) = delete;
    ServerPixels& operator=(const ServerPixels&) = delete;

    bool ok() const { return _display != nullptr; }
    int screenWidth() const;
    int screenHeight() const;
    // 0xRRGGBB of the screen's rectangle (inside the screen), row by row; empty when it cannot
    // be read.
    std::vector<uint32_t> Read(int x, int y, int w, int h) const;
    // Where the server has the inside of an SDL window on the screen (SDL learns of a move
    // only when its event comes).
    bool Origin(SDL_Window* window, int& x, int& y) const;

private:
    void* _display;  // Xlib's Display, kept out of this header for its macros
};

/*
 * Reads the screen's size and pixels and a window's position over a private Xlib connection,
 * opened by the constructor and closed by the destructor. Opening can fail, so ok() must hold
 * before the other methods are called, as they pass the display straight to Xlib.
 */
#include "ServerPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
Display* D(void* display) { return static_cast<Display*>(display); }
}  // namespace

ServerPixels::ServerPixels() : _display(XOpenDisplay(nullptr)) {}

ServerPixels::~ServerPixels() {
    if (_display) XCloseDisplay(D(_display));
}

int ServerPixels::screenWidth() const { return DisplayWidth(D(_display), DefaultScreen(D(_display))); }
int ServerPixels::screenHeight() const { return DisplayHeight(D(_display), DefaultScreen(D(_display))); }

std::vector<uint32_t> ServerPixels::Read(int x, int y, int w, int h) const {
    std::vector<uint32_t> out;
    XImage* image = XGetImage(D(_display), DefaultRootWindow(D(_display)), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The pixel at (col, row) lands at index row * w + col, with its top byte cleared.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) out.push_back(static_cast<uint32_t>(XGetPixel(image, col, row)) & 0xffffff);
    XDestroyImage(image);
    return out;
}

bool ServerPixels::Origin(SDL_Window* window, int& x, int& y) const {
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Window child = 0;
    // Translates the window's own (0, 0) into root coordinates.
    return XTranslateCoordinates(D(_display), info.info.x11.window, DefaultRootWindow(D(_display)), 0, 0, &x, &y, &child) != 0;
}

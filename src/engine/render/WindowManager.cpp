#include "engine/render/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Engine::WindowManager {
namespace {

// The window a running manager names in `property` of `of`, or 0.
::Window NamedWindow(Display* display, ::Window of, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return named;
}

}  // namespace

bool MissingOnX11(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    // EWMH: the root names a child window, which names itself; a stale property from a manager
    // that has gone names a window that no longer does.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window child = NamedWindow(display, DefaultRootWindow(display), check);
    if (!child) return true;
    XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool alive = NamedWindow(display, child, check) == child;
    XSync(display, False);
    XSetErrorHandler(before);
    return !alive;
}

}  // namespace Engine::WindowManager

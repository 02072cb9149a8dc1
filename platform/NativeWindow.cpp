/*
 * Looks up the X11 id of an SDL window, and hides a window by its id over a separate X connection.
 */
#include "platform/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace plat {

uint64_t GetNativeWindowId(Window const& window)
{
    SDL_Window* system = window.Exists() ? SDL_GetWindowFromID(window.GetSystemId()) : nullptr;
    if (!system)
        return 0;
    SDL_SysWMinfo info;
    // SDL checks this version to know the structure's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(system, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return static_cast<uint64_t>(info.info.x11.window);
}

void HideNativeWindow(uint64_t id)
{
    if (id == 0)
        return;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // A window that is gone already is no error worth a report.
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XUnmapWindow(display, static_cast<::Window>(id));
    // Waits until the server has handled the unmap, so an error arrives while the ignoring handler
    // is still installed.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
}

}

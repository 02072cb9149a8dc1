/*
 * Answers questions about the X server's screen saver over a private X connection, and switches
 * the saver through SDL. The connection is settled once for the whole run, so the first query has
 * to come after SDL's video has started. Asked earlier, SDL names no driver and every later query
 * fails too.
 */
#include "platform/ScreenSaver.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstring>
#include <mutex>

namespace plat {

namespace {
    // One connection of our own, opened at the first question on a display
    // that SDL drives through X11; null when there is none.
    Display* Connection()
    {
        static std::once_flag opened;
        static Display* display = nullptr;
        std::call_once(opened, [] {
            char const* driver = SDL_GetCurrentVideoDriver();
            if (!driver || std::strcmp(driver, "x11") != 0)
                return;
            display = XOpenDisplay(nullptr);
            int eventBase = 0, errorBase = 0;
            if (display && !XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
                XCloseDisplay(display);
                display = nullptr;
            }
        });
        return display;
    }
}

bool QueryScreenSaver(ScreenSaverState& state)
{
    Display* display = Connection();
    if (!display)
        return false;
    // Xlib allocates the info block, so from here on each path has to reach the XFree below, a
    // failed query included.
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return false;
    bool const asked = XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) != 0;
    if (asked) {
        int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
        XGetScreenSaver(display, &timeout, &interval, &preferBlanking, &allowExposures);
        state.m_TimeoutSeconds = timeout;
        // A timeout of 0 means the server never starts a saver, even where the extension does not
        // report it as disabled.
        state.m_Active = timeout > 0 && info->state != ScreenSaverDisabled;
        state.m_Running = info->state == ScreenSaverOn;
        state.m_IdleMilliseconds = static_cast<uint32_t>(info->idle);
    }
    XFree(info);
    return asked;
}

void AllowScreenSaver(bool allow)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (allow)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

}

/*
 * Wraps SDL cursors in an owning object and reads the pointer's desktop position. The Make
 * functions hand a new SDL cursor to a Cursor, whose destructor frees it, and return null when SDL
 * gives none. ShowSystemCursor only borrows the object. Position queries under X11 try a separate
 * connection guarded by gPointerLock first and fall back to SDL.
 */
#include "platform/Cursor.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace plat {

namespace {
    // On X the pointer is asked of the server, on a connection of our own:
    // SDL's connection belongs to the main thread, and SDL tells the global
    // position it saw last while pumping that thread's events, which a pointer
    // only moved does not always make it ask again.
    std::mutex gPointerLock;
    Display* gPointerDisplay = nullptr;
    // Kept apart from the pointer so that a failed XOpenDisplay is not tried again on later calls.
    bool gPointerDisplayTried = false;

    bool QueryXPointer(int& x, int& y)
    {
        std::lock_guard<std::mutex> lock(gPointerLock);
        if (!gPointerDisplayTried) {
            gPointerDisplayTried = true;
            gPointerDisplay = XOpenDisplay(nullptr);
        }
        if (!gPointerDisplay)
            return false;
        ::Window root = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned int buttons = 0;
        // Also false when the pointer is on another screen than the default one; the caller then
        // asks SDL.
        return XQueryPointer(gPointerDisplay, DefaultRootWindow(gPointerDisplay), &root, &child, &x, &y, &windowX,
                   &windowY, &buttons)
            != False;
    }
}

Cursor::~Cursor()
{
    if (m_Cursor)
        SDL_FreeCursor(m_Cursor);
}

std::unique_ptr<Cursor> Cursor::MakeSystem(SystemCursor shape)
{
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    switch (shape) {
    case SystemCursor::Arrow: id = SDL_SYSTEM_CURSOR_ARROW; break;
    case SystemCursor::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
    case SystemCursor::No: id = SDL_SYSTEM_CURSOR_NO; break;
    case SystemCursor::SizeAll: id = SDL_SYSTEM_CURSOR_SIZEALL; break;
    case SystemCursor::SizeNESW: id = SDL_SYSTEM_CURSOR_SIZENESW; break;
    case SystemCursor::SizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
    case SystemCursor::SizeNWSE: id = SDL_SYSTEM_CURSOR_SIZENWSE; break;
    case SystemCursor::SizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
    case SystemCursor::Wait: id = SDL_SYSTEM_CURSOR_WAIT; break;
    }
    SDL_Cursor* cursor = SDL_CreateSystemCursor(id);
    return cursor ? std::unique_ptr<Cursor>(new Cursor(cursor)) : nullptr;
}

std::unique_ptr<Cursor> Cursor::MakeFromMasks(
    uint8_t const* andPlane, uint8_t const* xorPlane, int width, int height, int hotX, int hotY)
{
    if (width <= 0 || height <= 0 || width % 8 != 0)
        return nullptr;
    // SDL's planes: mask 1 draws, data 1 is black; mask 0 with data 1 inverts.
    size_t bytes = static_cast<size_t>(width / 8) * height;
    std::vector<uint8_t> data(bytes);
    std::vector<uint8_t> mask(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        // AND 0 XOR 1 gives data 0 and mask 1, white; AND 1 XOR 1 gives data 1 and mask 0,
        // inverted; AND 1 XOR 0 gives 0 and 0, transparent.
        data[i] = static_cast<uint8_t>(~(andPlane[i] ^ xorPlane[i]));
        mask[i] = static_cast<uint8_t>(~andPlane[i]);
    }
    SDL_Cursor* cursor = SDL_CreateCursor(data.data(), mask.data(), width, height, hotX, hotY);
    return cursor ? std::unique_ptr<Cursor>(new Cursor(cursor)) : nullptr;
}

std::unique_ptr<Cursor> Cursor::MakeFromPixels(uint32_t const* pixels, int width, int height, int hotX, int hotY)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // The surface uses these pixels in place and takes a non-const pointer, so the copy must live
    // until SDL_FreeSurface. The finished cursor no longer needs either of them.
    std::vector<uint32_t> copy(pixels, pixels + static_cast<size_t>(width) * height);
    SDL_Surface* surface
        = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    return cursor ? std::unique_ptr<Cursor>(new Cursor(cursor)) : nullptr;
}

void ShowSystemCursor(Cursor const* cursor)
{
    // The shape is set before the pointer is made visible, so a hidden pointer does not reappear
    // in its old shape.
    if (cursor && cursor->m_Cursor)
        SDL_SetCursor(cursor->m_Cursor);
    SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
}

bool GetGlobalCursorPosition(int& x, int& y)
{
    x = 0;
    y = 0;
    // Without SDL's video subsystem the position cannot be told, and x and y stay 0.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    char const* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0 && QueryXPointer(x, y))
        return true;
    SDL_GetGlobalMouseState(&x, &y);
    return true;
}

}

// Loaded with LD_PRELOAD into a program whose start is timed: the first frame
// the program presents (through SDL's window surface, OpenGL's buffer swap or
// a shared-memory X image put, the game's own presenter's) writes the
// monotonic clock's time of it in nanoseconds as one line to the descriptor
// FLOEWARD_PRESENT_FD names. Plain X image puts are not counted: libXcursor
// makes the cursor's pictures with them before any frame. Every call goes on
// to the real function; nothing else changes.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> gNoted{ false };

void NotePresent()
{
    if (gNoted.exchange(true))
        return;
    char const* descriptor = std::getenv("FLOEWARD_PRESENT_FD");
    if (!descriptor)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int length
        = std::snprintf(line, sizeof(line), "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (write(std::atoi(descriptor), line, static_cast<size_t>(length)) != length)
        std::fprintf(stderr, "the present probe could not report\n");
}

// The next definition of the function in the load order: the library's own.
template <typename Function>
Function Next(Function, char const* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}

extern "C" {

int SDL_UpdateWindowSurface(SDL_Window* window)
{
    static auto const real = Next(&SDL_UpdateWindowSurface, "SDL_UpdateWindowSurface");
    int result = real(window);
    NotePresent();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, SDL_Rect const* rects, int count)
{
    static auto const real = Next(&SDL_UpdateWindowSurfaceRects, "SDL_UpdateWindowSurfaceRects");
    int result = real(window, rects, count);
    NotePresent();
    return result;
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static auto const real = Next(&SDL_GL_SwapWindow, "SDL_GL_SwapWindow");
    real(window);
    NotePresent();
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static auto const real = Next(&SDL_RenderPresent, "SDL_RenderPresent");
    real(renderer);
    NotePresent();
}

Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int sourceX, int sourceY, int x, int y,
    unsigned int width, unsigned int height, Bool sendEvent)
{
    static auto const real = Next(&XShmPutImage, "XShmPutImage");
    Bool result = real(display, drawable, gc, image, sourceX, sourceY, x, y, width, height, sendEvent);
    NotePresent();
    return result;
}
}

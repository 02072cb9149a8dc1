#pragma once

#include <cstdint>
#include <memory>

struct SDL_Rect;
struct SDL_Surface;
struct SDL_Window;

namespace plat {

// The pixels of a window's client area that the presenter writes frames into
// and shows. On an X server that shares memory with its clients they are an
// image of our own in shared memory, shown without waiting for the server to
// copy them: the server copies a frame while the next one is drawn, and only
// writing into the pixels again waits for it (by then long done). Elsewhere
// (other servers, the headless drivers) they are SDL's window surface, whose
// update returns once the window system has copied them.
//
// Not thread-safe: the presenter serialises all calls.
class PresenterTarget {
public:
    PresenterTarget();
    ~PresenterTarget();
    PresenterTarget(PresenterTarget const&) = delete;
    PresenterTarget& operator=(PresenterTarget const&) = delete;

    // The pixels of the window's whole client area, ready to be written: the
    // last shown ones have been taken by the window system. Null when the
    // window has none. Valid until the next call.
    SDL_Surface* Acquire(SDL_Window* window);
    // Shows the rectangles of the acquired pixels (all of them when count is 0).
    void Show(SDL_Window* window, SDL_Rect const* rects, int count);
    // Drops the pixels of our own; SDL's stay with the window.
    void Release();

private:
    class SharedImage;

    std::unique_ptr<SharedImage> m_Shared;
    // The window the shared image was tried for; 0 when none was.
    uint32_t m_TriedWindow = 0;
    // The window surface's pixels last advised onto huge pages.
    void* m_AdvisedPixels = nullptr;
};

}

#include "platform/PresenterTarget.h"

#include "platform/PixelMemory.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

namespace {
    // Xlib has one error handler for the whole process. Ours takes the errors
    // of our own connections (a segment the server cannot attach, a put onto
    // a window that has just gone) and hands every other one to the handler
    // that was there before it.
    std::mutex gConnectionsLock;
    std::vector<std::pair<Display*, std::atomic<bool>*>> gConnections;
    XErrorHandler gPreviousHandler = nullptr;
    bool gHandlerInstalled = false;

    int OnXError(Display* display, XErrorEvent* error)
    {
        {
            std::lock_guard<std::mutex> lock(gConnectionsLock);
            for (auto const& [connection, failed] : gConnections) {
                if (connection == display) {
                    *failed = true;
                    return 0;
                }
            }
        }
        return gPreviousHandler ? gPreviousHandler(display, error) : 0;
    }

    void AddConnection(Display* display, std::atomic<bool>* failed)
    {
        std::lock_guard<std::mutex> lock(gConnectionsLock);
        if (!gHandlerInstalled) {
            gPreviousHandler = XSetErrorHandler(OnXError);
            gHandlerInstalled = true;
        }
        gConnections.emplace_back(display, failed);
    }

    // Whether the display is a server on this machine, the only kind that can
    // attach our memory: a name such as ":0" or "unix:0", never a host's.
    bool IsLocal(char const* name)
    {
        return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
    }

    void RemoveConnection(std::atomic<bool>* failed)
    {
        std::lock_guard<std::mutex> lock(gConnectionsLock);
        gConnections.erase(std::remove_if(gConnections.begin(), gConnections.end(),
                               [failed](auto const& entry) { return entry.second == failed; }),
            gConnections.end());
    }
}

// The window's pixels as an image in memory shared with the X server, on a
// connection of our own: the completion events of its puts come to us, not
// to SDL's event loop.
class PresenterTarget::SharedImage {
public:
    // Null unless the window is on an X server of this machine that shares
    // memory and shows 32-bit pixels with red, green and blue at bits 16, 8
    // and 0: other drivers, other servers and remote displays keep SDL's
    // window surface.
    static std::unique_ptr<SharedImage> Open(SDL_Window* window)
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            return nullptr;
        char const* name = DisplayString(info.info.x11.display);
        if (!IsLocal(name))
            return nullptr;
        Display* display = XOpenDisplay(name);
        if (!display)
            return nullptr;
        std::unique_ptr<SharedImage> image(new SharedImage(display, info.info.x11.window));
        // Asked by name first: Xlib reports a missing extension on the
        // standard error when the extension's own calls are tried.
        int opcode = 0, event = 0, error = 0;
        int major = 0, minor = 0;
        Bool pixmaps = False;
        XWindowAttributes attributes;
        if (!XQueryExtension(display, "MIT-SHM", &opcode, &event, &error)
            || !XShmQueryVersion(display, &major, &minor, &pixmaps)
            || !XGetWindowAttributes(display, image->m_Window, &attributes) || image->m_Failed)
            return nullptr;
        Visual const* visual = attributes.visual;
        if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xFF0000
            || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
            return nullptr;
        image->m_Visual = attributes.visual;
        image->m_Depth = attributes.depth;
        image->m_Gc = XCreateGC(display, image->m_Window, 0, nullptr);
        image->m_CompletionEvent = XShmGetEventBase(display) + ShmCompletion;
        return image;
    }

    ~SharedImage()
    {
        FreeImage();
        if (m_Gc)
            XFreeGC(m_Display, m_Gc);
        XCloseDisplay(m_Display);
        RemoveConnection(&m_Failed);
    }

    // The image, width x height, once the server has copied what was shown
    // last; null when the server cannot share an image of that size.
    SDL_Surface* Acquire(int width, int height)
    {
        WaitShown();
        if (!m_Image || m_Image->width != width || m_Image->height != height) {
            FreeImage();
            if (!MakeImage(width, height)) {
                FreeImage();
                return nullptr;
            }
        }
        return m_Surface;
    }

    void Show(SDL_Rect const* rects, int count)
    {
        if (!m_Image)
            return;
        SDL_Rect whole{ 0, 0, m_Image->width, m_Image->height };
        if (count == 0) {
            rects = &whole;
            count = 1;
        }
        for (int i = 0; i < count; ++i) {
            SDL_Rect part;
            if (!SDL_IntersectRect(&rects[i], &whole, &part))
                continue;
            // The server sends a completion event once it has copied the pixels.
            XShmPutImage(m_Display, m_Window, m_Gc, m_Image, part.x, part.y, part.x, part.y,
                static_cast<unsigned>(part.w), static_cast<unsigned>(part.h), True);
            ++m_Pending;
        }
        XFlush(m_Display);
    }

private:
    SharedImage(Display* display, ::Window window)
        : m_Display(display)
        , m_Window(window)
    {
        AddConnection(display, &m_Failed);
    }

    // Waits until the server has copied every put (normally done while the
    // next frame was drawn). A refused put sends no completion: when one is
    // missing, a round trip makes sure the server has dealt with them all.
    void WaitShown()
    {
        XEvent event;
        while (m_Pending > 0 && XCheckTypedEvent(m_Display, m_CompletionEvent, &event))
            --m_Pending;
        if (m_Pending == 0)
            return;
        XSync(m_Display, False);
        while (XCheckTypedEvent(m_Display, m_CompletionEvent, &event)) { }
        m_Pending = 0;
    }

    bool MakeImage(int width, int height)
    {
        if (width < 1 || height < 1)
            return false;
        m_Image = XShmCreateImage(m_Display, m_Visual, static_cast<unsigned>(m_Depth), ZPixmap, nullptr, &m_Segment,
            static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!m_Image || m_Image->bits_per_pixel != 32 || m_Image->byte_order != LSBFirst)
            return false;
        // Only our own user's processes (the server checks our credentials)
        // may attach the frame's memory.
        m_Segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(m_Image->bytes_per_line) * height, IPC_CREAT | 0600);
        if (m_Segment.shmid < 0)
            return false;
        void* memory = shmat(m_Segment.shmid, nullptr, 0);
        if (memory == reinterpret_cast<void*>(-1)) {
            shmctl(m_Segment.shmid, IPC_RMID, nullptr);
            m_Segment.shmid = -1;
            return false;
        }
        m_Segment.shmaddr = m_Image->data = static_cast<char*>(memory);
        m_Segment.readOnly = False;
        m_Failed = false;
        bool attached = XShmAttach(m_Display, &m_Segment) && (XSync(m_Display, False), !m_Failed);
        // Marked for removal now, the segment goes once both sides let go of
        // it, even when the program ends without closing.
        shmctl(m_Segment.shmid, IPC_RMID, nullptr);
        m_Attached = attached;
        if (!attached)
            return false;
        m_Surface = SDL_CreateRGBSurfaceWithFormatFrom(
            m_Image->data, width, height, 32, m_Image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
        return m_Surface != nullptr;
    }

    void FreeImage()
    {
        if (m_Surface)
            SDL_FreeSurface(m_Surface);
        m_Surface = nullptr;
        if (m_Attached) {
            XShmDetach(m_Display, &m_Segment);
            // The server lets go of the segment before we do.
            XSync(m_Display, False);
            m_Attached = false;
        }
        if (m_Segment.shmaddr)
            shmdt(m_Segment.shmaddr);
        m_Segment = XShmSegmentInfo{};
        if (m_Image) {
            // The pixels were the segment's, not Xlib's to free.
            m_Image->data = nullptr;
            XDestroyImage(m_Image);
        }
        m_Image = nullptr;
        m_Pending = 0;
    }

    Display* m_Display = nullptr;
    ::Window m_Window = 0;
    Visual* m_Visual = nullptr;
    int m_Depth = 0;
    GC m_Gc = nullptr;
    int m_CompletionEvent = 0;
    XImage* m_Image = nullptr;
    XShmSegmentInfo m_Segment{};
    bool m_Attached = false;
    SDL_Surface* m_Surface = nullptr;
    // Puts whose completion has not come yet.
    int m_Pending = 0;
    std::atomic<bool> m_Failed{ false };
};

PresenterTarget::PresenterTarget() = default;

PresenterTarget::~PresenterTarget() = default;

SDL_Surface* PresenterTarget::Acquire(SDL_Window* window)
{
    if (!window)
        return nullptr;
    uint32_t id = SDL_GetWindowID(window);
    if (id != m_TriedWindow) {
        m_TriedWindow = id;
        m_Shared = SharedImage::Open(window);
    }
    if (m_Shared) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (SDL_Surface* pixels = m_Shared->Acquire(width, height))
            return pixels;
        // The server cannot share the pixels: SDL's window surface from now on.
        m_Shared.reset();
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface && surface->pixels != m_AdvisedPixels) {
        m_AdvisedPixels = surface->pixels;
        AdviseHugePages(surface->pixels, static_cast<size_t>(surface->pitch) * surface->h);
    }
    return surface;
}

void PresenterTarget::Show(SDL_Window* window, SDL_Rect const* rects, int count)
{
    if (m_Shared)
        m_Shared->Show(rects, count);
    else if (count == 0)
        SDL_UpdateWindowSurface(window);
    else
        SDL_UpdateWindowSurfaceRects(window, rects, count);
}

void PresenterTarget::Release()
{
    m_Shared.reset();
    m_TriedWindow = 0;
}

}

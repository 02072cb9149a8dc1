#pragma once

#include <memory>
#include <string>

namespace plat {

class Window;

// What the GL driver says of itself, for the 3D test and the log.
struct GLDriverInfo {
    std::string m_Vendor;
    std::string m_Renderer;
    std::string m_Version;
    // Megabytes of video memory as the driver reports them; -1 when it cannot tell.
    int m_VideoMemoryMegabytes = -1;
    // The loaded driver's shared object, empty when it cannot be told.
    std::string m_DriverFile;
};

// An OpenGL 2.1 compatibility context. Made on a window (an SDL GL context,
// whose default framebuffer is the window) or without one (EGL surfaceless on
// Mesa: it draws only into framebuffer objects). Every context belongs to the
// thread that made it; only that thread may use it.
class GLContext {
public:
    virtual ~GLContext() = default;

    // A context on the window, which must have been made for OpenGL
    // (Window::SetOpenGL). Null, with the reason in error, when none can be had.
    static std::unique_ptr<GLContext> CreateForWindow(Window& window, std::string& error);
    // A context without any window. Null, with the reason in error, when the
    // system offers no surfaceless GL.
    static std::unique_ptr<GLContext> CreateHeadless(std::string& error);
    // A context on the window when it has a GL system window, else a headless one.
    static std::unique_ptr<GLContext> Create(Window* window, std::string& error);

    virtual bool MakeCurrent() = 0;
    // Whether the default framebuffer is a window that a present reaches.
    virtual bool HasWindow() const = 0;
    // The window's framebuffer in pixels; 0 x 0 without a window.
    virtual void GetDrawableSize(int& width, int& height) const = 0;
    // Shows what was drawn into the default framebuffer; interval 1 waits for
    // the vertical blank where the driver allows it.
    virtual void Swap(int interval) = 0;

    GLDriverInfo GetDriverInfo();
};

}

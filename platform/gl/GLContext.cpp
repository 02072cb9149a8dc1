/*
 * Makes OpenGL 2.1 contexts in two ways, through SDL on a window or through EGL with no surface at
 * all, and hands out both behind one interface. Create tries a usable window first and falls back
 * to the headless path. Headless contexts share one EGL display, which is set up on first use and
 * kept in function statics. GetDriverInfo makes its context current before anything else, because
 * the helpers it calls query whichever context the thread has.
 */
#include "platform/gl/GLContext.h"

#include "platform/Window.h"

#define EGL_EGLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <SDL.h>

#include <cstring>
#include <link.h>

namespace plat {

namespace {
    // The GL_NVX_gpu_memory_info and GL_ATI_meminfo queries, where offered.
    enum : GLenum { GPU_MEMORY_TOTAL_NVX = 0x9048, TEXTURE_FREE_MEMORY_ATI = 0x87FC };
    // GLX_MESA_query_renderer's video memory, in megabytes.
    enum : int { RENDERER_VIDEO_MEMORY_MESA = 0x8187 };
    using QueryRendererInteger = Bool (*)(int attribute, unsigned int* value);

    // Mesa's renderer query on the current GLX context; -1 where it is not offered.
    int MesaVideoMemory()
    {
        // A context made through EGL is not a GLX one, so headless contexts stop here and
        // GetDriverInfo goes on to the extension queries.
        if (!glXGetCurrentContext())
            return -1;
        auto query = reinterpret_cast<QueryRendererInteger>(
            glXGetProcAddressARB(reinterpret_cast<GLubyte const*>("glXQueryCurrentRendererIntegerMESA")));
        unsigned int megabytes = 0;
        // glXGetProcAddressARB may return a pointer even for a function the driver lacks, so a
        // false result or zero megabytes also counts as no answer.
        if (!query || !query(RENDERER_VIDEO_MEMORY_MESA, &megabytes) || megabytes == 0)
            return -1;
        return static_cast<int>(megabytes);
    }

    bool HasExtension(char const* name)
    {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        // GL_NUM_EXTENSIONS came with OpenGL 3.0. An older context raises an error and leaves
        // count at 0; reading the error here also clears it, and the single extension string is
        // searched instead.
        if (glGetError() == GL_NO_ERROR && count > 0) {
            for (GLint i = 0; i < count; ++i) {
                auto const* extension
                    = reinterpret_cast<char const*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
                if (extension && std::strcmp(extension, name) == 0)
                    return true;
            }
            return false;
        }
        auto const* all = reinterpret_cast<char const*>(glGetString(GL_EXTENSIONS));
        return all && std::strstr(all, name) != nullptr;
    }

    std::string GLText(GLenum name)
    {
        auto const* text = reinterpret_cast<char const*>(glGetString(name));
        return text ? text : "";
    }

    // The GL driver's shared object among the loaded ones (Mesa's "*_dri.so").
    std::string LoadedDriverFile()
    {
        std::string found;
        // Returning 1 ends the walk at the first match, such as "/usr/lib/dri/radeonsi_dri.so".
        // The C callback cannot capture, so the result string travels through data.
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                std::string name = info->dlpi_name ? info->dlpi_name : "";
                size_t const suffix = std::strlen("_dri.so");
                if (name.size() > suffix && name.compare(name.size() - suffix, suffix, "_dri.so") == 0) {
                    *static_cast<std::string*>(data) = name;
                    return 1;
                }
                return 0;
            },
            &found);
        return found;
    }

    // Owns the SDL context but only borrows the window, which has to outlive it.
    class WindowContext final : public GLContext {
    public:
        WindowContext(SDL_Window* window, SDL_GLContext context)
            : m_Window(window)
            , m_Context(context)
        {
        }
        ~WindowContext() override { SDL_GL_DeleteContext(m_Context); }

        bool MakeCurrent() override { return SDL_GL_MakeCurrent(m_Window, m_Context) == 0; }
        bool HasWindow() const override { return true; }
        void GetDrawableSize(int& width, int& height) const override
        {
            SDL_GL_GetDrawableSize(m_Window, &width, &height);
        }
        void Swap(int interval) override
        {
            // The start value of -1 lets the first Swap with interval 0 or 1 reach SDL; after
            // that, only a change does. The setting applies to the current context.
            if (interval != m_Interval) {
                SDL_GL_SetSwapInterval(interval);
                m_Interval = interval;
            }
            SDL_GL_SwapWindow(m_Window);
        }

    private:
        SDL_Window* m_Window = nullptr;
        SDL_GLContext m_Context = nullptr;
        int m_Interval = -1;
    };

    class HeadlessContext final : public GLContext {
    public:
        HeadlessContext(EGLDisplay display, EGLContext context)
            : m_Display(display)
            , m_Context(context)
        {
        }
        ~HeadlessContext() override
        {
            // eglDestroyContext only marks a context for deletion while it is still current, so it
            // is released first.
            if (eglGetCurrentContext() == m_Context)
                eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            eglDestroyContext(m_Display, m_Context);
        }

        bool MakeCurrent() override
        {
            return eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context) == EGL_TRUE;
        }
        bool HasWindow() const override { return false; }
        void GetDrawableSize(int& width, int& height) const override
        {
            width = 0;
            height = 0;
        }
        void Swap(int) override { glFlush(); }

    private:
        EGLDisplay m_Display = EGL_NO_DISPLAY;
        EGLContext m_Context = EGL_NO_CONTEXT;
    };

    EGLDisplay SurfacelessDisplay(std::string& error)
    {
        // One display for the process; eglTerminate would pull it from under
        // every other context, so it stays initialised until exit.
        static EGLDisplay display = EGL_NO_DISPLAY;
        static std::string failure;
        static bool tried = false;
        // The first call decides for the whole process: a failed attempt is not repeated, and
        // display then stays EGL_NO_DISPLAY.
        if (!tried) {
            tried = true;
            // Querying without a display asks for the client extensions; an EGL that does not
            // support this returns null, hence the test before strstr.
            char const* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
            if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
                failure = "EGL offers no surfaceless platform";
                return EGL_NO_DISPLAY;
            }
            EGLDisplay candidate = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, nullptr, nullptr)) {
                failure = "eglInitialize failed on the surfaceless platform";
                return EGL_NO_DISPLAY;
            }
            display = candidate;
        }
        // failure is empty once the display is up, so this also wipes the reason that a failed
        // CreateForWindow left when Create falls back.
        error = failure;
        return display;
    }
}

std::unique_ptr<GLContext> GLContext::CreateForWindow(Window& window, std::string& error)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window.GetSystemId());
    if (!sdlWindow || !(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL)) {
        error = "the window is not made for OpenGL";
        return nullptr;
    }
    // SDL reads these attributes when it creates the context, so they come first. A profile mask
    // of 0 demands no particular profile; GLDevice needs fixed-function calls, which a core
    // profile drops.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context) {
        error = SDL_GetError();
        return nullptr;
    }
    auto result = std::make_unique<WindowContext>(sdlWindow, context);
    result->MakeCurrent();
    return result;
}

std::unique_ptr<GLContext> GLContext::CreateHeadless(std::string& error)
{
    EGLDisplay display = SurfacelessDisplay(error);
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    // The bound API is per-thread state that starts as OpenGL ES, and eglCreateContext makes a
    // context for whichever is bound.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot bind desktop OpenGL";
        return nullptr;
    }
    EGLint const attributes[] = { EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE };
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        error = "eglCreateContext failed";
        return nullptr;
    }
    auto result = std::make_unique<HeadlessContext>(display, context);
    // result already owns the context, so the early return destroys it.
    if (!result->MakeCurrent()) {
        error = "eglMakeCurrent failed";
        return nullptr;
    }
    return result;
}

std::unique_ptr<GLContext> GLContext::Create(Window* window, std::string& error)
{
    if (window && window->IsOpenGL() && window->Exists() && HasDisplay()) {
        if (auto context = CreateForWindow(*window, error))
            return context;
    }
    return CreateHeadless(error);
}

GLDriverInfo GLContext::GetDriverInfo()
{
    GLDriverInfo info;
    if (!MakeCurrent())
        return info;
    info.m_Vendor = GLText(GL_VENDOR);
    info.m_Renderer = GLText(GL_RENDERER);
    info.m_Version = GLText(GL_VERSION);
    info.m_VideoMemoryMegabytes = MesaVideoMemory();
    if (info.m_VideoMemoryMegabytes < 0) {
        GLint kilobytes = 0;
        if (HasExtension("GL_NVX_gpu_memory_info")) {
            glGetIntegerv(GPU_MEMORY_TOTAL_NVX, &kilobytes);
        } else if (HasExtension("GL_ATI_meminfo")) {
            // The ATI query writes four integers, so a single variable would be overrun; the first
            // is the free memory, not the card's total.
            GLint values[4] = {};
            glGetIntegerv(TEXTURE_FREE_MEMORY_ATI, values);
            kilobytes = values[0];
        }
        // Both extensions count in kilobytes: 8388608 becomes 8192 megabytes. Without an answer
        // the -1 stays.
        if (kilobytes > 0)
            info.m_VideoMemoryMegabytes = kilobytes / 1024;
    }
    info.m_DriverFile = LoadedDriverFile();
    return info;
}

}

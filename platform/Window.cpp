/*
 * Wraps SDL windows and turns SDL's events into queued Windows-style messages. PeekMessage is the
 * pump: it hands out posted messages, then translated ones, then polls SDL until an event yields a
 * message, and last looks for a due timer. Events find their Window by SDL's window id in the list
 * that constructor and destructor keep. Mouse positions are mapped from window pixels to picture
 * pixels on the way in, using the sizes noted by SetPictureSize and the size events. The queues
 * and the list are plain statics without a lock, so their users must share one thread.
 */
#include "platform/Window.h"

#include "platform/Clock.h"
#include "platform/WindowText.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace plat {

namespace {
    // Not owned, in order of construction; a Window stays listed while it has no SDL window, so
    // users of the list check for one.
    std::vector<Window*> sWindows;
    // PeekMessage empties this queue before sTranslated, so a posted message overtakes input that
    // was translated earlier.
    std::deque<Message> sPosted;
    // A queue because one SDL event can yield several messages, such as a key press and its
    // character.
    std::deque<Message> sTranslated;
    // Written when starting video or creating a window fails, and not cleared by a later success.
    std::string sLastError;
    // Where the last mouse event put the pointer: without a display nothing else tells.
    Window* sPointerWindow = nullptr;
    // In picture pixels, as QueueMouse stores them after mapping.
    int sPointerX = 0;
    int sPointerY = 0;

    // Mouse key-state bits of a mouse message's wParam.
    enum : uint32_t { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };

    // The X server went away (it was stopped, or the session ended) under
    // any of our connections, on whichever thread used it. Nothing can be
    // shown any more and Xlib must not be called again: the game ends at
    // once with one line, without running the destructors of objects that
    // other threads may still be using. Saves are written whole or not at
    // all, so none is left damaged.
    int OnDisplayLost(Display* display)
    {
        static char const prefix[] = "The connection to the display ";
        static char const suffix[] = " was lost: the game ends.\n";
        char const* name = display ? XDisplayString(display) : nullptr;
        if (!name)
            name = "";
        // Only calls that are safe in any state of the process.
        ssize_t ignored = write(STDERR_FILENO, prefix, sizeof(prefix) - 1);
        ignored = write(STDERR_FILENO, name, std::strlen(name));
        ignored = write(STDERR_FILENO, suffix, sizeof(suffix) - 1);
        (void)ignored;
        // Xlib ends the process itself if this handler returns, so it must not return.
        _exit(1);
    }

    // SDL's video subsystem is started by the first window and kept until exit.
    bool StartVideo()
    {
        // Window creation, desktop queries and the clipboard all come through here, in any order;
        // once video runs, the call is just this check.
        if (SDL_WasInit(SDL_INIT_VIDEO))
            return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            sLastError = SDL_GetError();
            return false;
        }
        // Xlib's own handler prints two lines and calls exit, which tears the
        // program down from inside an X call.
        if (char const* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
            XSetIOErrorHandler(OnDisplayLost);
        return true;
    }

    // Letters and digits go by the key's symbol, so they follow the keyboard layout; function keys
    // and the keypad go by scancode, which also makes the keypad independent of Num Lock. The
    // remaining keys go by symbol again. For SDLK_c the result is 'A' + 2 = 67, the capital letter
    // whatever Shift does. 0 means no code, and TranslateKey drops such keys.
    uint32_t VirtualKey(SDL_Keysym const& key)
    {
        SDL_Keycode sym = key.sym;
        if (sym >= SDLK_a && sym <= SDLK_z)
            return static_cast<uint32_t>('A' + (sym - SDLK_a));
        if (sym >= SDLK_0 && sym <= SDLK_9)
            return static_cast<uint32_t>(sym);
        if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12)
            return VK_F1 + (key.scancode - SDL_SCANCODE_F1);
        // SDL numbers the keypad 1 to 9 and puts 0 after 9, so 0 needs its own case below. Keypad
        // 7 gives VK_NUMPAD0 + 1 + 6.
        if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_9)
            return VK_NUMPAD0 + 1 + (key.scancode - SDL_SCANCODE_KP_1);
        switch (key.scancode) {
        case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
        case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS: return VK_ADD;
        case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
        case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
        case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
        case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
        default: break;
        }
        switch (sym) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN: return VK_RETURN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
        case SDLK_SCROLLLOCK: return VK_SCROLL;
        case SDLK_SEMICOLON: return VK_OEM_1;
        case SDLK_EQUALS: return VK_OEM_PLUS;
        case SDLK_COMMA: return VK_OEM_COMMA;
        case SDLK_MINUS: return VK_OEM_MINUS;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_SLASH: return VK_OEM_2;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        case SDLK_LEFTBRACKET: return VK_OEM_4;
        case SDLK_BACKSLASH: return VK_OEM_5;
        case SDLK_RIGHTBRACKET: return VK_OEM_6;
        case SDLK_QUOTE: return VK_OEM_7;
        default: return 0;
        }
    }

    // The character a key sends besides its key code: Enter, Backspace, Tab and
    // Escape type one as they do on the system the game was made for, and so
    // does Ctrl with a letter: its control character (Ctrl+C 3, Ctrl+V 22, ...).
    uint32_t KeyCharacter(uint32_t virtualKey, bool ctrl)
    {
        if (ctrl && virtualKey >= 'A' && virtualKey <= 'Z')
            return virtualKey - 'A' + 1;
        switch (virtualKey) {
        case VK_RETURN: return 13;
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_ESCAPE: return 27;
        default: return 0;
        }
    }

    // The two masks order their bits differently: SDL has left 1, middle 2, right 4, the message
    // has left 1, right 2, middle 0x10, so each bit is moved by itself. Shift and Ctrl come from
    // the keyboard state at the time of the call.
    uint32_t MouseKeyState(uint32_t buttons)
    {
        uint32_t state = 0;
        if (buttons & SDL_BUTTON_LMASK)
            state |= MK_LBUTTON;
        if (buttons & SDL_BUTTON_RMASK)
            state |= MK_RBUTTON;
        if (buttons & SDL_BUTTON_MMASK)
            state |= MK_MBUTTON;
        SDL_Keymod mod = SDL_GetModState();
        if (mod & KMOD_SHIFT)
            state |= MK_SHIFT;
        if (mod & KMOD_CTRL)
            state |= MK_CONTROL;
        return state;
    }

    void Queue(Window* window, uint32_t message, uint32_t wParam, uint32_t lParam)
    {
        sTranslated.push_back(Message{ window, message, wParam, lParam });
    }

    // Maps before storing, so the remembered pointer position and the one in the message are the
    // same picture pixel.
    void QueueMouse(Window* window, uint32_t message, uint32_t wParam, int x, int y)
    {
        window->ClientToPicture(x, y);
        sPointerWindow = window;
        sPointerX = x;
        sPointerY = y;
        Queue(window, message, wParam, MakePositionParam(x, y));
    }

    void TranslateKey(SDL_KeyboardEvent const& key)
    {
        Window* window = Window::FromSystemId(key.windowID);
        uint32_t virtualKey = VirtualKey(key.keysym);
        if (!window || virtualKey == 0)
            return;
        bool down = key.type == SDL_KEYDOWN;
        // When Alt itself is released its modifier bit may already be clear; the VK_MENU test
        // still makes that a system key.
        bool alt = (key.keysym.mod & KMOD_ALT) != 0 || virtualKey == VK_MENU;
        bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
        // Alt combinations and F10 are system keys; with Ctrl (AltGr) they are not.
        bool system = (alt && !ctrl) || virtualKey == VK_F10;
        // Built like the Windows key lParam: repeat count 1 in the low word, the low byte of SDL's
        // scancode at bit 16, bit 30 for a key that was already down, bit 31 for a release. For
        // scancode 4 a press gives 0x00040001, a repeat 0x40040001 and a release 0xC0040001.
        uint32_t lParam = 1 | (static_cast<uint32_t>(key.keysym.scancode & 0xFF) << 16);
        if (key.repeat)
            lParam |= 1u << 30;
        if (!down)
            lParam |= 3u << 30;
        if (down)
            Queue(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, lParam);
        else
            Queue(window, system ? WM_SYSKEYUP : WM_KEYUP, virtualKey, lParam);
        // Printable characters arrive as SDL text events instead, so only the few keys
        // KeyCharacter knows add one here. Requiring Ctrl without Alt keeps an AltGr letter from
        // also sending a control character.
        if (uint32_t character = down ? KeyCharacter(virtualKey, ctrl && !alt) : 0)
            Queue(window, system ? WM_SYSCHAR : WM_CHAR, character, lParam);
    }

    void TranslateText(SDL_TextInputEvent const& text)
    {
        Window* window = Window::FromSystemId(text.windowID);
        if (!window)
            return;
        bool system = (SDL_GetModState() & KMOD_ALT) != 0 && (SDL_GetModState() & KMOD_CTRL) == 0;
        // One message per Windows-1252 byte. The cast to uint8_t keeps é at 233; a signed char
        // would widen to 0xFFFFFFE9.
        for (char c : Utf8ToCp1252(text.text, 0))
            Queue(window, system ? WM_SYSCHAR : WM_CHAR, static_cast<uint8_t>(c), 1);
    }

    void TranslateButton(SDL_MouseButtonEvent const& button)
    {
        Window* window = Window::FromSystemId(button.windowID);
        // SDL also makes mouse events out of touches; those button events are left out here.
        if (!window || button.which == SDL_TOUCH_MOUSEID)
            return;
        bool down = button.type == SDL_MOUSEBUTTONDOWN;
        // Every second click of a series is a double click.
        bool twice = down && button.clicks >= 2 && button.clicks % 2 == 0;
        uint32_t message = 0;
        switch (button.button) {
        case SDL_BUTTON_LEFT: message = !down ? WM_LBUTTONUP : twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN; break;
        case SDL_BUTTON_RIGHT: message = !down ? WM_RBUTTONUP : twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
        }
        // The state is asked from SDL rather than taken from the event, which names only the
        // button that changed, so other held buttons are included.
        QueueMouse(window, message, MouseKeyState(SDL_GetMouseState(nullptr, nullptr)), button.x, button.y);
    }

    void Translate(SDL_Event const& event)
    {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: TranslateKey(event.key); break;
        case SDL_TEXTINPUT: TranslateText(event.text); break;
        case SDL_MOUSEMOTION:
            if (Window* window = Window::FromSystemId(event.motion.windowID))
                QueueMouse(window, WM_MOUSEMOVE, MouseKeyState(event.motion.state), event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: TranslateButton(event.button); break;
        case SDL_MOUSEWHEEL:
            if (Window* window = Window::FromSystemId(event.wheel.windowID)) {
                // A flipped wheel reports reversed steps; negating them makes a positive step mean
                // the same direction on every setup.
                int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                // The delta travels in the upper 16 bits of wParam, so it must fit a signed 16-bit
                // number: -120 becomes 0xFF88 there, with the key-state bits below it.
                int delta = std::clamp(steps * WHEEL_DELTA, -32768, 32767);
                int x = 0;
                int y = 0;
                SDL_GetMouseState(&x, &y);
                window->ClientToPicture(x, y);
                // Queued directly, not through QueueMouse, so a wheel turn does not change the
                // remembered pointer.
                Queue(window, WM_MOUSEWHEEL,
                    (static_cast<uint32_t>(delta) << 16) | MouseKeyState(SDL_GetMouseState(nullptr, nullptr)),
                    MakePositionParam(x, y));
            }
            break;
        case SDL_WINDOWEVENT:
            if (Window* window = Window::FromSystemId(event.window.windowID))
                window->TranslateWindowEvent(event.window);
            break;
        case SDL_DISPLAYEVENT:
            // Every window with a system window is told, as the event is about a display and not
            // about one window.
            for (Window* window : sWindows) {
                if (window->Exists())
                    Queue(window, WM_DISPLAYCHANGE, 0, 0);
            }
            break;
        case SDL_QUIT:
            // An interrupt or terminate signal: ask the first real window to close.
            for (Window* window : sWindows) {
                if (window->Exists()) {
                    Queue(window, WM_CLOSE, 0, 0);
                    break;
                }
            }
            break;
        default: break;
        }
    }

    // Leaves message untouched when the queue is empty, which lets PeekMessage try one source
    // after another.
    bool TakeFrom(std::deque<Message>& queue, Message& message)
    {
        if (queue.empty())
            return false;
        message = queue.front();
        queue.pop_front();
        return true;
    }
}

Window::Window()
{
    sWindows.push_back(this);
}

Window::~Window()
{
    // The statics hold plain pointers to this object: the pointer window, the queued messages and
    // the list entry must all go before its memory does.
    if (sPointerWindow == this)
        sPointerWindow = nullptr;
    Destroy();
    DiscardMessages(this);
    sWindows.erase(std::remove(sWindows.begin(), sWindows.end(), this), sWindows.end());
}

// Replaces any window this object already has, which also drops its timers. The new one starts
// hidden, so the caller can finish setting it up before Show. On failure no window is left, and
// GetLastError tells SDL's reason.
bool Window::Create(std::string const& title, int x, int y, int width, int height, WindowMode mode, bool allowMaximize)
{
    Destroy();
    if (!StartVideo())
        return false;
    m_Title = title;
    m_Mode = mode;
    m_AllowMaximize = allowMaximize;
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if (m_OpenGL)
        flags |= SDL_WINDOW_OPENGL;
    // SDL's desktop full-screen mode takes the desktop's size, so the client area can differ from
    // the width and height asked for; NoteClientSize below reads the real one.
    if (mode == WindowMode::FullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALWAYS_ON_TOP;
    else if (allowMaximize)
        flags |= SDL_WINDOW_RESIZABLE;
    m_SDLWindow = SDL_CreateWindow(Cp1252ToUtf8(title).c_str(), x, y, std::max(width, 1), std::max(height, 1), flags);
    m_Shown = false;
    m_ReportedMinimized = false;
    // A picture size of 0 switches the mapping off: mouse positions pass through in window pixels
    // until SetPictureSize is called for the new window.
    m_PictureWidth = 0;
    m_PictureHeight = 0;
    if (!m_SDLWindow) {
        sLastError = SDL_GetError();
        return false;
    }
    NoteClientSize();
    return true;
}

// Keeps the size at hand so that mapping a mouse position needs no call into SDL; 0 by 0 without a
// window.
void Window::NoteClientSize()
{
    int width = 0, height = 0;
    if (m_SDLWindow)
        SDL_GetWindowSize(m_SDLWindow, &width, &height);
    m_ClientWidth = width;
    m_ClientHeight = height;
}

void Window::SetPictureSize(int width, int height)
{
    NoteClientSize();
    m_PictureWidth = std::max(width, 0);
    m_PictureHeight = std::max(height, 0);
}

// Undoes the centred scaling of FitInside. A 640x480 picture in a 1920x1080 window is shown 1440
// wide from x 240, so window x 960 becomes (960 - 240) * 640 / 1440 = 320. A position in the bars
// beside the picture lands on its nearest edge pixel: x 100 gives -63, clamped to 0. Positions
// stay unchanged while either size is unknown.
void Window::ClientToPicture(int& x, int& y) const
{
    int width = m_PictureWidth, height = m_PictureHeight;
    int clientWidth = m_ClientWidth, clientHeight = m_ClientHeight;
    if (width <= 0 || height <= 0 || clientWidth <= 0 || clientHeight <= 0)
        return;
    WindowRect fit = FitInside(width, height, clientWidth, clientHeight);
    // The picture's pixel under the window's pixel, rounded down on both sides.
    auto map = [](int at, int start, int size, int pictureSize) {
        int64_t scaled = static_cast<int64_t>(at - start) * pictureSize;
        // C++ division rounds toward zero, so negative values are rounded down by hand.
        int64_t pixel = scaled >= 0 ? scaled / size : -((-scaled + size - 1) / size);
        return static_cast<int>(std::clamp<int64_t>(pixel, 0, pictureSize - 1));
    };
    x = map(x, fit.m_X, fit.m_Width, width);
    y = map(y, fit.m_Y, fit.m_Height, height);
}

// m_ReportedMinimized remembers what the game was last told, so a repeated minimize is reported
// once, and a focus gain sends the restore only when one is owed.
void Window::TranslateWindowEvent(SDL_WindowEvent const& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // A window that takes the keyboard focus is on the screen, whether
        // or not the system said it was restored.
        if (m_ReportedMinimized) {
            m_ReportedMinimized = false;
            // Queued ahead of the activation, so the game knows the window is back before it
            // becomes active.
            Queue(this, WM_SIZE, SIZE_RESTORED, 0);
        }
        Queue(this, WM_ACTIVATEAPP, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Queue(this, WM_ACTIVATEAPP, 0, 0); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // X reports a window that is not mapped yet (a full-screen one made
        // hidden) as minimized, and never restores it once it shows: only a
        // shown window can be minimized.
        if (m_Shown && !m_ReportedMinimized) {
            m_ReportedMinimized = true;
            Queue(this, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        m_ReportedMinimized = false;
        Queue(this, WM_SIZE, SIZE_MAXIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        m_ReportedMinimized = false;
        Queue(this, WM_SIZE, SIZE_RESTORED, 0);
        break;
    // Only refreshes the size used for mapping; no WM_SIZE is sent for it.
    case SDL_WINDOWEVENT_SIZE_CHANGED: NoteClientSize(); break;
    case SDL_WINDOWEVENT_MOVED: Queue(this, WM_MOVE, 0, MakePositionParam(event.data1, event.data2)); break;
    case SDL_WINDOWEVENT_EXPOSED: Queue(this, WM_PAINT, 0, 0); break;
    case SDL_WINDOWEVENT_CLOSE: Queue(this, WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// SDL takes the OpenGL flag when a window is created, so a change remakes an existing window with
// the same title, place, size and mode. Without a window the choice just waits for the next
// Create. False means the new window could not be made and the old one is gone.
bool Window::SetOpenGL(bool openGL)
{
    if (m_OpenGL == openGL)
        return true;
    m_OpenGL = openGL;
    if (!m_SDLWindow)
        return true;
    // Everything to carry over is read now, because Create destroys the old window and clears its
    // timers.
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(m_SDLWindow, &x, &y);
    SDL_GetWindowSize(m_SDLWindow, &width, &height);
    bool visible = IsVisible();
    std::vector<Timer> timers = m_Timers;
    if (!Create(m_Title, x, y, width, height, m_Mode, m_AllowMaximize))
        return false;
    m_Timers = timers;
    if (visible) {
        // Shown directly and not through Show, which could post a second activation.
        SDL_ShowWindow(m_SDLWindow);
        m_Shown = true;
    }
    return true;
}

// Clearing the timers stops PeekMessage from sending WM_TIMER for a window that is gone. Messages
// already queued stay until DiscardMessages.
void Window::Destroy()
{
    if (!m_SDLWindow)
        return;
    SDL_DestroyWindow(m_SDLWindow);
    m_SDLWindow = nullptr;
    m_Timers.clear();
}

void Window::Show()
{
    if (!m_SDLWindow)
        return;
    // Asked before showing, so calling Show on a visible window posts no further activation.
    bool wasVisible = IsVisible();
    SDL_ShowWindow(m_SDLWindow);
    m_Shown = true;
    // Without a display no window manager hands the new window the focus: it
    // is the only window there is, so it is active once shown.
    if (!wasVisible && !HasDisplay())
        PostMessage(Message{ this, WM_ACTIVATEAPP, 1, 0 });
}

void Window::Hide()
{
    if (m_SDLWindow)
        SDL_HideWindow(m_SDLWindow);
    // A minimize event that arrives while the window is hidden is then ignored by
    // TranslateWindowEvent.
    m_Shown = false;
}

void Window::Restore()
{
    if (m_SDLWindow)
        SDL_RestoreWindow(m_SDLWindow);
}

void Window::Minimize()
{
    if (m_SDLWindow)
        SDL_MinimizeWindow(m_SDLWindow);
}

void Window::Raise()
{
    if (m_SDLWindow)
        SDL_RaiseWindow(m_SDLWindow);
}

void Window::SetPosition(int x, int y)
{
    if (m_SDLWindow)
        SDL_SetWindowPosition(m_SDLWindow, x, y);
}

bool Window::GetPosition(int& x, int& y) const
{
    if (!m_SDLWindow)
        return false;
    SDL_GetWindowPosition(m_SDLWindow, &x, &y);
    return true;
}

bool Window::IsMinimized() const
{
    return m_SDLWindow && (SDL_GetWindowFlags(m_SDLWindow) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::IsVisible() const
{
    return m_SDLWindow && (SDL_GetWindowFlags(m_SDLWindow) & SDL_WINDOW_SHOWN) != 0;
}

// Without a display there is no keyboard focus to ask for, so a visible window counts as active,
// matching the message Show posts.
bool Window::IsActive() const
{
    if (!m_SDLWindow)
        return false;
    if (!HasDisplay())
        return IsVisible();
    return SDL_GetKeyboardFocus() == m_SDLWindow;
}

// Gives the position in picture pixels and returns whether the pointer is over this window.
// Without a display both come from the last mouse message; the position may then belong to another
// window, and the result is false.
bool Window::GetCursorPosition(int& x, int& y) const
{
    x = 0;
    y = 0;
    if (!m_SDLWindow)
        return false;
    if (!HasDisplay()) {
        x = sPointerX;
        y = sPointerY;
        return sPointerWindow == this;
    }
    SDL_GetMouseState(&x, &y);
    ClientToPicture(x, y);
    return SDL_GetMouseFocus() == m_SDLWindow;
}

void Window::SetCapture(bool capture)
{
    if (m_SDLWindow)
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// An id names one timer per window: setting it again replaces the old timer and starts a full
// interval anew. The sum may wrap past 32 bits, which PeekMessage allows for.
void Window::SetTimer(uint32_t id, uint32_t intervalMs)
{
    KillTimer(id);
    m_Timers.push_back(Timer{ id, intervalMs, GetTickCount() + intervalMs });
}

void Window::KillTimer(uint32_t id)
{
    m_Timers.erase(std::remove_if(m_Timers.begin(), m_Timers.end(), [id](Timer const& t) { return t.m_Id == id; }),
        m_Timers.end());
}

// SDL's window ids start at 1, so 0 stands for no window.
uint32_t Window::GetSystemId() const
{
    return m_SDLWindow ? SDL_GetWindowID(m_SDLWindow) : 0;
}

// Null when the id belongs to no listed window, as with events still waiting in SDL for a
// destroyed one; the translators drop those.
Window* Window::FromSystemId(uint32_t id)
{
    for (Window* window : sWindows) {
        if (window->m_SDLWindow && SDL_GetWindowID(window->m_SDLWindow) == id)
            return window;
    }
    return nullptr;
}

// Takes one message without waiting; false means there is nothing to do now. Timers come last, so
// they tick only when no message is pending, and the earliest listed window with a due timer goes
// first.
bool PeekMessage(Message& message)
{
    if (TakeFrom(sPosted, message) || TakeFrom(sTranslated, message))
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event event;
        // Stops at the first event that yields a message and leaves the rest with SDL; events that
        // yield none are used up on the way.
        while (sTranslated.empty() && SDL_PollEvent(&event))
            Translate(event);
        if (TakeFrom(sTranslated, message))
            return true;
    }
    uint32_t now = GetTickCount();
    for (Window* window : sWindows) {
        for (Window::Timer& timer : window->m_Timers) {
            // The signed difference survives the tick count's wrap: with now 5 and a due time of
            // 0xFFFFFFFB it is 10, so the timer is due. This holds for intervals below 2^31 ms.
            if (static_cast<int32_t>(now - timer.m_NextTick) >= 0) {
                // A late tick is not repeated: the next one is an interval from now.
                timer.m_NextTick = now + timer.m_Interval;
                message = Message{ window, WM_TIMER, timer.m_Id, 0 };
                return true;
            }
        }
    }
    return false;
}

void PostMessage(Message const& message)
{
    sPosted.push_back(message);
}

void DiscardMessages(Window* window)
{
    auto drop = [window](std::deque<Message>& queue) {
        queue.erase(
            std::remove_if(queue.begin(), queue.end(), [window](Message const& m) { return m.m_Window == window; }),
            queue.end());
    };
    drop(sPosted);
    drop(sTranslated);
}

std::string GetLastError()
{
    return sLastError;
}

// Finds the largest centred rectangle with the picture's proportions, comparing cross products to
// choose the limiting side. For 640x480 in 800x800 the width limits: the height is 800 * 480 / 640
// = 600 and y is 100. A picture without a size gets the whole target.
WindowRect FitInside(int width, int height, int targetWidth, int targetHeight)
{
    WindowRect fit{ 0, 0, targetWidth, targetHeight };
    if (width <= 0 || height <= 0)
        return fit;
    // The products are taken in 64 bits, as two large sizes multiplied can pass the range of int.
    if (static_cast<int64_t>(targetWidth) * height > static_cast<int64_t>(targetHeight) * width) {
        fit.m_Width = static_cast<int>(static_cast<int64_t>(targetHeight) * width / height);
        fit.m_X = (targetWidth - fit.m_Width) / 2;
    } else {
        fit.m_Height = static_cast<int>(static_cast<int64_t>(targetWidth) * height / width);
        fit.m_Y = (targetHeight - fit.m_Height) / 2;
    }
    return fit;
}

// Asks about SDL's first display; both sizes stay 0 when video cannot start or the mode is not
// known.
void GetDesktopSize(int& width, int& height)
{
    width = 0;
    height = 0;
    SDL_DisplayMode mode;
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        width = std::max(mode.w, 0);
        height = std::max(mode.h, 0);
    }
}

// The first display without panels and docks where SDL can tell, otherwise the desktop's full
// size.
WindowRect GetWorkArea()
{
    SDL_Rect area;
    if (StartVideo() && SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0)
        return WindowRect{ area.x, area.y, area.w, area.h };
    WindowRect desktop;
    GetDesktopSize(desktop.m_Width, desktop.m_Height);
    return desktop;
}

// Before video starts, the SDL_VIDEODRIVER variable stands in for the driver's name. The dummy and
// offscreen drivers show nothing, so they count as no display even when DISPLAY is set.
bool HasDisplay()
{
    char const* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    auto set = [](char const* name) {
        char const* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool SetClipboardText(std::string const& text)
{
    return StartVideo() && SDL_SetClipboardText(Cp1252ToUtf8(text).c_str()) == 0;
}

std::string GetClipboardText()
{
    if (!StartVideo() || !SDL_HasClipboardText())
        return {};
    char* text = SDL_GetClipboardText();
    std::string result = text ? Utf8ToCp1252(text) : std::string();
    // SDL hands out a copy the caller must free, and with SDL's own function; the text is
    // converted before that.
    SDL_free(text);
    return result;
}

}

#pragma once

#include "platform/WindowMessages.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_WindowEvent;

namespace plat {

struct WindowRect {
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
};

enum class WindowMode { Windowed, FullScreen };

// A window of the game on SDL2. Its input and state changes come out of
// PeekMessage as message records (keys with virtual key codes, characters,
// mouse buttons with double clicks, wheel steps, activation, minimising, moving,
// the close request, timer ticks) addressed to it. A window that was never
// created is a helper window: it has no system window, only receives what is
// posted to it.
//
// Titles and typed characters are Windows-1252 on this side; SDL's UTF-8 is
// converted here. Every operation belongs to the main thread.
class Window {
public:
    Window();
    ~Window();
    Window(Window const&) = delete;
    Window& operator=(Window const&) = delete;

    // Makes the system window with an inner (client) size of width x height at
    // (x, y) of the desktop, hidden until Show. False, with the reason in
    // GetLastError, when SDL cannot make it.
    bool Create(std::string const& title, int x, int y, int width, int height, WindowMode mode, bool allowMaximize);
    void Destroy();
    // A system window stands behind this one.
    bool Exists() const { return m_SDLWindow != nullptr; }
    // Whether the system window is made for OpenGL (the 3D display draws into
    // it through a GL context). A window shows either its pixel surface or a GL
    // context, never both, so a change re-creates an existing system window at
    // its place, size and visibility; it gets a new system id. False when the
    // new window cannot be made (the window is then gone).
    bool SetOpenGL(bool openGL);
    bool IsOpenGL() const { return m_OpenGL; }

    void SetUserData(void* data) { m_UserData = data; }
    void* GetUserData() const { return m_UserData; }

    void Show();
    void Hide();
    void Restore();
    // Shrinks the window to the task bar.
    void Minimize();
    // Brings the window to the front and asks for the input focus.
    void Raise();
    void SetPosition(int x, int y);
    // The top-left corner of the client area on the desktop.
    bool GetPosition(int& x, int& y) const;
    bool IsMinimized() const;
    bool IsVisible() const;
    // The window has the keyboard focus. Without a display a shown window is
    // active: Show then also sends it WM_ACTIVATEAPP, as a window manager would.
    bool IsActive() const;
    // Whether the pointer lies over this window, and where in client coordinates.
    // Without a display the last mouse event translated tells.
    bool GetCursorPosition(int& x, int& y) const;
    // Keeps mouse events coming while a button is held outside the window.
    void SetCapture(bool capture);

    // The client area shows a picture of width x height scaled to fit it with
    // its aspect kept (full screen emulates a display mode so), or 0 x 0 for
    // none. Mouse positions are then told in the picture's pixels, kept
    // inside it, as the pointer is in that display mode.
    void SetPictureSize(int width, int height);
    // A position in the client area in the picture's pixels (unchanged
    // without a picture). Any thread may ask.
    void ClientToPicture(int& x, int& y) const;

    // WM_TIMER with wParam id every interval milliseconds (of plat::GetTickCount).
    void SetTimer(uint32_t id, uint32_t intervalMs);
    void KillTimer(uint32_t id);

    // The SDL window id, 0 for a helper window.
    uint32_t GetSystemId() const;
    static Window* FromSystemId(uint32_t id);

    // Queues the messages of a change of this window's state (PeekMessage's
    // translation of the system's events).
    void TranslateWindowEvent(SDL_WindowEvent const& event);

private:
    friend bool PeekMessage(Message& message);

    void NoteClientSize();

    struct Timer {
        uint32_t m_Id = 0;
        uint32_t m_Interval = 0;
        uint32_t m_NextTick = 0;
    };

    SDL_Window* m_SDLWindow = nullptr;
    void* m_UserData = nullptr;
    bool m_OpenGL = false;
    std::string m_Title;
    WindowMode m_Mode = WindowMode::Windowed;
    bool m_AllowMaximize = false;
    // Show was called (and Hide not since).
    bool m_Shown = false;
    // The last WM_SIZE sent said minimized.
    bool m_ReportedMinimized = false;
    // What ClientToPicture maps between, for any thread.
    std::atomic<int> m_PictureWidth{ 0 };
    std::atomic<int> m_PictureHeight{ 0 };
    std::atomic<int> m_ClientWidth{ 0 };
    std::atomic<int> m_ClientHeight{ 0 };
    std::vector<Timer> m_Timers;
};

// Takes the next message for any window: posted messages first, then the
// system's events translated, then due timer ticks. False when none is waiting.
bool PeekMessage(Message& message);

// Appends a message that PeekMessage hands out before any system event.
void PostMessage(Message const& message);

// Drops every posted or translated message still waiting for window (when it
// is destroyed).
void DiscardMessages(Window* window);

// The reason the last window operation failed.
std::string GetLastError();

// The largest rectangle of width x height's aspect inside a target of
// targetWidth x targetHeight, centred: where a picture scaled with its aspect
// kept lands.
WindowRect FitInside(int width, int height, int targetWidth, int targetHeight);

// The size of the primary display; 0 x 0 when it cannot be told (some headless
// drivers report nothing).
void GetDesktopSize(int& width, int& height);
// The part of the desktop not taken by panels; the whole desktop when the
// system cannot tell, all zero when that cannot be told either.
WindowRect GetWorkArea();

// Whether windows and message boxes can be shown to a person: false under the
// dummy and offscreen video drivers and without an X11 or Wayland display.
bool HasDisplay();

// The clipboard, as Windows-1252 text. Setting returns false when there is no
// clipboard; reading gives "" when it holds no text.
bool SetClipboardText(std::string const& text);
std::string GetClipboardText();

}

// The window procedure and the input queue: input and state changes are queued
// as they arrive and handed to the widgets one message per step of the main
// loop, between updates, so a replay can put recorded events in their place.
#include "engine/app/AppBase.h"

#include "engine/graphics/display/DDInterface.h"
#include "engine/support/DebugPrint.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/Clock.h"
#include "platform/Window.h"

namespace Engine {

using namespace plat;

namespace {
    // Indices into the widget manager's m_KeyDown table, which follows the processed messages and
    // not the moment a key arrives.
    constexpr int KeyControl = 17;
    constexpr int KeyAlt = 18;
    // The URL times below are compared with tick differences on each processed WM_TIMER.
    constexpr uint32_t UrlWaitAfterResumeMs = 5000;
    constexpr uint32_t UrlOpenedWhenInactiveMs = 8000;
    constexpr uint32_t UrlGiveUpMs = 12000;
    constexpr uint32_t TimerGapMs = 500;

    bool IsQueuedMessage(uint32_t message)
    {
        switch (message) {
        case WM_MOVE:
        case WM_SIZE:
        case WM_CLOSE:
        case WM_ACTIVATEAPP:
        case WM_SYSCOLORCHANGE:
        case WM_DISPLAYCHANGE:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_TIMER:
        case WM_MOUSEWHEEL: return true;
        // Relies on the mouse move and button messages being numbered in a row;
        // ProcessDeferredMessage tests the same range. The wheel lies outside it and is listed on
        // its own.
        default: return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
        }
    }

    bool IsColorOrDisplayChange(uint32_t message)
    {
        return message == WM_SYSCOLORCHANGE || message == WM_DISPLAYCHANGE;
    }
}

// UpdateAppStep calls this for every message it pumps. Painting, the active flag, replay controls
// and some debug keys take effect here; everything else is only queued, and
// ProcessDeferredMessages acts on it later.
int32_t AppBase::WindowProc(Message const& message)
{
    int32_t result = 0;
    if (m_IsScreenSaver && ScreenSaverFilter(message, &result))
        return result;

    uint32_t id = message.m_Message;
    bool mainWindow = message.m_Window == m_HWnd.get();
    if (id == WM_PAINT) {
        // What the window showed is gone: it gets a whole frame.
        if (m_DDInterface)
            m_DDInterface->ForgetShownFrame();
        if (m_Initialized && !m_SEHOccurred && m_Running)
            Redraw(nullptr);
        return 0;
    }
    if (id == WM_SYSCHAR)
        return 0;
    // Taken over on arrival and before the popup check below, so the flag stays right even while a
    // popup is shown and the message itself is dropped. The focus follows later, when the queued
    // message reaches RehupFocus.
    if (id == WM_ACTIVATEAPP && mainWindow && !m_PlayingDemoBuffer)
        m_Active = message.m_WParam != 0;
    if (!IsQueuedMessage(id) || m_PopupShown)
        return 0;

    bool keyDown = id == WM_KEYDOWN || id == WM_SYSKEYDOWN;
    bool keyUp = id == WM_KEYUP || id == WM_SYSKEYUP;
    if (keyDown || keyUp) {
        // Updated before DebugKeyDownEx is asked, so the modifiers it gets already include this
        // key. A key it handles never enters the queue and so is never recorded.
        if (message.m_WParam == VK_CONTROL)
            m_CtrlDown = keyDown;
        else if (message.m_WParam == VK_MENU)
            m_AltDown = keyDown;
        if (keyDown && DebugKeyDownEx(static_cast<int>(message.m_WParam), m_CtrlDown, m_AltDown))
            return 0;
    }
    if (m_PlayingDemoBuffer && !m_ReplayDialog) {
        if (id == WM_CHAR) {
            // A replay control is not typed into a dialog it opens.
            HandleReplayCharacter(static_cast<char>(message.m_WParam));
            return 0;
        }
        // Unlike a character, the key press is queued as well, but during a replay
        // ProcessDeferredMessages throws it away.
        if (id == WM_KEYDOWN)
            DebugKeyDown(static_cast<int>(message.m_WParam));
    }

    bool append = true;
    // Keeps the queue short. Nothing is added behind a close request, a timer message directly
    // behind another is dropped, and one color or display change anywhere in the queue stands for
    // all: with WM_DISPLAYCHANGE waiting, WM_SYSCOLORCHANGE is not added.
    if (!m_DeferredMessages.empty()) {
        uint32_t last = m_DeferredMessages.back().m_Message;
        if (last == WM_CLOSE)
            append = false;
        else if (id == WM_TIMER && last == WM_TIMER)
            return 0;
        else if (IsColorOrDisplayChange(id)) {
            for (Message const& queued : m_DeferredMessages)
                append = append && !IsColorOrDisplayChange(queued.m_Message);
        }
    }
    if (append)
        m_DeferredMessages.push_back(message);

    // Runs whether or not the message was queued. m_PhysMinimized thus tells the window's state at
    // arrival, while m_Minimized changes only when the message is processed.
    if (id == WM_SIZE)
        m_PhysMinimized = message.m_WParam == SIZE_MINIMIZED;
    else if (id == WM_CLOSE)
        CloseRequestAsked();
    return 0;
}

// Returns whether messages are still waiting. The main loop asks for one message per step and goes
// on to updates only after false, so a full queue is emptied before the next update.
bool AppBase::ProcessDeferredMessages(bool singleMessage)
{
    while (!m_DeferredMessages.empty()) {
        Message message = m_DeferredMessages.front();
        // Taken off before it is handled, so a handler that adds to the queue or works through it
        // does not meet the same message again.
        m_DeferredMessages.pop_front();
        // Recorded before it is handled, so commands written by the handling, such as
        // DEMO_MOUSE_ENTER, come after the message in the recording.
        if (m_RecordingDemoBuffer && !m_Shutdown)
            RecordMessage(message);
        if (!m_PlayingDemoBuffer || m_ReplayDialog) {
            // A replay's own dialog takes the live input.
            ProcessDeferredMessage(message);
        } else if (message.m_Message == WM_CLOSE
            && (message.m_Window == m_HWnd.get() || message.m_Window == m_InvisHWnd.get())) {
            // A replay acts on no live input but the close request.
            m_ClosedByUser = true;
            Shutdown();
        }
        if (singleMessage)
            break;
    }
    return !m_DeferredMessages.empty();
}

void AppBase::ProcessDeferredMessage(Message const& message)
{
    uint32_t id = message.m_Message;
    bool mainWindow = message.m_Window == m_HWnd.get();
    WidgetManager* manager = m_WidgetManager.get();
    int key = static_cast<int>(message.m_WParam);

    if (id == WM_KEYDOWN || id == WM_SYSKEYDOWN) {
        // Uses the tick of the last timer message and not the clock, so the idle time
        // CheckScreenSaver derives from it is only as fine as the timer.
        m_LastUserInputTick = m_LastTimerTick;
        // Alt+Enter switches between window and full screen unless one of them was forced. The
        // held keys are cleared afterwards, so Alt does not stay down if its release is lost
        // during the switch.
        if (key == VK_RETURN && id == WM_SYSKEYDOWN && !m_ForceFullscreen && !m_ForceWindowed) {
            SwitchScreenMode(!m_IsWindowed);
            ClearKeysDown();
            return;
        }
        if (key == 'D' && manager->m_KeyDown[KeyControl] && manager->m_KeyDown[KeyAlt]) {
            // Ctrl+Alt+D switches the debug keys (the system's menu sound that
            // confirmed it has no counterpart here).
            m_DebugKeysEnabled = !m_DebugKeysEnabled;
        }
        // Comes after the switch above, so the D that turns the debug keys on is already offered
        // to DebugKeyDown. A key it takes is not passed to the widgets.
        if (m_DebugKeysEnabled && DebugKeyDown(key))
            return;
        manager->KeyDown(key);
        return;
    }
    if (id == WM_KEYUP || id == WM_SYSKEYUP) {
        m_LastUserInputTick = m_LastTimerTick;
        manager->KeyUp(key);
        return;
    }
    if (id == WM_CHAR) {
        m_LastUserInputTick = m_LastTimerTick;
        manager->KeyChar(static_cast<char>(message.m_WParam));
        return;
    }
    if (id >= WM_MOUSEMOVE && id <= WM_MBUTTONUP) {
        if (m_SEHOccurred)
            return;
        int x = PositionParamX(message.m_LParam);
        int y = PositionParamY(message.m_LParam);
        manager->MapMouseToGame(&x, &y);
        m_LastUserInputTick = m_LastTimerTick;
        // The move goes first, so the widgets know the pointer's position before the button press
        // or release that follows.
        manager->MouseMove(x, y);
        if (!m_MouseIn) {
            if (m_RecordingDemoBuffer)
                WriteDemoCommand(false, DEMO_MOUSE_ENTER);
            m_MouseIn = true;
            EnforceCursor();
        }
        // The capture is released once no other button of the pressed ones is held.
        auto release = [&](int32_t otherButtons) {
            // The masks show the bits: 1 left, 2 right, 4 middle. Each release passes the other
            // two, because its own bit is still set until MouseUp runs. Letting go of left while
            // right is held gives 3 & 6 = 2, so the capture stays.
            if ((manager->m_DownButtons & otherButtons) == 0 && m_HWnd)
                m_HWnd->SetCapture(false);
        };
        auto press = [&](int clickCode) {
            if (m_HWnd)
                m_HWnd->SetCapture(true);
            manager->MouseDown(x, y, clickCode);
        };
        switch (id) {
        // The click code carries both button and count: positive is left, negative is right, 2
        // marks a double click, and 3 is the middle button.
        case WM_LBUTTONDOWN: press(1); break;
        case WM_LBUTTONDBLCLK: press(2); break;
        case WM_RBUTTONDOWN: press(-1); break;
        case WM_RBUTTONDBLCLK: press(-2); break;
        case WM_MBUTTONDOWN: press(3); break;
        case WM_LBUTTONUP:
            release(2 | 4);
            manager->MouseUp(x, y, 1);
            break;
        case WM_RBUTTONUP:
            release(1 | 4);
            manager->MouseUp(x, y, -1);
            break;
        case WM_MBUTTONUP:
            release(1 | 2);
            manager->MouseUp(x, y, 3);
            break;
        default: break;
        }
        return;
    }
    if (id == WM_MOUSEWHEEL) {
        // The high word is signed and must be narrowed before dividing: 0xFF88 is -120, one step
        // back. With a WHEEL_DELTA of 120, a smaller turn such as 60 becomes 0.
        int delta = static_cast<int16_t>(message.m_WParam >> 16) / WHEEL_DELTA;
        manager->MouseWheel(static_cast<int8_t>(delta));
        return;
    }
    if (id == WM_TIMER) {
        if (m_SEHOccurred || !m_Running)
            return;
        uint32_t now = GetTickCount();
        // A long gap between timer messages means the program was held up, so the waiting time for
        // a URL is counted from here again. The unsigned difference stays right when the tick
        // count wraps.
        if (now - m_LastTimerTick > TimerGapMs)
            m_LastTimerResumeTick = now;
        m_LastTimerTick = now;
        // An application that has gone inactive after 8 seconds counts as success, one still
        // active after 12 as failure. At 10 seconds and still active, nothing is decided yet.
        if (m_OpeningURL && now - m_LastTimerResumeTick > UrlWaitAfterResumeMs) {
            uint32_t waited = now - m_OpeningURLTick;
            if (waited > UrlOpenedWhenInactiveMs && !m_Active)
                URLOpenSucceeded(m_OpeningURLName);
            else if (waited > UrlGiveUpMs && m_Active)
                URLOpenFailed(m_OpeningURLName);
        }
        int x = 0;
        int y = 0;
        // Mouse messages can only set m_MouseIn to true, so the timer has to poll the cursor to
        // notice that it left. The test uses window coordinates; they are mapped to the game's
        // only afterwards, for MouseExit.
        bool inside = m_HWnd && m_HWnd->GetCursorPosition(x, y) && x >= 0 && y >= 0 && x < m_Width && y < m_Height;
        if (inside != m_MouseIn) {
            if (m_RecordingDemoBuffer)
                WriteDemoCommand(false, inside ? DEMO_MOUSE_ENTER : DEMO_MOUSE_LEAVE);
            if (!inside) {
                manager->MapMouseToGame(&x, &y);
                manager->MouseExit(x, y);
            }
            m_MouseIn = inside;
            EnforceCursor();
        }
        return;
    }
    if (id == WM_ACTIVATEAPP && mainWindow) {
        if (m_SEHOccurred || m_Shutdown)
            return;
        RehupFocus();
        if (m_Active && !m_IsPhysWindowed)
            manager->MarkAllDirty();
        // WindowProc has already updated m_Active. Losing activation while a URL is being opened
        // is taken as the browser coming up, without waiting for the timer.
        if (m_OpeningURL && !m_Active)
            URLOpenSucceeded(m_OpeningURLName);
        return;
    }
    if (id == WM_SIZE) {
        bool minimized = message.m_WParam == SIZE_MINIMIZED;
        // Only a real change acts, so each Mute here is matched by one Unmute. m_Minimized must be
        // set before RehupFocus below, which reads it.
        if (mainWindow && !m_Shutdown && minimized != m_Minimized) {
            m_Minimized = minimized;
            if (minimized) {
                if (m_MuteOnLostFocus)
                    Mute(true);
            } else {
                if (m_MuteOnLostFocus)
                    Unmute(true);
                manager->MarkAllDirty();
            }
        }
        RehupFocus();
        // Maximizing the window is taken as a wish for full screen.
        if (message.m_WParam == SIZE_MAXIMIZED)
            SwitchScreenMode(false);
        return;
    }
    if (id == WM_MOVE) {
        int x = 0;
        int y = 0;
        // Positions in full screen or while minimized are not the user's choice and would
        // overwrite the preferred one.
        if (mainWindow && m_IsPhysWindowed && !m_HWnd->IsMinimized() && m_HWnd->GetPosition(x, y)) {
            m_PreferredX = x;
            m_PreferredY = y;
        }
        return;
    }
    if (IsColorOrDisplayChange(id)) {
        manager->SysColorChangedAll();
        manager->MarkAllDirty();
        return;
    }
    if (id == WM_CLOSE && (mainWindow || message.m_Window == m_InvisHWnd.get())) {
        m_ClosedByUser = true;
        Shutdown();
    }
}

// The application has the focus only when active and not minimized. Both the activation and the
// size message call this, and the comparison makes sure the widgets hear of each change once.
void AppBase::RehupFocus()
{
    bool hasFocus = m_Active && !m_Minimized;
    if (hasFocus == m_HasFocus)
        return;
    m_HasFocus = hasFocus;
    if (hasFocus) {
        if (m_MuteOnLostFocus)
            Unmute(true);
        m_WidgetManager->GotFocus();
        AppGotFocus();
    } else {
        if (m_MuteOnLostFocus)
            Mute(true);
        m_WidgetManager->LostFocus();
        AppLostFocus();
        // A button released over another program may never be reported here, so the capture and
        // the pressed buttons are given up now and no drag stays stuck.
        if (m_HWnd)
            m_HWnd->SetCapture(false);
        m_WidgetManager->ReleaseMouseButtons();
    }
}

// Clears both records of held keys: the widget manager's table, kept as messages are processed,
// and the two modifiers WindowProc tracks on arrival. No KeyUp is sent to the widgets.
void AppBase::ClearKeysDown()
{
    for (bool& down : m_WidgetManager->m_KeyDown)
        down = false;
    m_CtrlDown = false;
    m_AltDown = false;
}

// True means the message is swallowed and result is what WindowProc returns. That happens only for
// the first few mouse moves; a message that ends the screen saver is still handled as usual.
bool AppBase::ScreenSaverFilter(Message const& message, int32_t* result)
{
    constexpr int MovesToWake = 4;
    // Once closing, everything passes, so the posted WM_CLOSE gets through and is not posted a
    // second time.
    if (m_ScreenSaverClosing)
        return false;
    uint32_t id = message.m_Message;
    if (!m_ScreenSaverStarted && m_HWnd && message.m_Window == m_HWnd.get()) {
        m_ScreenSaverStarted = true;
        // Remembers where the pointer stood at the start, so a move message reporting that same
        // place is not counted.
        m_HWnd->GetCursorPosition(m_ScreenSaverMouseX, m_ScreenSaverMouseY);
    }
    if (id == WM_MOUSEMOVE) {
        int x = PositionParamX(message.m_LParam);
        int y = PositionParamY(message.m_LParam);
        if (x != m_ScreenSaverMouseX || y != m_ScreenSaverMouseY) {
            ++m_ScreenSaverMoveCount;
            m_ScreenSaverMouseX = x;
            m_ScreenSaverMouseY = y;
        }
        // Three real changes of position are swallowed and the fourth ends the screen saver, so a
        // small jolt of the mouse does not.
        if (m_ScreenSaverMoveCount < MovesToWake) {
            *result = 0;
            return true;
        }
    }
    bool wakes = id == WM_MOUSEMOVE || id == WM_KEYDOWN || id == WM_SYSKEYDOWN || id == WM_LBUTTONDOWN
        || id == WM_RBUTTONDOWN || id == WM_MBUTTONDOWN || id == WM_CLOSE
        || (id == WM_ACTIVATEAPP && message.m_WParam == 0);
    if (wakes && message.m_Window == m_HWnd.get()) {
        // The screen saver ends: the window is asked to close.
        m_ScreenSaverClosing = true;
        PostMessage(Message{ m_HWnd.get(), WM_CLOSE, 0, 0 });
    }
    return false;
}

}

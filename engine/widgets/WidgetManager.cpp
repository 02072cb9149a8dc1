/*
 * Drives a widget tree from its root: update and draw passes run down it, and mouse and keyboard
 * input is handed to single widgets. A pass starts from a ModalFlags record filled by
 * InitModalFlags, so widgets behind the base-modal widget can get other flags than those in front.
 * Mouse input goes through GetWidgetAt and MousePosition, which keep m_OverWidget current, while
 * m_LastDownWidget and m_DownButtons hold the capture from a press to the last release. Key input
 * goes to m_FocusWidget. DisableWidget, SetBaseModal and ClearOverWidget reset such a pointer
 * before they call the widget back, so a handler that re-enters the manager no longer finds it
 * there.
 */
#include "engine/widgets/WidgetManager.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/widgets/Widget.h"

#include <algorithm>

namespace Engine {

namespace {
    constexpr int KeyTab = 9;
    constexpr int KeyControl = 17;

    // Single and double clicks of a button share one bit, so a release clears what either kind of
    // press set: codes -1 and -2 both give 2, codes 1 and 2 both give 1.
    int32_t ButtonBit(int clickCode)
    {
        if (clickCode < 0)
            return 2;
        if (clickCode == 3)
            return 4;
        return 1;
    }
}

WidgetManager::WidgetManager(AppBase* app)
    : m_App(app)
{
    // The root is its own manager, so the ownership test in SetFocus accepts the manager itself as
    // well as its widgets.
    m_WidgetManager = this;
}

// Takes the widget out of hover, capture, focus and modality, with the matching leave, button-up
// and focus-lost calls. The below-modal modifiers stay stored, but without a base-modal widget a
// pass starts with m_IsOver set and does not use them.
void WidgetManager::DisableWidget(Widget* widget)
{
    if (m_OverWidget == widget) {
        m_OverWidget = nullptr;
        LeaveWidget(widget);
    }
    if (m_LastDownWidget == widget) {
        // Copied first, because the capture is already reset when DoMouseUps sends the releases.
        int32_t buttons = m_DownButtons;
        m_LastDownWidget = nullptr;
        m_DownButtons = 0;
        DoMouseUps(widget, buttons);
    }
    if (m_FocusWidget == widget) {
        m_FocusWidget = nullptr;
        widget->LostFocus();
    }
    if (m_BaseModalWidget == widget)
        m_BaseModalWidget = nullptr;
}

// The old widget hears LostFocus before the new one hears GotFocus. Null, or a widget that belongs
// to another manager, just leaves nothing focused.
void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == m_FocusWidget)
        return;
    if (m_FocusWidget)
        m_FocusWidget->LostFocus();
    if (widget && widget->m_WidgetManager == this) {
        m_FocusWidget = widget;
        // While the application is in the background the widget is only remembered; the manager's
        // GotFocus tells it when the application comes back.
        if (m_AppHasFocus)
            widget->GotFocus();
    } else {
        m_FocusWidget = nullptr;
    }
}

void WidgetManager::SetMouseRects(Rect const& placementRect, Rect const& sourceRect)
{
    m_PlacementRect = placementRect;
    m_SourceRect = sourceRect;
    // The offset counts on both sides: a placement 640 wide at x 80 makes the manager 80 + 640 +
    // 80 = 800 wide.
    m_Width = placementRect.m_Width + 2 * placementRect.m_X;
    m_Height = placementRect.m_Height + 2 * placementRect.m_Y;
}

// Scales the distance from the source's corner, then adds the placement's offset. With a source at
// x 100, 1280 wide, and a placement at x 80, 640 wide, window x 740 becomes 640 * 640 / 1280 + 80
// = 400. The product is formed in 64 bits so it cannot overflow an int, and each axis is skipped
// on its own when its source size is zero.
void WidgetManager::MapMouseToGame(int* x, int* y)
{
    Rect const& p = m_PlacementRect;
    Rect const& s = m_SourceRect;
    if (s.m_Width != 0)
        *x = static_cast<int>(static_cast<int64_t>(*x - s.m_X) * p.m_Width / s.m_Width + p.m_X);
    if (s.m_Height != 0)
        *y = static_cast<int>(static_cast<int64_t>(*y - s.m_Y) * p.m_Height / s.m_Height + p.m_Y);
}

bool WidgetManager::UpdateFrame()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    // Advanced before the pass, so input that arrives between two passes is stamped by RecordInput
    // with the number of the earlier one.
    ++m_UpdateCount;
    // The manager's own Update hook does not run in its pass.
    m_LastUpdateCount = static_cast<uint32_t>(m_UpdateCount);
    UpdateAll(&flags);
    return m_Dirty;
}

// Leaves m_UpdateCount alone, so fractional passes do not count as updates in the input stamp.
bool WidgetManager::UpdateFrameF(float fraction)
{
    ModalFlags flags;
    InitModalFlags(&flags);
    UpdateAllF(&flags, fraction);
    return m_Dirty;
}

// Dirty top-level widgets are drawn first, in list order, then the overlays they deferred, all
// before the frame ends and the surface is unlocked.
bool WidgetManager::DrawScreen()
{
    ModalFlags flags;
    InitModalFlags(&flags);
    bool anyDirty = std::any_of(m_Widgets.begin(), m_Widgets.end(), [](Widget* w) { return w->m_Dirty; });
    m_DeferredOverlays.clear();
    m_MinDeferredOverlayPriority = INT32_MAX;
    Graphics screen(m_ScreenImage);
    m_CurrentGraphics = &screen;
    // A display image's surface stays locked for the whole pass, so the widgets
    // draw into one locked surface instead of locking it for every draw.
    auto* displayScreen = dynamic_cast<DDImage*>(m_ScreenImage);
    bool locked = displayScreen && displayScreen->LockSurface();
    if (displayScreen)
        displayScreen->BeginFrame();
    bool drawn = false;
    if (anyDirty) {
        // A copy, so the shift to manager coordinates does not reach screen, from which the
        // overlay flush makes its own shifted copies. A widget at x 80 with a placement at x 80
        // lands on pixel 0.
        Graphics placed(screen);
        placed.Translate(-m_PlacementRect.m_X, -m_PlacementRect.m_Y);
        bool is3D = m_App && m_App->Is3DAccelerated();
        for (Widget* widget : m_Widgets) {
            // Tested before the skip below: a clean or hidden base-modal widget must still switch
            // the widgets after it to the over flags.
            if (widget == m_BaseModalWidget)
                flags.m_IsOver = true;
            // A hidden widget keeps its dirty mark, so it is drawn in the first pass after it is
            // shown.
            if (!widget->m_Dirty || !widget->m_Visible)
                continue;
            Graphics g(placed);
            g.SetFastStretch(!is3D);
            g.SetLinearFilter(is3D);
            g.Translate(widget->m_X, widget->m_Y);
            widget->DrawAll(&flags, &g);
            drawn = true;
            widget->m_Dirty = false;
        }
    }
    // INT32_MAX as the bound drains the whole queue, whatever the priorities.
    FlushDeferredOverlayWidgets(INT32_MAX);
    if (displayScreen)
        displayScreen->EndFrame();
    // Unlocks only what this pass locked itself; LockSurface may have returned false.
    if (locked)
        displayScreen->UnlockSurface();
    // It points to a local object, so it must be reset before the return; a later overlay flush
    // then finds no context and does nothing.
    m_CurrentGraphics = nullptr;
    return drawn;
}

bool WidgetManager::MouseMove(int x, int y)
{
    RecordInput();
    if (m_DownButtons != 0)
        return MouseDrag(x, y);
    m_MouseIn = true;
    MousePosition(x, y);
    return true;
}

// While a button is held, only the widget with the capture may be hovered. It gets the drag even
// when the pointer has left it, and it is left and entered again as the pointer crosses its
// border.
bool WidgetManager::MouseDrag(int x, int y)
{
    RecordInput();
    m_MouseIn = true;
    m_LastMouseX = x;
    m_LastMouseY = y;
    if (m_OverWidget && m_OverWidget != m_LastDownWidget)
        ClearOverWidget();
    if (Widget* down = m_LastDownWidget) {
        Point origin = down->GetAbsPos();
        down->MouseDrag(x - origin.m_X, y - origin.m_Y);
        Widget* under = GetWidgetAt(x, y, nullptr, nullptr);
        // Compared with m_LastDownWidget and not with down, because the drag handler may have
        // ended or moved the capture.
        if (under && under == m_LastDownWidget) {
            if (!m_OverWidget) {
                m_OverWidget = under;
                EnterWidget(under);
            }
        } else {
            ClearOverWidget();
        }
    }
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCode)
{
    RecordInput();
    int32_t bit = ButtonBit(clickCode);
    m_ActualDownButtons |= bit;
    // Brings the hover up to date first, so a widget is entered before it gets the press.
    MousePosition(x, y);
    // The popup goes before the hit test, so the same click can reach the widget that lay behind
    // it.
    if (m_PopupWidget && !m_PopupWidget->Contains(x, y))
        RemovePopupWidget();
    int widgetX = x;
    int widgetY = y;
    Widget* found = GetWidgetAt(x, y, &widgetX, &widgetY);
    // A second button pressed during a capture goes to the widget that already holds the first.
    Widget* target = m_LastDownWidget ? m_LastDownWidget : found;
    m_DownButtons |= bit;
    m_LastDownWidget = target;
    if (!target)
        return true;
    if (target->WantsFocus())
        SetFocus(target);
    target->m_IsDown = true;
    target->MouseDownClicks(widgetX, widgetY, clickCode);
    return true;
}

// The release goes to the capturing widget wherever the pointer is. With left and right held
// m_DownButtons is 3; releasing right leaves 1 and the capture stays until left comes up too.
bool WidgetManager::MouseUp(int x, int y, int clickCode)
{
    RecordInput();
    int32_t bit = ButtonBit(clickCode);
    m_ActualDownButtons &= ~bit;
    if (m_LastDownWidget && (m_DownButtons & bit)) {
        Widget* widget = m_LastDownWidget;
        m_DownButtons &= ~bit;
        if (m_DownButtons == 0)
            m_LastDownWidget = nullptr;
        widget->m_IsDown = false;
        widget->MouseUpClicks(x - widget->m_X, y - widget->m_Y, clickCode);
    } else {
        // Nobody holds this press, for instance because DisableWidget already sent the release, so
        // no widget is told.
        m_DownButtons &= ~bit;
    }
    // Other widgets got no hover during the capture; this enters the one now under the pointer.
    MousePosition(x, y);
    return true;
}

bool WidgetManager::MouseExit(int x, int y)
{
    RecordInput();
    // Keeps RehupMouse from entering a widget at the last known position while the pointer is
    // outside.
    m_MouseIn = false;
    ClearOverWidget();
    return true;
}

void WidgetManager::MouseWheel(int delta)
{
    RecordInput();
    if (m_FocusWidget)
        m_FocusWidget->MouseWheel(delta);
}

bool WidgetManager::KeyChar(char character)
{
    RecordInput();
    // Ctrl+Tab is kept from the focus widget, even when there is no m_DefaultTab to take it.
    if (character == KeyTab && m_KeyDown[KeyControl]) {
        if (m_DefaultTab)
            m_DefaultTab->KeyChar(character);
        return true;
    }
    if (m_FocusWidget)
        m_FocusWidget->KeyChar(character);
    return true;
}

bool WidgetManager::KeyDown(int keyCode)
{
    RecordInput();
    // Codes outside the table are not remembered as held, but still reach the focus widget.
    if (keyCode >= 0 && keyCode < 256)
        m_KeyDown[keyCode] = true;
    if (m_FocusWidget)
        m_FocusWidget->KeyDown(keyCode);
    return true;
}

bool WidgetManager::KeyUp(int keyCode)
{
    RecordInput();
    if (keyCode >= 0 && keyCode < 256)
        m_KeyDown[keyCode] = false;
    // The key is already marked as up here. If Ctrl is released before Tab, this test fails and
    // the focus widget does get Tab's release.
    if (keyCode == KeyTab && m_KeyDown[KeyControl])
        return true;
    if (m_FocusWidget)
        m_FocusWidget->KeyUp(keyCode);
    return true;
}

void WidgetManager::GotFocus()
{
    if (m_AppHasFocus)
        return;
    m_AppHasFocus = true;
    if (m_FocusWidget)
        m_FocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!m_AppHasFocus)
        return;
    m_ActualDownButtons = 0;
    // Held keys are released while the focus widget is still in place, so it sees their ups before
    // LostFocus. Codes go upwards, so Tab (9) is released while Ctrl (17) still counts as held,
    // and KeyUp withholds it.
    for (int keyCode = 0; keyCode < 256; ++keyCode) {
        if (m_KeyDown[keyCode])
            KeyUp(keyCode);
    }
    m_AppHasFocus = false;
    if (m_FocusWidget)
        m_FocusWidget->LostFocus();
}

// Ends the capture without a real release. m_ActualDownButtons is left alone and goes on showing
// the buttons as reported by MouseDown and MouseUp.
void WidgetManager::ReleaseMouseButtons()
{
    Widget* widget = m_LastDownWidget;
    int32_t buttons = m_DownButtons;
    m_DownButtons = 0;
    m_LastDownWidget = nullptr;
    if (widget && buttons != 0)
        DoMouseUps(widget, buttons);
}

// Sends one single-click release per set bit, in the order left, right, middle: buttons 5 gives
// click codes 1 and 3.
void WidgetManager::DoMouseUps(Widget* widget, int32_t buttons)
{
    static constexpr int32_t Bits[3] = { 1, 2, 4 };
    static constexpr int ClickCodes[3] = { 1, -1, 3 };
    for (int i = 0; i < 3; ++i) {
        if (buttons & Bits[i]) {
            widget->m_IsDown = false;
            widget->MouseUpClicks(m_LastMouseX - widget->m_X, m_LastMouseY - widget->m_Y, ClickCodes[i]);
        }
    }
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    AddBaseModal(widget, WidgetFlagsMod{ m_DefaultBelowModalFlagsAdd, m_DefaultBelowModalFlagsRemove });
}

void WidgetManager::AddBaseModal(Widget* widget, WidgetFlagsMod const& flagsMod)
{
    // Saved before SetBaseModal, which overwrites the modifiers and may take the focus away.
    m_SavedModalStates.push_back(
        SavedModalState{ widget, m_BaseModalWidget, m_FocusWidget, m_BelowModalFlagsAdd, m_BelowModalFlagsRemove });
    SetBaseModal(widget, flagsMod);
}

// Only the newest modal can be removed; other widgets are ignored. If B was opened over A,
// removing B makes A base-modal again with A's modifier and stops there, since B's record names A
// as its predecessor.
void WidgetManager::RemoveBaseModal(Widget* widget)
{
    if (m_SavedModalStates.empty() || m_SavedModalStates.back().m_ModalWidget != widget)
        return;
    while (!m_SavedModalStates.empty()) {
        SavedModalState state = m_SavedModalStates.back();
        // A record whose previous modal widget was removed meanwhile is unwound
        // together with the one before it.
        bool last = state.m_PrevBaseModalWidget != nullptr || m_SavedModalStates.size() == 1;
        SetBaseModal(state.m_PrevBaseModalWidget,
            WidgetFlagsMod{ state.m_PrevBelowModalFlagsAdd, state.m_PrevBelowModalFlagsRemove });
        // The earlier focus comes back only when no widget holds it now.
        if (!m_FocusWidget && state.m_PrevFocusWidget) {
            m_FocusWidget = state.m_PrevFocusWidget;
            m_FocusWidget->GotFocus();
        }
        m_SavedModalStates.pop_back();
        if (last)
            break;
    }
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* widgetX, int* widgetY)
{
    Widget* widget = GetAnyWidgetAt(x, y, widgetX, widgetY);
    // A disabled widget still covers what is behind it: the result is null, not the next widget
    // further back.
    return widget && widget->m_Disabled ? nullptr : widget;
}

Widget* WidgetManager::GetAnyWidgetAt(int x, int y, int* widgetX, int* widgetY)
{
    bool found = false;
    return FindWidgetAt(x, y, GetWidgetFlags(), &found, widgetX, widgetY);
}

void WidgetManager::MousePosition(int x, int y)
{
    int lastX = m_LastMouseX;
    int lastY = m_LastMouseY;
    m_LastMouseX = x;
    m_LastMouseY = y;
    int widgetX = 0;
    int widgetY = 0;
    Widget* widget = GetWidgetAt(x, y, &widgetX, &widgetY);
    // On the same widget a still pointer sends nothing, so RehupMouse may repeat the last position
    // freely. A newly entered widget gets its MouseMove even if the pointer has not moved.
    if (widget == m_OverWidget) {
        if ((lastX == x && lastY == y) || !widget)
            return;
    } else {
        ClearOverWidget();
        m_OverWidget = widget;
        if (!widget)
            return;
        EnterWidget(widget);
    }
    widget->MouseMove(widgetX, widgetY);
}

// During a capture the hover can only be taken away here, not given; MouseDrag gives it back.
void WidgetManager::RehupMouse()
{
    if (!m_LastDownWidget) {
        if (m_MouseIn)
            MousePosition(m_LastMouseX, m_LastMouseY);
    } else if (m_OverWidget) {
        if (GetWidgetAt(m_LastMouseX, m_LastMouseY, nullptr, nullptr) != m_LastDownWidget)
            ClearOverWidget();
    }
}

void WidgetManager::DeferOverlay(Widget* widget, int priority)
{
    m_DeferredOverlays.push_back(DeferredOverlay{ widget, priority });
    m_MinDeferredOverlayPriority = std::min(m_MinDeferredOverlayPriority, priority);
}

// Each round draws the entries of the lowest pending priority and finds the next lowest. With
// priorities 5, 1, 5 the first round draws the 1 and the second both fives in queue order; a
// maxPriority of 5 stops after the first round and leaves the fives queued.
void WidgetManager::FlushDeferredOverlayWidgets(int maxPriority)
{
    if (!m_CurrentGraphics)
        return;
    for (;;) {
        int32_t next = INT32_MAX;
        // By index: an overlay may defer another one while it draws.
        for (size_t i = 0; i < m_DeferredOverlays.size(); ++i) {
            // Copied, because a DeferOverlay call from DrawOverlay may make the vector move its
            // elements.
            DeferredOverlay entry = m_DeferredOverlays[i];
            if (!entry.m_Widget)
                continue;
            if (entry.m_Priority != m_MinDeferredOverlayPriority) {
                next = std::min(next, entry.m_Priority);
                continue;
            }
            // Emptied rather than erased: the indices stay valid, and the entry cannot be drawn a
            // second time.
            m_DeferredOverlays[i].m_Widget = nullptr;
            Graphics g(*m_CurrentGraphics);
            g.Translate(-m_PlacementRect.m_X, -m_PlacementRect.m_Y);
            g.Translate(entry.m_Widget->m_X, entry.m_Widget->m_Y);
            g.SetFastStretch(!g.m_Is3D);
            g.SetLinearFilter(g.m_Is3D);
            entry.m_Widget->DrawOverlay(&g, entry.m_Priority);
        }
        m_MinDeferredOverlayPriority = next;
        if (next == INT32_MAX) {
            m_DeferredOverlays.clear();
            return;
        }
        if (next >= maxPriority)
            return;
    }
}

void WidgetManager::RemovePopupWidget()
{
    Widget* popup = m_PopupWidget;
    // Reset before the removal, so a nested call finds no popup.
    m_PopupWidget = nullptr;
    if (popup)
        RemoveWidget(popup);
}

int32_t WidgetManager::GetWidgetFlags() const
{
    if (m_AppHasFocus)
        return m_WidgetFlags;
    return ApplyFlagsMod(m_WidgetFlags, m_LostFocusFlagsAdd, m_LostFocusFlagsRemove);
}

// Without a base-modal widget everything counts as over from the start. With the default word 61
// and the default removal mask 48, widgets behind a modal get 13: update, draw and clip, but no
// mouse or focus.
void WidgetManager::InitModalFlags(ModalFlags* flags) const
{
    flags->m_IsOver = m_BaseModalWidget == nullptr;
    flags->m_OverFlags = GetWidgetFlags();
    flags->m_UnderFlags = ApplyFlagsMod(flags->m_OverFlags, m_BelowModalFlagsAdd, m_BelowModalFlagsRemove);
}

// Installs the modal state and withdraws from widgets below it what the new modifier forbids:
// hover and capture with the mouse bit, keyboard focus with the focus bit. A null widget only
// stores the modifier, so nobody loses anything.
void WidgetManager::SetBaseModal(Widget* widget, WidgetFlagsMod const& flagsMod)
{
    m_BaseModalWidget = widget;
    m_BelowModalFlagsAdd = flagsMod.m_AddFlags;
    m_BelowModalFlagsRemove = flagsMod.m_RemoveFlags;
    if (!widget)
        return;
    if (flagsMod.m_RemoveFlags & WIDGETFLAGS_ALLOW_MOUSE) {
        if (m_OverWidget && IsBelow(m_OverWidget, widget))
            ClearOverWidget();
        if (m_LastDownWidget && IsBelow(m_LastDownWidget, widget)) {
            Widget* down = m_LastDownWidget;
            int32_t buttons = m_DownButtons;
            m_LastDownWidget = nullptr;
            m_DownButtons = 0;
            DoMouseUps(down, buttons);
        }
    }
    if ((flagsMod.m_RemoveFlags & WIDGETFLAGS_ALLOW_FOCUS) && m_FocusWidget && IsBelow(m_FocusWidget, widget)) {
        Widget* focus = m_FocusWidget;
        m_FocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::EnterWidget(Widget* widget)
{
    widget->m_IsOver = true;
    widget->MouseEnter();
    if (widget->m_HandCursor)
        widget->ShowHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->m_IsOver = false;
    widget->MouseLeave();
    if (widget->m_HandCursor)
        widget->ShowHandCursor(false);
}

void WidgetManager::ClearOverWidget()
{
    if (Widget* widget = m_OverWidget) {
        m_OverWidget = nullptr;
        LeaveWidget(widget);
    }
}

}

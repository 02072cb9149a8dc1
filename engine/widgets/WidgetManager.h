#pragma once

#include "engine/support/TRect.h"
#include "engine/widgets/WidgetContainer.h"
#include "engine/widgets/WidgetFlags.h"

#include <cstdint>
#include <list>
#include <vector>

namespace Engine {

class AppBase;
class Graphics;
class MemoryImage;
class Widget;

// What AddBaseModal saved, so RemoveBaseModal can put it back.
struct SavedModalState {
    Widget* m_ModalWidget = nullptr;
    Widget* m_PrevBaseModalWidget = nullptr;
    Widget* m_PrevFocusWidget = nullptr;
    int32_t m_PrevBelowModalFlagsAdd = 0;
    int32_t m_PrevBelowModalFlagsRemove = 0;
};

// The root of the widget tree and the one way in for the application: the
// update, fractional and draw passes, mouse and keyboard input (in game
// coordinates), the application's focus, and modality. It keeps the input state
// of the whole program: the keyboard focus, the widget under the mouse, the
// widget holding the pressed buttons, the held keys and the stack of modal states.
//
// Click codes of MouseDown and MouseUp: 1 left, 2 left double, -1 right,
// -2 right double, 3 middle. Button bits: 1 left, 2 right, 4 middle.
class WidgetManager : public WidgetContainer {
public:
    explicit WidgetManager(AppBase* app);
    ~WidgetManager() override = default;

    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;

    // The manager's size is the placement's size plus twice its offset; mouse
    // positions map from the source rectangle onto the placement.
    void SetMouseRects(Rect const& placementRect, Rect const& sourceRect);
    // A window position into game coordinates. A source rectangle without area
    // (no display yet) leaves the position as it is.
    void MapMouseToGame(int* x, int* y);

    // One update pass; the manager's dirty flag (it stays set once anything was marked).
    bool UpdateFrame();
    bool UpdateFrameF(float fraction);
    // Redraws every dirty top-level widget with all its visible descendants onto
    // m_ScreenImage; true when one was drawn.
    bool DrawScreen();

    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseDown(int x, int y, int clickCode);
    bool MouseUp(int x, int y, int clickCode);
    bool MouseExit(int x, int y);
    void MouseWheel(int delta);
    bool KeyChar(char character);
    bool KeyDown(int keyCode);
    bool KeyUp(int keyCode);

    // The application window gained or lost the input focus.
    void GotFocus();
    void LostFocus();
    // The widget holding pressed buttons gets their ups now.
    void ReleaseMouseButtons();
    void DoMouseUps(Widget* widget, int32_t buttons);
    // The left button went down on the widget now holding the buttons.
    bool IsLeftButtonDown() const { return (m_DownButtons & 1) != 0; }

    // Widgets behind the base-modal widget get the below-modal modifier: by
    // default neither mouse nor focus.
    void AddBaseModal(Widget* widget);
    void AddBaseModal(Widget* widget, WidgetFlagsMod const& flagsMod);
    void RemoveBaseModal(Widget* widget);

    Widget* GetWidgetAt(int x, int y, int* widgetX, int* widgetY);
    // The same without skipping disabled widgets.
    Widget* GetAnyWidgetAt(int x, int y, int* widgetX, int* widgetY);

    // The widget under the mouse follows (x, y): leave, enter, move.
    void MousePosition(int x, int y);
    // Re-evaluates the hover after the tree changed under a still mouse.
    void RehupMouse();
    // Asks for the widget's DrawOverlay at the end of the draw pass, before any
    // widget of a higher priority.
    void DeferOverlay(Widget* widget, int priority);
    void FlushDeferredOverlayWidgets(int maxPriority);
    // Closes the popup: removed from the tree, not deleted.
    void RemovePopupWidget();

    int32_t GetWidgetFlags() const;
    void InitModalFlags(ModalFlags* flags) const;

    Widget* m_DefaultTab = nullptr;
    Graphics* m_CurrentGraphics = nullptr;
    AppBase* m_App = nullptr;
    // What the widgets draw into: the display's screen image, whose surface is
    // locked for the draw pass (tests may give a memory image).
    MemoryImage* m_ScreenImage = nullptr;
    Widget* m_PopupWidget = nullptr;
    struct DeferredOverlay {
        Widget* m_Widget = nullptr;
        int32_t m_Priority = 0;
    };
    std::vector<DeferredOverlay> m_DeferredOverlays;
    int32_t m_MinDeferredOverlayPriority = INT32_MAX;
    bool m_AppHasFocus = true;
    Widget* m_FocusWidget = nullptr;
    Widget* m_LastDownWidget = nullptr;
    Widget* m_OverWidget = nullptr;
    Widget* m_BaseModalWidget = nullptr;
    int32_t m_LostFocusFlagsAdd = 0;
    int32_t m_LostFocusFlagsRemove = 0;
    int32_t m_BelowModalFlagsAdd = 0;
    int32_t m_BelowModalFlagsRemove = 0;
    int32_t m_DefaultBelowModalFlagsAdd = 0;
    int32_t m_DefaultBelowModalFlagsRemove = WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS;
    std::list<SavedModalState> m_SavedModalStates;
    Rect m_PlacementRect;
    Rect m_SourceRect;
    bool m_MouseIn = false;
    int32_t m_LastMouseX = 0;
    int32_t m_LastMouseY = 0;
    int32_t m_DownButtons = 0;
    int32_t m_ActualDownButtons = 0;
    uint32_t m_LastInputUpdateCount = 0;
    // Indexed by virtual key code; 16 Shift, 17 Ctrl, 18 Alt.
    bool m_KeyDown[256] = {};
    int32_t m_WidgetFlags
        = WIDGETFLAGS_UPDATE | WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP | WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS;

private:
    void SetBaseModal(Widget* widget, WidgetFlagsMod const& flagsMod);
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    // The over widget, when any, leaves and is forgotten.
    void ClearOverWidget();
    void RecordInput() { m_LastInputUpdateCount = static_cast<uint32_t>(m_UpdateCount); }
};

}

#pragma once

#include "engine/controls/ButtonWidget.h"
#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/Widget.h"

namespace Engine {

class Graphics;

// What a scroll bar tells its owner: every change of its value.
class ScrollListener {
public:
    virtual ~ScrollListener() = default;

    virtual void ScrollPositionChanged(int id, double value) { }
};

// A scroll bar's arrow button: a flat grey button with a small black triangle,
// pointing up (id 0) or down (other ids), left or right when horizontal.
class ScrollbuttonWidget : public ButtonWidget {
public:
    // Arrow type 0: the arrow follows the id; 1 up, 3 left; 3 and 4 point
    // along a horizontal bar.
    ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType);

    void Draw(Graphics* g) override;

    bool m_Horizontal = false;
    int32_t m_ArrowType = 0;
};

// A raised box over the rectangle: the look of the thumb and of the buttons.
void DrawRaisedBox(Graphics* g, int x, int y, int width, int height);

// The engine's scroll bar: a track with an arrow button at each end (ids 0 and
// 1, its children) and a thumb whose length shows the page of the range. The
// value runs from 0 to maximum - page. Holding the mouse on the track pages,
// first at the press, again 25 updates later and then every 5 updates until
// the thumb has passed the mouse; holding an arrow steps by 1 likewise; the
// thumb can be dragged.
class ScrollbarWidget : public Widget, public ButtonListener {
public:
    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    using ButtonListener::ButtonPress;
    void ButtonPress(int id) override;
    void ButtonDownTick(int id) override;

    // Shown only while the range is larger than the page.
    virtual void SetHideWhenUnneeded(bool hide);
    virtual void SetMaxValue(double maxValue);
    virtual void SetPageSize(double pageSize);
    // Always tells the listener, even when the value stays.
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    // Sizes the bar and makes the buttons squares of its thickness at its ends.
    virtual void ResizeBar(int x, int y, int width, int height);
    virtual bool IsAtEnd();
    virtual void ScrollToEnd();
    virtual void DrawThumb(Graphics* g, int x, int y, int width, int height);
    virtual int GetTrackSize();
    virtual int GetThumbSize();
    virtual int GetThumbPosition();
    // Keeps the value in its range and enables (or shows) the bar as the range
    // asks; a changed value is reported.
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    // -1 before the thumb, 1 at or after its end, 0 on it.
    virtual int CompareWithThumb(int x, int y);

    // Replaced by subclasses that skin the bar (null when they bring arrows of
    // their own); the bar deletes its children.
    ScrollbuttonWidget* m_UpButton = nullptr;
    ScrollbuttonWidget* m_DownButton = nullptr;
    bool m_HideWhenUnneeded = false;
    int32_t m_Id = 0;
    double m_Value = 0;
    double m_MaxValue = 0;
    double m_PageSize = 0;
    bool m_Horizontal = false;
    bool m_DraggingThumb = false;
    int32_t m_DragThumbPosition = 0;
    int32_t m_DragMouseX = 0;
    int32_t m_DragMouseY = 0;
    // 0 none, 1 toward the start, 2 toward the end.
    int32_t m_PagingDirection = 0;
    int32_t m_PageRepeat = 0;
    int32_t m_StepRepeat = 0;
    int32_t m_LastMouseX = 0;
    int32_t m_LastMouseY = 0;
    ScrollListener* m_Listener = nullptr;

private:
    // ClampValue without the report; whether the value changed.
    bool ClampRange();
    void ShowParts(bool visible);
    void EnableParts(bool enabled);
};

}

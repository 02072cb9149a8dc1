/*
 * Turns clicks, drags, held buttons and range changes into one clamped value and reports it to the
 * listener. SetValue is the path for user input and reports even an unchanged value; SetMaxValue
 * and SetPageSize go through ClampValue, which reports only when the clamp moved the value.
 * ClampRange underlies both and also enables, disables, shows or hides the parts. Thumb size and
 * position are computed on demand from value, range and widget size, so drawing and hit testing
 * agree. Update and ButtonDownTick supply the repeats while the mouse is held.
 */
#include "engine/controls/ScrollbarWidget.h"

#include "engine/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
    Color const Face(212, 212, 212);
    Color const Shade(132, 132, 132);
    Color const Track(232, 232, 232);
    Color const PagingTrack(48, 48, 48);
    constexpr int MinThumbSize = 8;
    constexpr int FirstRepeat = 25;
}

void DrawRaisedBox(Graphics* g, int x, int y, int width, int height)
{
    g->SetColor(Color::White);
    g->FillRect(x + 1, y + 1, width - 2, 1);
    g->FillRect(x + 1, y + 1, 1, height - 2);
    g->SetColor(Color::Black);
    g->FillRect(x, y + height - 1, width, 1);
    g->FillRect(x + width - 1, y, 1, height);
    // Drawn last, so the shade takes the corners where it meets the white lines.
    g->SetColor(Shade);
    g->FillRect(x + 1, y + height - 2, width - 2, 1);
    g->FillRect(x + width - 2, y + 1, 1, height - 2);
}

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType)
    : ButtonWidget(id, listener)
    , m_ArrowType(arrowType)
{
}

void ScrollbuttonWidget::Draw(Graphics* g)
{
    g->SetColor(Face);
    g->FillRect(0, 0, m_Width, m_Height);
    bool pressed = m_IsDown && m_IsOver && !m_Disabled;
    int shift = 0;
    if (!pressed) {
        DrawRaisedBox(g, 0, 0, m_Width, m_Height);
    } else {
        g->SetColor(Shade);
        g->DrawRect(0, 0, m_Width - 1, m_Height - 1);
        shift = 1;
    }
    g->SetColor(m_Disabled ? Shade : Color::Black);
    bool horizontal = m_Horizontal || m_ArrowType == 3 || m_ArrowType == 4;
    // Four lines of 1, 3, 5 and 7 pixels make the triangle. In a button 16 pixels high the
    // unpressed up arrow runs from row 6 down to 9; the down arrow starts with its tip at 9 and
    // goes up to 6.
    for (int i = 0; i < 4; ++i) {
        int length = 2 * i + 1;
        if (!horizontal) {
            bool up = m_Id == 0 || m_ArrowType == 1;
            int y = up ? (m_Height - 4) / 2 + i + shift : (m_Height - 4) / 2 - i + 3 + shift;
            g->FillRect(m_Width / 2 - i - 1 + shift, y, length, 1);
        } else {
            bool left = m_Id == 0 || m_ArrowType == 3;
            int x = left ? (m_Width - 4) / 2 + i + shift : (m_Width - 4) / 2 - i + 3 + shift;
            g->FillRect(x, m_Height / 2 - i - 1 + shift, 1, length);
        }
    }
}

ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : m_Id(id)
    , m_Listener(listener)
{
    // Disabled until ClampRange finds a maximum above the page size.
    m_Disabled = true;
    m_UpButton = new ScrollbuttonWidget(0, this, 0);
    m_DownButton = new ScrollbuttonWidget(1, this, 0);
    for (ScrollbuttonWidget* button : { m_UpButton, m_DownButton }) {
        button->m_Disabled = true;
        AddWidget(button);
    }
}

ScrollbarWidget::~ScrollbarWidget()
{
    RemoveAllWidgets(true);
}

void ScrollbarWidget::ShowParts(bool visible)
{
    SetVisible(visible);
    for (ScrollbuttonWidget* button : { m_UpButton, m_DownButton }) {
        if (button)
            button->SetVisible(visible);
    }
}

void ScrollbarWidget::EnableParts(bool enabled)
{
    SetDisabled(!enabled);
    for (ScrollbuttonWidget* button : { m_UpButton, m_DownButton }) {
        if (button)
            button->SetDisabled(!enabled);
    }
}

void ScrollbarWidget::SetHideWhenUnneeded(bool hide)
{
    // Hides at once; ClampRange shows the bar again when the range outgrows the page.
    m_HideWhenUnneeded = hide;
    if (hide)
        ShowParts(false);
}

void ScrollbarWidget::SetMaxValue(double maxValue)
{
    m_MaxValue = maxValue;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double pageSize)
{
    m_PageSize = pageSize;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetValue(double value)
{
    // Reported once, clamped or not.
    m_Value = value;
    // ClampRange and not ClampValue, which would report a clamped value a second time.
    ClampRange();
    if (m_Listener)
        m_Listener->ScrollPositionChanged(m_Id, m_Value);
    MarkDirty();
}

void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    m_Horizontal = horizontal;
    m_UpButton->m_Horizontal = horizontal;
    m_DownButton->m_Horizontal = horizontal;
}

void ScrollbarWidget::ResizeBar(int x, int y, int width, int height)
{
    Resize(x, y, width, height);
    if (m_Horizontal) {
        m_UpButton->Resize(0, 0, height, height);
        m_DownButton->Resize(width - height, 0, height, height);
    } else {
        m_UpButton->Resize(0, 0, width, width);
        m_DownButton->Resize(0, height - width, width, width);
    }
}

bool ScrollbarWidget::IsAtEnd()
{
    // Less than one unit short counts as the end: with maximum 100 and page 10, value 89.5 does
    // and 89 does not.
    return m_MaxValue - m_PageSize - m_Value < 1.0;
}

void ScrollbarWidget::ScrollToEnd()
{
    // Negative when everything fits in a page; the clamp then makes it 0.
    m_Value = m_MaxValue - m_PageSize;
    ClampValue();
    SetValue(m_Value);
}

int ScrollbarWidget::GetTrackSize()
{
    // ResizeBar makes the buttons square, so the width of one is its length along either
    // direction.
    return (m_Horizontal ? m_Width : m_Height) - 2 * m_UpButton->m_Width;
}

int ScrollbarWidget::GetThumbSize()
{
    if (m_MaxValue < m_PageSize)
        return 0;
    // A maximum of 0 (an empty range) fills the track, as a full page does.
    double share = m_MaxValue > 0 ? m_PageSize / m_MaxValue : 1.0;
    // An upright bar 16 wide and 200 high has a track of 168: page 10 of 100 gives 17 pixels,
    // while page 10 of 1000 would give 2 and is raised to 8.
    return std::max(MinThumbSize, static_cast<int>(GetTrackSize() * share + 0.5));
}

int ScrollbarWidget::GetThumbPosition()
{
    int start = m_UpButton->m_Width;
    if (m_MaxValue <= m_PageSize)
        return start;
    int room = GetTrackSize() - GetThumbSize();
    // With that track of 168, maximum 100 and page 10, the thumb has 151 pixels of room. Value 45
    // of a possible 90 gives 76 after rounding, plus 16 for the button: 92.
    return start + static_cast<int>(room * m_Value / (m_MaxValue - m_PageSize) + 0.5);
}

void ScrollbarWidget::SetThumbPosition(int position)
{
    int room = GetTrackSize() - GetThumbSize();
    // A thumb as long as the track has nowhere to go.
    if (room <= 0)
        return;
    // The inverse of GetThumbPosition up to rounding, so pixel 92 in its example returns about
    // 45.3 rather than 45. SetValue clamps drags beyond either end.
    SetValue((position - m_UpButton->m_Width) * (m_MaxValue - m_PageSize) / room);
}

void ScrollbarWidget::ClampValue()
{
    if (ClampRange() && m_Listener)
        m_Listener->ScrollPositionChanged(m_Id, m_Value);
}

bool ScrollbarWidget::ClampRange()
{
    double old = m_Value;
    // The lower bound is applied last, so a maximum below the page size, where the upper bound is
    // negative, gives 0.
    m_Value = std::max(0.0, std::min(m_Value, m_MaxValue - m_PageSize));
    bool needed = m_MaxValue > m_PageSize;
    EnableParts(needed);
    if (m_HideWhenUnneeded)
        ShowParts(needed);
    return m_Value != old;
}

int ScrollbarWidget::CompareWithThumb(int x, int y)
{
    int p = m_Horizontal ? x : y;
    int start = GetThumbPosition();
    if (p < start)
        return -1;
    if (p >= start + GetThumbSize())
        return 1;
    return 0;
}

void ScrollbarWidget::MouseDown(int x, int y, int button, int clickCount)
{
    if (m_Disabled)
        return;
    int side = CompareWithThumb(x, y);
    if (side == -1) {
        SetValue(m_Value - m_PageSize);
        m_PagingDirection = 1;
        m_PageRepeat = 0;
    } else if (side == 1) {
        SetValue(m_Value + m_PageSize);
        m_PagingDirection = 2;
        m_PageRepeat = 0;
    } else {
        m_DraggingThumb = true;
        // The starting points are kept and each drag is measured from them, so rounding does not
        // add up over many moves.
        m_DragThumbPosition = GetThumbPosition();
        m_DragMouseX = x;
        m_DragMouseY = y;
    }
    m_LastMouseX = x;
    m_LastMouseY = y;
}

void ScrollbarWidget::MouseDrag(int x, int y)
{
    if (m_Disabled)
        return;
    if (m_DraggingThumb)
        SetThumbPosition(m_DragThumbPosition + (m_Horizontal ? x - m_DragMouseX : y - m_DragMouseY));
    m_LastMouseX = x;
    m_LastMouseY = y;
}

void ScrollbarWidget::MouseUp(int x, int y, int button, int clickCount)
{
    if (m_Disabled)
        return;
    m_PagingDirection = 0;
    m_DraggingThumb = false;
    MarkDirty();
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (m_PagingDirection == 0)
        return;
    // Paging stops once the thumb reaches the last known mouse position; otherwise it would run on
    // past the pointer.
    int side = CompareWithThumb(m_LastMouseX, m_LastMouseY);
    bool stillAhead = m_PagingDirection == 1 ? side == -1 : side == 1;
    if (!stillAhead) {
        m_PagingDirection = 0;
        MarkDirty();
        return;
    }
    // The first repeat comes on the 25th update; resetting to 20 makes the next ones follow every
    // 5.
    if (++m_PageRepeat >= FirstRepeat) {
        SetValue(m_PagingDirection == 1 ? m_Value - m_PageSize : m_Value + m_PageSize);
        m_PageRepeat = FirstRepeat - 5;
    }
}

void ScrollbarWidget::ButtonPress(int id)
{
    m_StepRepeat = 0;
    SetValue(m_Value + (id == 0 ? -1 : 1));
}

void ScrollbarWidget::ButtonDownTick(int id)
{
    if (++m_StepRepeat >= FirstRepeat) {
        SetValue(m_Value + (id == 0 ? -1 : 1));
        // Reset to one short of the limit, so after the first wait each tick steps.
        m_StepRepeat = FirstRepeat - 1;
    }
}

void ScrollbarWidget::Draw(Graphics* g)
{
    int thumb = GetThumbSize();
    int start = GetThumbPosition();
    int end = start + thumb;
    int length = m_Horizontal ? m_Width : m_Height;
    int breadth = m_Horizontal ? m_Height : m_Width;
    auto fill = [&](int from, int to, bool paging) {
        g->SetColor(paging ? PagingTrack : Track);
        if (m_Horizontal)
            g->FillRect(from, 0, to - from, breadth);
        else
            g->FillRect(0, from, breadth, to - from);
    };
    // A thumb size of 0 makes start and end equal, so the two fills cover the whole length.
    fill(0, start, m_PagingDirection == 1);
    fill(end, length, m_PagingDirection == 2);
    if (thumb > 0) {
        if (m_Horizontal)
            DrawThumb(g, start, 0, thumb, breadth);
        else
            DrawThumb(g, 0, start, breadth, thumb);
    }
}

void ScrollbarWidget::DrawThumb(Graphics* g, int x, int y, int width, int height)
{
    // DrawRaisedBox paints only edges, so the face goes down first.
    g->SetColor(Face);
    g->FillRect(x, y, width, height);
    DrawRaisedBox(g, x, y, width, height);
}

}

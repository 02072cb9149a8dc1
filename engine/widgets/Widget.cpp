/*
 * Holds a widget's default behaviour: state setters, colour table, tab focus and mostly empty
 * input hooks. The setters for visibility, disabled state and geometry return at once when nothing
 * changes; otherwise they store the value, request a redraw through WidgetContainer and call the
 * manager where it is concerned. Uses of m_WidgetManager are guarded, so these methods also work
 * on a widget outside a tree. Clicks that arrive as one code are split here and passed on to the
 * four-argument hooks.
 */
#include "engine/widgets/Widget.h"

#include "engine/app/AppBase.h"
#include "engine/widgets/WidgetManager.h"

namespace Engine {

namespace {
    constexpr int KeyTab = 9;
    constexpr int KeyShift = 16;

    // A click code as the four-argument mouse forms' button and click count.
    void ClickCodeToButton(int clickCode, int& button, int& clickCount)
    {
        // Tested first, or the middle button would come out as a triple left click. Code -2 gives
        // button 1 with count 2, code 2 gives button 0 with count 2.
        if (clickCode == 3) {
            button = 2;
            clickCount = 1;
        } else if (clickCode < 0) {
            button = 1;
            clickCount = -clickCode;
        } else {
            button = 0;
            clickCount = clickCode;
        }
    }
}

void Widget::Update()
{
    WidgetContainer::Update();
}

void Widget::OrderInManagerChanged()
{
}

void Widget::SetVisible(bool visible)
{
    if (m_Visible == visible)
        return;
    m_Visible = visible;
    // Showing needs the widget and what lies in front of it drawn again; hiding also uncovers what
    // was behind.
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    if (m_WidgetManager)
        m_WidgetManager->RehupMouse();
}

void Widget::SetColorsRGBA(int const (*table)[4], int count)
{
    m_Colors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(table[i][0], table[i][1], table[i][2], table[i][3]));
    // SetColor has marked the widget for each row; this call matters for a count of 0, which
    // leaves the table empty.
    MarkDirty();
}

void Widget::SetColorsRGB(int const (*table)[3], int count)
{
    m_Colors.clear();
    for (int i = 0; i < count; ++i)
        SetColor(i, Color(table[i][0], table[i][1], table[i][2], 255));
    MarkDirty();
}

void Widget::SetColor(int index, Color const& color)
{
    if (index < 0)
        return;
    // Index 5 in an empty table makes six entries, 0 to 4 default-constructed. Growing may move
    // the table, so a reference from GetColor(int) must not be kept across this.
    if (static_cast<size_t>(index) >= m_Colors.size())
        m_Colors.resize(static_cast<size_t>(index) + 1);
    m_Colors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

Color Widget::GetColor(int index, Color const& defaultColor)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Colors.size())
        return defaultColor;
    return m_Colors[static_cast<size_t>(index)];
}

Color const& Widget::GetColor(int index)
{
    // Static because the method returns a reference, which must outlive the call.
    static Color const defaultColor(0, 0, 0, 255);
    if (index < 0 || static_cast<size_t>(index) >= m_Colors.size())
        return defaultColor;
    return m_Colors[static_cast<size_t>(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (m_Disabled == disabled)
        return;
    m_Disabled = disabled;
    if (disabled && m_WidgetManager)
        m_WidgetManager->DisableWidget(this);
    MarkDirty();
    if (!disabled && m_WidgetManager && Contains(m_WidgetManager->m_LastMouseX, m_WidgetManager->m_LastMouseY))
        m_WidgetManager->MousePosition(m_WidgetManager->m_LastMouseX, m_WidgetManager->m_LastMouseY);
}

void Widget::ShowHandCursor(bool show)
{
    if (m_WidgetManager && m_WidgetManager->m_App)
        m_WidgetManager->m_App->SetCursor(show ? 1 : 0);
}

void Widget::ResizeRect(Rect const& rect)
{
    Resize(rect.m_X, rect.m_Y, rect.m_Width, rect.m_Height);
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (m_X == x && m_Y == y && m_Width == width && m_Height == height)
        return;
    // Must run before the fields change: the overlap is worked out from the current rectangle, so
    // this marks what the old place uncovers.
    MarkDirtyFull();
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    MarkDirty();
    if (m_WidgetManager)
        m_WidgetManager->RehupMouse();
}

void Widget::Move(int x, int y)
{
    Resize(x, y, m_Width, m_Height);
}

bool Widget::WantsFocus()
{
    return m_WantsFocus;
}

void Widget::DrawOverlay(Graphics* g, int priority)
{
    // Drops the priority, so an override of the short form serves both calls.
    DrawOverlay(g);
}

void Widget::DrawOverlay(Graphics* g)
{
}

void Widget::GotFocus()
{
    m_HasFocus = true;
}

void Widget::LostFocus()
{
    m_HasFocus = false;
}

void Widget::KeyChar(char character)
{
}

void Widget::KeyDown(int keyCode)
{
    if (keyCode != KeyTab || !m_WidgetManager)
        return;
    // A null neighbour leaves the focus where it is.
    Widget* next = m_WidgetManager->m_KeyDown[KeyShift] ? m_TabPrev : m_TabNext;
    if (next)
        m_WidgetManager->SetFocus(next);
}

void Widget::KeyUp(int keyCode)
{
}

void Widget::MouseEnter()
{
}

void Widget::MouseLeave()
{
}

void Widget::MouseMove(int x, int y)
{
}

void Widget::MouseDown(int x, int y, int button, int clickCount)
{
}

void Widget::MouseDownClicks(int x, int y, int clickCode)
{
    int button = 0;
    int clickCount = 0;
    ClickCodeToButton(clickCode, button, clickCount);
    MouseDown(x, y, button, clickCount);
}

void Widget::MouseUp(int x, int y, int button, int clickCount)
{
}

void Widget::MouseUpClicks(int x, int y, int clickCode)
{
    MouseUpAt(x, y);
    int button = 0;
    int clickCount = 0;
    ClickCodeToButton(clickCode, button, clickCount);
    MouseUp(x, y, button, clickCount);
}

void Widget::MouseUpAt(int x, int y)
{
}

void Widget::MouseDrag(int x, int y)
{
}

void Widget::MouseWheel(int delta)
{
}

bool Widget::IsPointVisible(int x, int y)
{
    return true;
}

bool Widget::Contains(int x, int y)
{
    return GetRect().Contains(x, y);
}

Rect Widget::GetInsetRect()
{
    // A width of 100 with insets 10 left and 20 right gives 70, starting at m_X + 10. Nothing is
    // clamped, so larger insets give a negative size.
    return Rect(m_X + m_Insets.m_Left, m_Y + m_Insets.m_Top, m_Width - m_Insets.m_Left - m_Insets.m_Right,
        m_Height - m_Insets.m_Top - m_Insets.m_Bottom);
}

}

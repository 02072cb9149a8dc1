/*
 * Keeps a value, a range and a page size in step with what is drawn: an image base, a stretched
 * thumb and two image arrows. A change of range or page stores the number, clamps the value,
 * resizes the thumb and marks the bar dirty. Track length, thumb length and thumb position are
 * computed afresh from these numbers at each request, so hit testing, dragging and drawing share
 * one geometry. Clamping also decides whether the bar can scroll at all, and it tells the listener
 * when it had to move the value.
 */
#include "game/screens/player/VerticalScrollbar.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "game/core/windows/MyDialogButton.h"

namespace kelvo {

namespace {

    Engine::Color const kPagingShade(0, 0, 0, 100);

    // An arrow button dressed in its four looks and sized to the normal one.
    CMyDialogButton* MakeArrow(int id, Engine::ButtonListener* listener, std::string const& imageId)
    {
        auto* arrow = new CMyDialogButton(id, listener);
        arrow->m_ButtonImage = FindImageResource(imageId);
        arrow->m_OverImage = FindImageResource(imageId + "_OVER");
        arrow->m_DownImage = FindImageResource(imageId + "_PRESS");
        // There is no separate disabled image, so a disabled arrow looks like an idle one.
        arrow->m_DisabledImage = arrow->m_ButtonImage;
        // Without an image the arrow gets size 0 by 0, and the track then loses no height to it.
        int const width = arrow->m_ButtonImage ? arrow->m_ButtonImage->GetWidth() : 0;
        int const height = arrow->m_ButtonImage ? arrow->m_ButtonImage->GetHeight() : 0;
        arrow->Resize(0, 0, width, height);
        arrow->m_HandCursor = true;
        return arrow;
    }

}

CVerticalScrollbar::CVerticalScrollbar(int id, Engine::ScrollListener* listener)
    : Engine::ScrollbarWidget(id, listener)
    , m_BaseImage("IMAGE_GUI_RECORDS_SCROLL_BASE", 0, 0)
    , m_ThumbImage("IMAGE_GUI_RECORDS_SCROLL_THUMB", 0, 0)
{
    // The engine's grey arrows give way to the game's.
    RemoveAllWidgets(true);
    // The base class's pointers are cleared because the buttons they named have just been removed.
    m_UpButton = nullptr;
    m_DownButton = nullptr;
    m_UpArrow = MakeArrow(0, this, "IMAGE_GUI_RECORDS_SCROLL_UP");
    m_DownArrow = MakeArrow(1, this, "IMAGE_GUI_RECORDS_SCROLL_DOWN");
    AddWidget(m_UpArrow);
    AddWidget(m_DownArrow);
    m_ThumbImage.AddFlags(CImage::BOX_IMAGE);
    m_BaseImage.AddFlags(CImage::BOX_IMAGE);
    // The arrows stay disabled until ClampValue finds a range longer than the page.
    m_UpArrow->SetDisabled(true);
    m_DownArrow->SetDisabled(true);
}

CVerticalScrollbar::~CVerticalScrollbar() = default;

int CVerticalScrollbar::ArrowHeight(CMyDialogButton const* arrow) const
{
    return arrow ? arrow->m_Height : 0;
}

void CVerticalScrollbar::SizeThumb()
{
    // The width is cut to whole pixels and kept; only the height changes. A height of 0 makes Draw
    // leave the thumb out.
    m_ThumbImage.SetSize(
        static_cast<float>(static_cast<int>(m_ThumbImage.m_Dimensions.m_X)), static_cast<float>(GetThumbSize()));
}

void CVerticalScrollbar::SetHideWhenUnneeded(bool hide)
{
    m_HideWhenUnneeded = hide;
    // Hiding takes effect at once; ClampValue shows the three parts again as soon as the range
    // exceeds the page.
    if (hide) {
        SetVisible(false);
        m_UpArrow->SetVisible(false);
        m_DownArrow->SetVisible(false);
    }
}

void CVerticalScrollbar::SetMaxValue(double maxValue)
{
    m_MaxValue = maxValue;
    ClampValue();
    SizeThumb();
    MarkDirty();
}

void CVerticalScrollbar::SetPageSize(double pageSize)
{
    m_PageSize = pageSize;
    ClampValue();
    SizeThumb();
    MarkDirty();
}

void CVerticalScrollbar::ResizeBar(int x, int y, int width, int height)
{
    // The new height must be stored first, because SizeThumb reads it through GetTrackSize.
    Resize(x, y, width, height);
    m_UpArrow->Resize(0, 0, m_UpArrow->m_Width, m_UpArrow->m_Height);
    m_DownArrow->Resize(0, height - m_DownArrow->m_Height, m_DownArrow->m_Width, m_DownArrow->m_Height);
    m_BaseImage.SetSize(static_cast<float>(width), static_cast<float>(height));
    SizeThumb();
    // The value is zeroed before ClampValue takes its old value, so the listener is not told of
    // this return to the top.
    m_Value = 0;
    ClampValue();
    MarkDirty();
}

int CVerticalScrollbar::GetTrackSize()
{
    return m_Height - ArrowHeight(m_UpArrow) - ArrowHeight(m_DownArrow);
}

int CVerticalScrollbar::GetThumbSize()
{
    int const imageHeight = static_cast<int>(m_ThumbImage.m_Dimensions.m_Y);
    if (m_MaxValue < m_PageSize)
        return 0;
    // Reached with a range of 0 only when the page is not larger; returning here avoids a division
    // by zero.
    if (m_MaxValue <= 0)
        return imageHeight;
    // With a track of 200, a page of 10 and a range of 40 the thumb is 50 long. A range of 100
    // would give 20, which a thumb image 30 high raises to 30.
    return std::max(imageHeight, static_cast<int>(GetTrackSize() * m_PageSize / m_MaxValue + 0.5));
}

int CVerticalScrollbar::GetThumbPosition()
{
    int const top = ArrowHeight(m_UpArrow);
    if (m_MaxValue <= m_PageSize)
        return top;
    // The value's share of the scrollable range becomes the same share of the free track. With an
    // up arrow of 20, a track of 200, a thumb of 50, range 40, page 10 and value 15, this is 150 *
    // 15 / 30 = 75, plus 20 = 95.
    return static_cast<int>((GetTrackSize() - GetThumbSize()) * m_Value / (m_MaxValue - m_PageSize) + 0.5) + top;
}

void CVerticalScrollbar::ClampValue()
{
    double const old = m_Value;
    // The upper bound is applied first because it is negative when the range is shorter than the
    // page. Range 5 and page 10 turn a value of 3 into -5, which the next test lifts to 0.
    if (m_Value > m_MaxValue - m_PageSize)
        m_Value = m_MaxValue - m_PageSize;
    if (m_Value < 0)
        m_Value = 0;
    bool const canScroll = m_MaxValue > m_PageSize;
    for (Engine::Widget* part : { static_cast<Engine::Widget*>(this), static_cast<Engine::Widget*>(m_UpArrow),
             static_cast<Engine::Widget*>(m_DownArrow) }) {
        part->SetDisabled(!canScroll);
        if (m_HideWhenUnneeded)
            part->SetVisible(canScroll);
    }
    // Only a value that clamping really moved is reported, so setting the same range twice stays
    // silent.
    if (m_Value != old && m_Listener)
        m_Listener->ScrollPositionChanged(m_Id, m_Value);
}

int CVerticalScrollbar::CompareWithThumb(int, int y)
{
    int const top = GetThumbPosition();
    if (y < top)
        return -1;
    // The thumb's top row belongs to the thumb, the row just past its end does not. A thumb of
    // length 0 therefore never yields 0.
    if (y >= top + GetThumbSize())
        return 1;
    return 0;
}

void CVerticalScrollbar::MouseUp(int, int, int, int)
{
    m_PagingDirection = 0;
    m_DraggingThumb = false;
    MarkDirty();
}

void CVerticalScrollbar::MouseDrag(int x, int y)
{
    if (m_DraggingThumb) {
        // A thumb that fills the track leaves no room, and the division below would be by zero.
        int const room = GetTrackSize() - GetThumbSize();
        if (room > 0) {
            // Each move is measured from the stored start of the drag, not from the last move, so
            // rounding does not add up. From position 95, 30 pixels down gives 125; less an arrow
            // of 20 and with room 150, range 40 and page 10, the value is 105 * 30 / 150 = 21.
            int const offset = m_DragThumbPosition + (y - m_DragMouseY);
            SetValue((offset - ArrowHeight(m_UpArrow)) * (m_MaxValue - m_PageSize) / room);
        }
    }
    m_LastMouseX = x;
    m_LastMouseY = y;
}

void CVerticalScrollbar::ButtonRelease(int)
{
    m_StepRepeat = 0;
}

void CVerticalScrollbar::Draw(Engine::Graphics* g)
{
    g->PushState();
    // The length comes from the image as SizeThumb last set it, so a change of range, page or
    // height must go through SizeThumb to be seen.
    int const thumbLength = static_cast<int>(m_ThumbImage.m_Size.m_Y);
    int const thumbTop = GetThumbPosition();
    m_BaseImage.Draw(*g, 0, 0);
    g->SetColor(kPagingShade);
    // Direction 1 shades everything above the thumb, 2 everything below it.
    if (m_PagingDirection == 1)
        g->FillRect(0, 0, m_Width, thumbTop);
    else if (m_PagingDirection == 2)
        g->FillRect(0, thumbTop + thumbLength, m_Width, m_Height - thumbTop - thumbLength);
    if (thumbLength > 0)
        m_ThumbImage.Draw(*g, 0, thumbTop);
    g->PopState();
}

}

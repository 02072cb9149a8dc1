/*
 * Keeps a slider's whole position as the fraction m_Value and converts it to pixels along the
 * chosen axis. Hit testing, dragging and drawing share the same geometry helpers, so the thumb is
 * grabbed exactly where it is drawn. A press either starts a drag or jumps to the click, MouseDrag
 * changes the value only while m_Dragging holds, and the release ends the drag and reports.
 */
#include "engine/controls/Slider.h"

#include "engine/controls/ControlSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"

#include <algorithm>

namespace Engine {

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : m_Listener(listener)
    , m_Id(id)
    , m_TrackImage(trackImage)
    , m_ThumbImage(thumbImage)
{
}

int Slider::Length()
{
    return m_Horizontal ? m_Width : m_Height;
}

int Slider::ThumbLength()
{
    if (!m_ThumbImage)
        return 0;
    return m_Horizontal ? m_ThumbImage->GetWidth() : m_ThumbImage->GetHeight();
}

// The value covers only the room the thumb leaves free: with a track of 200, a thumb of 20 and a
// value of 0.25 the thumb starts at 180 * 0.25 = 45.
int Slider::GetThumbPosition()
{
    return static_cast<int>((Length() - ThumbLength()) * m_Value);
}

bool Slider::OverThumb(int x, int y)
{
    int p = m_Horizontal ? x : y;
    int start = GetThumbPosition();
    return p >= start && p < start + ThumbLength();
}

void Slider::SetValue(double value)
{
    m_Value = std::clamp(value, 0.0, 1.0);
    MarkDirtyFull();
}

void Slider::MouseDownClicks(int x, int y, int clickCode)
{
    int p = m_Horizontal ? x : y;
    if (OverThumb(x, y)) {
        SetAppCursor(2);
        (m_Horizontal ? m_RelX : m_RelY) = p - GetThumbPosition();
        m_Dragging = true;
    } else if (Length() > 0) {
        // Dividing by the full length still puts the thumb under the click: on a track of 100 with
        // a thumb of 20, a click at 50 gives 0.5 and a thumb over 40 to 59. The listener hears of
        // it at the release.
        SetValue(static_cast<double>(p) / Length());
    }
}

void Slider::MouseMove(int x, int y)
{
    SetAppCursor(OverThumb(x, y) ? 2 : 0);
}

void Slider::MouseLeave()
{
    // During a drag the mouse may run off the widget, and the drag cursor has to stay until the
    // release.
    if (!m_Dragging)
        SetAppCursor(0);
}

void Slider::MouseDrag(int x, int y)
{
    if (!m_Dragging)
        return;
    int room = Length() - ThumbLength();
    // A thumb as long as the track has nowhere to go.
    if (room <= 0)
        return;
    int p = m_Horizontal ? x - m_RelX : y - m_RelY;
    double value = std::clamp(static_cast<double>(p) / room, 0.0, 1.0);
    // Moves that leave the value alone, such as pulling past an end, cause neither a report nor a
    // redraw.
    if (value != m_Value) {
        m_Value = value;
        if (m_Listener)
            m_Listener->SliderValueChanged(m_Id, m_Value);
        MarkDirtyFull();
    }
}

void Slider::MouseUpAt(int x, int y)
{
    m_Dragging = false;
    SetAppCursor(0);
    if (m_Listener)
        m_Listener->SliderValueChanged(m_Id, m_Value);
}

void Slider::Draw(Graphics* g)
{
    if (m_TrackImage) {
        int imageLength = m_Horizontal ? m_TrackImage->GetWidth() : m_TrackImage->GetHeight();
        int cel = imageLength / 3;
        // A track image under three pixels long has no cels to draw.
        if (cel > 0) {
            int across = m_Horizontal ? m_TrackImage->GetHeight() : m_TrackImage->GetWidth();
            int length = Length();
            // Rounded up so that the middle has no gap: a length of 95 with cels of 10 gives 84 /
            // 10 = 8 copies, the last covering 80 to 89, and the clip cuts it at 85 where the end
            // cap starts.
            int copies = (length - cel - 1) / cel;
            auto source = [&](int index) {
                return m_Horizontal ? Rect(index * cel, 0, cel, across) : Rect(0, index * cel, across, cel);
            };
            if (m_Horizontal) {
                int top = (m_Height - across) / 2;
                g->DrawImageRegion(m_TrackImage, 0, top, source(0));
                // The clip is set on a copy, so that the end cap and the thumb are drawn through g
                // without it.
                Graphics middle(*g);
                middle.ClipRect(cel, top, length - 2 * cel, across);
                for (int i = 1; i <= copies; ++i)
                    middle.DrawImageRegion(m_TrackImage, i * cel, top, source(1));
                g->DrawImageRegion(m_TrackImage, length - cel, top, source(2));
            } else {
                g->DrawImageRegion(m_TrackImage, 0, 0, source(0));
                Graphics middle(*g);
                middle.ClipRect(0, cel, across, length - 2 * cel);
                for (int i = 1; i <= copies; ++i)
                    middle.DrawImageRegion(m_TrackImage, 0, i * cel, source(1));
                g->DrawImageRegion(m_TrackImage, 0, length - cel, source(2));
            }
        }
    }
    if (m_ThumbImage) {
        int position = GetThumbPosition();
        if (m_Horizontal)
            g->DrawImage(m_ThumbImage, position, (m_Height - m_ThumbImage->GetHeight()) / 2);
        else
            g->DrawImage(m_ThumbImage, (m_Width - m_ThumbImage->GetWidth()) / 2, position);
    }
}

}

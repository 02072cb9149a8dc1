/*
 * Keeps a two-state flag, changes it by mouse press or by call, and draws it. Both ways of
 * changing it store the new state before telling the listener, then request a redraw.
 */
#include "engine/controls/Checkbox.h"

#include "engine/graphics/Graphics.h"

namespace Engine {

Checkbox::Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener)
    : m_Listener(listener)
    , m_Id(id)
    , m_UncheckedImage(uncheckedImage)
    , m_CheckedImage(checkedImage)
{
    m_HandCursor = true;
}

void Checkbox::SetChecked(bool checked, bool notify)
{
    m_Checked = checked;
    if (notify && m_Listener)
        m_Listener->CheckboxChecked(m_Id, m_Checked);
    MarkDirty();
}

bool Checkbox::IsChecked()
{
    return m_Checked;
}

void Checkbox::MouseDown(int x, int y, int button, int clickCount)
{
    // Flipped before the call, so the listener receives the new state and IsChecked already agrees
    // with it.
    m_Checked = !m_Checked;
    if (m_Listener)
        m_Listener->CheckboxChecked(m_Id, m_Checked);
    MarkDirty();
}

void Checkbox::Draw(Graphics* g)
{
    int w = m_Width;
    int h = m_Height;
    // The width of the checked rectangle alone decides between separate images and a sheet; the
    // unchecked rectangle's width is not tested.
    if (m_CheckedRect.m_Width == 0 && m_UncheckedImage && m_CheckedImage) {
        g->DrawImage(m_Checked ? m_CheckedImage : m_UncheckedImage, 0, 0);
    } else if (m_CheckedRect.m_Width != 0 && m_UncheckedImage) {
        g->DrawImageRegion(m_UncheckedImage, 0, 0, m_Checked ? m_CheckedRect : m_UncheckedRect);
    } else if (!m_UncheckedImage && !m_CheckedImage) {
        g->SetColor(m_FrameColor);
        g->FillRect(0, 0, w, h);
        g->SetColor(m_FillColor);
        // Inset by one pixel on each side, which leaves the frame colour visible as a border.
        g->FillRect(1, 1, w - 2, h - 2);
        if (m_Checked) {
            g->SetColor(m_CheckColor);
            g->DrawLine(1, 1, w - 2, h - 2);
            g->DrawLine(w - 1, 1, 1, h - 2);
        }
    }
}

}

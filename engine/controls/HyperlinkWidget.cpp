/*
 * Paints a button's label as underlined text and marks the whole widget dirty when the mouse
 * enters or leaves, since the colour depends on m_IsOver.
 */
#include "engine/controls/HyperlinkWidget.h"

#include "engine/controls/ControlSupport.h"
#include "engine/graphics/Graphics.h"

namespace Engine {

HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener)
    : ButtonWidget(id, listener)
{
    m_HandCursor = true;
}

void HyperlinkWidget::Draw(Graphics* g)
{
    // Even an empty label gets its font, so the underline has a place.
    if (!m_Font)
        m_Font = MakeControlFont(10, 0);
    int width = m_Font->StringWidth(m_Label);
    int x = (m_Width - width) / 2;
    // Centres the text by its ascent: height 20 and ascent 10 give baseline 14, and the default
    // offset 3 puts the underline at row 17.
    int y = (m_Font->GetAscent() + m_Height) / 2 - 1;
    g->SetFont(m_Font.get());
    g->SetColor(m_IsOver ? m_OverColor : m_Color);
    g->DrawString(m_Label, x, y);
    for (int i = 0; i < m_UnderlineSize; ++i)
        g->FillRect(x, y + m_UnderlineOffset + i, width, 1);
}

void HyperlinkWidget::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirtyFull();
}

void HyperlinkWidget::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirtyFull();
}

}

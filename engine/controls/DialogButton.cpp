/*
 * Draws the button in one of three ways: the base class look without an image, the whole image as
 * one box when m_NormalRect has no width, or one source rectangle per state. The label goes on top
 * in the last two. While pressed the graphics origin is shifted, and it is shifted back before
 * returning.
 */
#include "engine/controls/DialogButton.h"

#include "engine/graphics/Graphics.h"

namespace Engine {

namespace {
    // Draw reads rows 0 and 1 for the label at rest and under the mouse; both are white, so the
    // label changes colour there once one of them is set.
    constexpr int Colors[6][3] = {
        { 255, 255, 255 },
        { 255, 255, 255 },
        { 0, 0, 0 },
        { 255, 255, 255 },
        { 132, 132, 132 },
        { 212, 212, 212 },
    };
}

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener)
    , m_ComponentImage(componentImage)
{
    m_HandCursor = true;
    SetColorsRGB(Colors, 6);
}

void DialogButton::Draw(Graphics* g)
{
    if (m_NoDraw)
        return;
    if (!m_ComponentImage) {
        ButtonWidget::Draw(g);
        return;
    }
    EnsureLabelFont(12, 1);
    bool pressed = IsButtonDown();
    Rect const whole(0, 0, m_Width, m_Height);
    if (m_NormalRect.m_Width == 0) {
        // The whole box shifts while pressed; there is no over or disabled look.
        if (pressed)
            g->Translate(m_TranslateX, m_TranslateY);
        g->DrawImageBoxWhole(whole, m_ComponentImage);
    } else {
        // The order of the tests decides which look wins: disabled, pressed, fading, over, normal.
        // A disabled button whose rectangle is empty falls through to the others.
        if (m_Disabled && m_DisabledRect.m_Width > 0 && m_DisabledRect.m_Height > 0) {
            g->DrawImageBox(m_DisabledRect, whole, m_ComponentImage);
        } else if (pressed) {
            g->DrawImageBox(m_DownRect, whole, m_ComponentImage);
        } else if (m_OverAlpha > 0) {
            // During a fade the normal look lies beneath and the over look is blended on it:
            // m_OverAlpha 0.5 gives alpha 127.
            if (m_OverAlpha < 1)
                g->DrawImageBox(m_NormalRect, whole, m_ComponentImage);
            g->SetTintImages(true);
            g->SetColor(Color(255, 255, 255, static_cast<int>(m_OverAlpha * 255)));
            g->DrawImageBox(m_OverRect, whole, m_ComponentImage);
            g->SetTintImages(false);
        } else if (m_IsOver) {
            g->DrawImageBox(m_OverRect, whole, m_ComponentImage);
        } else {
            g->DrawImageBox(m_NormalRect, whole, m_ComponentImage);
        }
        // Here only the label shifts.
        if (pressed)
            g->Translate(m_TranslateX, m_TranslateY);
    }
    if (m_Font) {
        g->SetFont(m_Font.get());
        g->SetColor(m_IsOver ? GetColor(1) : GetColor(0));
        int ascent = m_Font->GetAscent();
        int x = (m_Width - m_Font->StringWidth(m_Label)) / 2 + m_TextOffsetX;
        int y = (m_Height + ascent - ascent / 6 - m_Font->GetAscentPadding() - 1) / 2 + m_TextOffsetY;
        g->DrawString(m_Label, x, y);
    }
    if (pressed)
        g->Translate(-m_TranslateX, -m_TranslateY);
}

}

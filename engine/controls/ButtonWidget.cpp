/*
 * Tracks hover, press and fade state for a push button, reports it to the listener and paints the
 * matching look. The mouse handlers notify the listener and request a redraw, Update advances the
 * fade and sends the held ticks, and Draw picks a look from the resulting state. The over, down
 * and disabled flags are inherited from the widget base, whereas the fade strength m_OverAlpha
 * belongs to the button and is shared by the mouse handlers, Update and Draw.
 */
#include "engine/controls/ButtonWidget.h"

#include "engine/controls/ControlSupport.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/WidgetManager.h"

#include <algorithm>

namespace Engine {

namespace {
    constexpr int Colors[6][3] = {
        { 0, 0, 0 },
        { 0, 0, 0 },
        { 0, 0, 0 },
        { 255, 255, 255 },
        { 132, 132, 132 },
        { 212, 212, 212 },
    };
}

ButtonWidget::ButtonWidget(int id, ButtonListener* listener)
    : m_Id(id)
    , m_Listener(listener)
{
    m_Translucent = true;
    SetColorsRGB(Colors, 6);
}

ButtonWidget::~ButtonWidget() = default;

bool ButtonWidget::HaveButtonImage(Image* image, Rect const& rect)
{
    return image != nullptr || rect.m_Width != 0;
}

void ButtonWidget::DrawButtonImage(Graphics* g, Image* image, Rect const& rect, int x, int y)
{
    // A rectangle with a width takes precedence over the look's own image, and it is cut from
    // m_ButtonImage, not from the image passed in.
    if (rect.m_Width != 0) {
        if (m_ButtonImage)
            g->DrawImageRegion(m_ButtonImage, x, y, rect);
    } else if (image) {
        g->DrawImage(image, x, y);
    }
}

void ButtonWidget::SetFont(Font* font)
{
    // The font is dereferenced, so it must not be null. The assignment destroys the copy held
    // before.
    m_Font = font->Duplicate();
}

bool ButtonWidget::IsButtonDown()
{
    return m_IsDown && m_IsOver && !m_Disabled;
}

void ButtonWidget::EnsureLabelFont(int pointSize, int charSet)
{
    if (!m_Font && !m_Label.empty())
        m_Font = MakeControlFont(pointSize, charSet);
}

void ButtonWidget::MarkDirtyOnHover()
{
    // Hovering needs a redraw only if it can change the picture: a held button switches between
    // pressed and unpressed as the mouse crosses its edge, and otherwise an over look or a
    // different label colour must exist.
    if (m_IsDown || HaveButtonImage(m_OverImage, m_OverRect) || GetColor(1) != GetColor(0))
        MarkDirty();
}

void ButtonWidget::MouseEnter()
{
    // Without a fade-in a running fade-out is cut off.
    if (m_OverFadeInSpeed == 0 && m_OverAlpha > 0)
        m_OverAlpha = 0;
    MarkDirtyOnHover();
    if (m_Listener)
        m_Listener->ButtonMouseEnter(m_Id);
}

void ButtonWidget::MouseLeave()
{
    // Without a fade-out, whatever a fade-in had built up is dropped at once. With one, a partly
    // faded-in look keeps its strength and fades from there.
    if (m_OverFadeOutSpeed == 0 && m_OverAlpha > 0)
        m_OverAlpha = 0;
    else if (m_OverFadeOutSpeed > 0 && m_OverAlpha == 0)
        m_OverAlpha = 1; // the over look starts fully shown and fades out
    MarkDirtyOnHover();
    if (m_Listener)
        m_Listener->ButtonMouseLeave(m_Id);
}

void ButtonWidget::MouseMove(int x, int y)
{
    if (m_Listener)
        m_Listener->ButtonMouseMove(m_Id, x, y);
}

void ButtonWidget::MouseDown(int x, int y, int button, int clickCount)
{
    if (m_Listener)
        m_Listener->ButtonPress(m_Id, clickCount);
    MarkDirty();
}

void ButtonWidget::MouseUp(int x, int y, int button, int clickCount)
{
    // Only a release over the button, while the application has the input
    // focus, is a click.
    if (m_IsOver && m_WidgetManager && m_WidgetManager->m_AppHasFocus && m_Listener)
        m_Listener->ButtonRelease(m_Id);
    MarkDirty();
}

void ButtonWidget::SetDisabled(bool disabled)
{
    Widget::SetDisabled(disabled);
    if (HaveButtonImage(m_DisabledImage, m_DisabledRect))
        MarkDirty();
}

void ButtonWidget::Update()
{
    Widget::Update();
    // Ticks pause while the mouse is dragged off the held button and resume when it returns.
    if (m_IsDown && m_IsOver && m_Listener)
        m_Listener->ButtonDownTick(m_Id);
    // Fading out waits until the button is neither held nor hovered. From 1 with a speed of 0.25,
    // the strength reaches 0 after four updates, and std::max stops it from going negative.
    if (!m_IsDown && !m_IsOver && m_OverAlpha > 0) {
        if (m_OverFadeOutSpeed <= 0)
            m_OverAlpha = 0;
        else
            m_OverAlpha = std::max(0.0, m_OverAlpha - m_OverFadeOutSpeed);
        MarkDirty();
    } else if (m_IsOver && m_OverFadeInSpeed > 0 && m_OverAlpha < 1) {
        // Capped at 1, the value at which Draw stops painting the normal look underneath.
        m_OverAlpha = std::min(1.0, m_OverAlpha + m_OverFadeInSpeed);
        MarkDirty();
    }
}

void ButtonWidget::DrawPressedLook(Graphics* g)
{
    if (HaveButtonImage(m_DownImage, m_DownRect))
        DrawButtonImage(g, m_DownImage, m_DownRect, 0, 0);
    else if (HaveButtonImage(m_OverImage, m_OverRect))
        DrawButtonImage(g, m_OverImage, m_OverRect, 1, 1);
    else
        DrawButtonImage(g, m_ButtonImage, m_NormalRect, 1, 1);
}

void ButtonWidget::Draw(Graphics* g)
{
    if (m_NoDraw)
        return;
    // Has to come before the measuring below, which is skipped without a font and leaves the label
    // at (0, 0).
    EnsureLabelFont(10, 0);
    // The comparison acts as an exclusive or: an inverted button looks pressed while it is up and
    // unpressed while it is held.
    bool pressed = IsButtonDown() != m_Inverted;
    int x = 0;
    int y = 0;
    if (m_Font) {
        int labelWidth = m_Font->StringWidth(m_Label);
        x = m_LabelAlign == 0 ? (m_Width - labelWidth) / 2 : m_LabelAlign == 1 ? m_Width - labelWidth : 0;
        int ascent = m_Font->GetAscent();
        // A height of 24 and an ascent of 12 give (24 + 12 - 2 - 1) / 2 = 16.
        y = (m_Height + ascent - ascent / 6 - 1) / 2;
    }
    g->SetFont(m_Font.get());
    int w = m_Width;
    int h = m_Height;
    auto fill = [g](Color const& color, int rx, int ry, int rw, int rh) {
        g->SetColor(color);
        g->FillRect(rx, ry, rw, rh);
    };
    Color const labelColor = m_IsOver ? GetColor(1) : GetColor(0);

    // The plain face depends on these two images alone; an over or disabled image does not switch
    // the button to image drawing.
    if (!m_ButtonImage && !m_DownImage) {
        if (!m_NoFrame) {
            fill(GetColor(5), 0, 0, w, h);
            // Swapping the light and dark edges makes the face look sunken instead of raised.
            Color const topLeft = pressed ? GetColor(2) : GetColor(3);
            Color const bottomRight = pressed ? GetColor(3) : GetColor(2);
            // The top and left strips stop one pixel short, so the top right and bottom left
            // corners belong to the other edge colour.
            fill(topLeft, 0, 0, w - 1, 1);
            fill(topLeft, 0, 0, 1, h - 1);
            fill(bottomRight, 0, h - 1, w, 1);
            fill(bottomRight, w - 1, 0, 1, h);
            if (pressed) {
                fill(GetColor(4), 1, 1, w - 3, 1);
                fill(GetColor(4), 1, 1, 1, h - 3);
            } else {
                fill(GetColor(4), 1, h - 2, w - 2, 1);
                fill(GetColor(4), w - 2, 1, 1, h - 2);
            }
        }
        g->SetColor(labelColor);
        if (pressed)
            g->DrawString(m_Label, x + 1, y + 1);
        else
            g->DrawString(m_Label, x, y);
        return;
    }

    if (pressed) {
        // The pressed look is decided before the disabled and over looks, and the return keeps
        // those from being drawn over it.
        DrawPressedLook(g);
        g->SetColor(GetColor(1));
        g->DrawString(m_Label, x + 1, y + 1);
        return;
    }

    bool haveNormal = HaveButtonImage(m_ButtonImage, m_NormalRect);
    bool haveOver = HaveButtonImage(m_OverImage, m_OverRect);
    if (m_Disabled && HaveButtonImage(m_DisabledImage, m_DisabledRect)) {
        DrawButtonImage(g, m_DisabledImage, m_DisabledRect, 0, 0);
    } else if (m_OverAlpha > 0 && haveOver) {
        // A partly transparent over look needs the normal one beneath it to blend with; at full
        // strength that drawing is skipped.
        if (haveNormal && m_OverAlpha < 1)
            DrawButtonImage(g, m_ButtonImage, m_NormalRect, 0, 0);
        // Tinting applies the colour's alpha to the image, so a strength of 0.5 draws with alpha
        // 127. It is switched off again so that later images are not tinted.
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(m_OverAlpha * 255)));
        DrawButtonImage(g, m_OverImage, m_OverRect, 0, 0);
        g->SetTintImages(false);
    } else if ((m_IsOver || m_IsDown) && haveOver) {
        DrawButtonImage(g, m_OverImage, m_OverRect, 0, 0);
    } else if (haveNormal) {
        DrawButtonImage(g, m_ButtonImage, m_NormalRect, 0, 0);
    }
    g->SetColor(labelColor);
    g->DrawString(m_Label, x, y);
}

}

/*
 * Paints a button from its pictures or, lacking them, as a plain bevelled box, and lets it blink.
 * Update moves the blink phase, UpdateF the icon animations. Draw settles the pressed state and
 * the label position, passes both to DrawLook and then lays the icon on top with DrawIcon, all
 * between one PushState and PopState.
 */
#include "game/core/windows/MyDialogButton.h"

#include "engine/graphics/Graphics.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

namespace {
    constexpr int32_t kBlinkPeriod = 1000;
    constexpr int32_t kBlinkLitBelow = 500;
    constexpr int32_t kUpdateMilliseconds = 10;

    Engine::Color const kFace(212, 212, 212);
    Engine::Color const kShade(132, 132, 132);
    Engine::Color const kBlack(0, 0, 0);
    Engine::Color const kWhite(255, 255, 255);

    // Leaves its colour set on the graphics, so DrawLook sets the label colour after the last
    // fill.
    void Fill(Engine::Graphics* g, Engine::Color const& color, int x, int y, int width, int height)
    {
        g->SetColor(color);
        g->FillRect(x, y, width, height);
    }

    bool HasPicture(CImage const& icon)
    {
        return icon.m_Image != nullptr;
    }
}

CMyDialogButton::CMyDialogButton(int id, Engine::ButtonListener* listener)
    : Engine::ButtonWidget(id, listener)
{
    SetColor(6, kWhite);
}

CMyDialogButton::~CMyDialogButton() = default;

void CMyDialogButton::Update()
{
    // The engine button's fading of the over look does not run here.
    Engine::Widget::Update();
    if (m_IsDown && m_IsOver && m_Listener)
        m_Listener->ButtonDownTick(m_Id);
    if ((m_BlinkFlags & BLINK_ON) == 0)
        return;
    bool const touched = m_IsOver || m_IsDown;
    if (touched) {
        // The cycle starts again, unlit, once the mouse has gone.
        m_BlinkTimer = kBlinkPeriod;
        return;
    }
    m_BlinkTimer -= kUpdateMilliseconds;
    // Counting down from 1000, the timer is dark for the 50 updates from 990 to 500 and lit for
    // the 50 from 490 to 0; then -10 wraps to 990.
    if (m_BlinkTimer < 0)
        m_BlinkTimer += kBlinkPeriod;
    bool const lit = m_BlinkTimer < kBlinkLitBelow;
    // A repaint is needed just when the phase flips, not on each update.
    if (lit != m_BlinkPhase)
        MarkDirty();
    m_BlinkPhase = lit;
}

void CMyDialogButton::UpdateF(float fraction)
{
    // A whole update, fraction 1, gives 10 ms; a fraction of 0.5 gives 5 ms.
    float const elapsed = fraction / 100.0f * 1000.0f;
    m_NormalIcon.Update(elapsed);
    m_PressedIcon.Update(elapsed);
    m_OverIcon.Update(elapsed);
}

// A rect without width means the whole image, stretched to the button's size. A rect with a width
// names a part of m_ButtonImage instead: the image argument is then ignored and the target takes
// the rect's own size.
void CMyDialogButton::DrawButtonImage(Engine::Graphics* g, Engine::Image* image, Engine::Rect const& rect, int x, int y)
{
    if (rect.m_Width == 0) {
        if (image)
            g->DrawImageBoxWhole(Engine::Rect(x, y, m_Width, m_Height), image);
        return;
    }
    if (m_ButtonImage)
        g->DrawImageBox(rect, Engine::Rect(x, y, rect.m_Width, rect.m_Height), m_ButtonImage);
}

void CMyDialogButton::Draw(Engine::Graphics* g)
{
    if (m_NoDraw)
        return;
    g->PushState();
    // The lookup waits for the first draw that has a label; a font found is kept by SetFont and
    // not searched again.
    if (!m_Font && !m_Label.empty()) {
        if (Engine::Font* font = FindButtonFont())
            SetFont(font);
    }
    // m_Inverted flips the result, so an inverted button looks pressed while at rest and raised
    // while held.
    bool const pressed = (m_IsDown && m_IsOver && !m_Disabled) != m_Inverted;
    int x = 0;
    int y = 0;
    if (m_Font) {
        int const labelWidth = m_Font->StringWidth(m_Label);
        // Alignment 0 centres the label, 1 sets it to the right edge, other values to the left.
        x = m_LabelAlign == 0 ? (m_Width - labelWidth) / 2 : m_LabelAlign == 1 ? m_Width - labelWidth : 0;
        int const ascent = m_Font->GetAscent();
        // Centres the capitals by their baseline: a height of 40 and an ascent of 12 give (40 + 12
        // - 2 - 1) / 2 = 24.
        y = (m_Height + ascent - ascent / 6 - 1) / 2;
    }
    g->SetFont(m_Font.get());
    DrawLook(g, pressed, x, y);
    DrawIcon(g);
    g->PopState();
}

void CMyDialogButton::DrawLook(Engine::Graphics* g, bool pressed, int labelX, int labelY)
{
    int const w = m_Width;
    int const h = m_Height;
    // With neither a normal nor a down picture the bevel shows the state: dark upper and left
    // edges with the label moved by one pixel look sunk, light ones look raised.
    if (!m_ButtonImage && !m_DownImage) {
        if (!m_NoFrame)
            Fill(g, kFace, 0, 0, w, h);
        if (pressed) {
            if (!m_NoFrame) {
                Fill(g, kBlack, 0, 0, w - 1, 1);
                Fill(g, kBlack, 0, 0, 1, h - 1);
                Fill(g, kWhite, 0, h - 1, w, 1);
                Fill(g, kWhite, w - 1, 0, 1, h);
                Fill(g, kShade, 1, 1, w - 3, 1);
                Fill(g, kShade, 1, 1, 1, h - 3);
            }
            g->SetColor(kBlack);
            g->DrawString(m_Label, labelX + 1, labelY + 1);
            return;
        }
        if (!m_NoFrame) {
            Fill(g, kWhite, 0, 0, w - 1, 1);
            Fill(g, kWhite, 0, 0, 1, h - 1);
            Fill(g, kBlack, 0, h - 1, w, 1);
            Fill(g, kBlack, w - 1, 0, 1, h);
            Fill(g, kShade, 1, h - 2, w - 2, 1);
            Fill(g, kShade, w - 2, 1, 1, h - 2);
        }
        g->SetColor(m_IsOver ? GetColor(1) : GetColor(0));
        g->DrawString(m_Label, labelX, labelY);
        return;
    }

    if (pressed) {
        DrawPressedLook(g);
        g->SetColor(GetColor(1));
        g->DrawString(m_Label, labelX, labelY);
        return;
    }

    bool const haveNormal = HaveButtonImage(m_ButtonImage, m_NormalRect);
    bool const haveOver = HaveButtonImage(m_OverImage, m_OverRect);
    // The first look that fits wins: disabled, fading over look, full over look, normal. A
    // disabled button without a picture of its own falls through to the later ones.
    if (m_Disabled && HaveButtonImage(m_DisabledImage, m_DisabledRect)) {
        DrawButtonImage(g, m_DisabledImage, m_DisabledRect, 0, 0);
    } else if (m_OverAlpha > 0 && haveOver) {
        if (haveNormal)
            DrawButtonImage(g, m_ButtonImage, m_NormalRect, 0, 0);
        g->SetTintImages(true);
        // The over look is blended on top of the normal one; an m_OverAlpha of 0.5 gives an alpha
        // of 127.
        g->SetColor(Engine::Color(255, 255, 255, static_cast<int>(m_OverAlpha * 255)));
        DrawButtonImage(g, m_OverImage, m_OverRect, 0, 0);
        g->SetTintImages(false);
    } else if ((m_IsOver || m_IsDown || m_BlinkPhase) && haveOver) {
        DrawButtonImage(g, m_OverImage, m_OverRect, 0, 0);
    } else if (haveNormal) {
        DrawButtonImage(g, m_ButtonImage, m_NormalRect, 0, 0);
    }
    g->SetColor(m_Disabled ? GetColor(6) : (m_IsOver || m_BlinkPhase) ? GetColor(1) : GetColor(0));
    g->DrawString(m_Label, labelX, labelY);
}

void CMyDialogButton::DrawIcon(Engine::Graphics* g)
{
    // Pressed and over icons count only if they have a picture. A running click takes the click
    // icon regardless, so without a picture there nothing is drawn.
    CImage* icon = &m_NormalIcon;
    if (m_IsDown && HasPicture(m_PressedIcon))
        icon = &m_PressedIcon;
    else if (m_IsOver && HasPicture(m_OverIcon))
        icon = &m_OverIcon;
    else if (m_ClickRunning)
        icon = &m_ClickIcon;
    if (!HasPicture(*icon))
        return;
    g->SetTintImages(true);
    g->SetColor(Engine::Color(255, 255, 255, m_Disabled ? 128 : m_IconAlpha));
    int const centerX = static_cast<int>(m_Width / 2 + m_IconOffsetX);
    int const centerY = static_cast<int>(m_Height / 2 + m_IconOffsetY);
    // The offsets move the icon's centre: on a button 100 wide, an icon 32 wide starts at 50 - 16
    // = 34.
    icon->Draw(*g, static_cast<int32_t>(centerX - icon->m_Dimensions.m_X * 0.5f),
        static_cast<int32_t>(centerY - icon->m_Dimensions.m_Y * 0.5f));
    g->SetTintImages(false);
}

}

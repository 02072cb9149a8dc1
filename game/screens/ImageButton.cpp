/*
 * Runs the info panel's buttons and its bare hint areas. Each update turns the engine's fraction
 * into milliseconds, moves the icon animations and the hint control along and, for an unlocked
 * button with a stock slot, asks the player's data whether it can be pressed. PressTest and Draw
 * then work from the state that update left behind. The countdown clock runs apart from this:
 * StartClock loads it, and the button's owner has to call UpdateClock, because UpdateF does not.
 */
#include "game/screens/ImageButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/support/StringHelpers.h"
#include "game/core/data/Constants.h"
#include "game/core/windows/WindowSupport.h"
#include "game/play/cursor/Cursor.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // Where the stock badge stands within the button.
    constexpr int kBadgeX = 44;
    constexpr int kBadgeY = 74;
    // How strongly the clock's sector shades the button.
    constexpr int kClockShadeAlpha = 100;

    // The fraction of an update a widget receives, as milliseconds.
    float FractionToMilliseconds(float fraction)
    {
        // A fraction of 1.6 becomes 16 ms.
        return fraction / 100.0f * 1000.0f;
    }

    // Scales the sprite so that its cels are drawn width pixels wide.
    void ScaleToWidth(CImage& sprite, float width)
    {
        // A cel width of 0 would divide by zero below. With cels 60 pixels wide and a wanted width
        // of 45, the scale becomes 0.75.
        if (!sprite.m_Image || sprite.m_Image->GetCelWidth() == 0)
            return;
        sprite.SetScale(width / static_cast<float>(sprite.m_Image->GetCelWidth()));
    }

}

CImageButton::CImageButton(int32_t id, Engine::ButtonListener* listener, CImage const& front, CImage const& frontPress,
    float frontWidth, int32_t slot, bool isBuy)
    : CMyDialogButton(id, listener)
    , m_Slot(slot)
    , m_IsBuy(isBuy)
    , m_HintControl(id)
    , m_Shadow(FindImageResource("IMAGE_GUI_BUTTON_SHADOW"),
          Engine::Vector2(static_cast<float>(m_Width) * 0.5f, static_cast<float>(m_Height) * 0.5f))
{
    m_NormalIcon = front;
    m_ClickIcon = frontPress;
    // UpdateF ends the press animation against this duration, which is one pass of the image's own
    // animation.
    if (m_ClickIcon.m_Image && m_ClickIcon.m_Image->m_Animation)
        m_ClickDuration = static_cast<float>(m_ClickIcon.m_Image->m_Animation->m_TotalTime);
    if (frontWidth != 0.0f) {
        ScaleToWidth(m_NormalIcon, frontWidth);
        ScaleToWidth(m_ClickIcon, frontWidth);
    }
}

CImageButton::~CImageButton() = default;

bool CImageButton::PressTest(int32_t x, int32_t y, CCursor* cursor)
{
    bool const blocked = !IsAvailable();
    // The hint control hears of a blocked press too, with the block passed along; the animation
    // restarts only for a press that counts.
    m_HintControl.OnMouseDown(x, y, CScriptArg(cursor), blocked);
    if (!blocked && m_ClickIcon.m_Image) {
        m_ClickTime = 0.0f;
        m_ClickRunning = true;
        m_ClickIcon.ResetTime();
    }
    return !blocked;
}

void CImageButton::StartClock(int32_t add, int32_t total)
{
    // A leftover below 0 is raised to 0 so that it cannot eat into the added time. With 4000 ms
    // left, adding 10000 with a total of -1 makes both values 14000, and the sector starts over at
    // full length.
    m_ClockRemaining = std::max(m_ClockRemaining, 0.0f) + static_cast<float>(add);
    m_ClockTotal = total == -1 ? m_ClockRemaining : static_cast<float>(total);
    // A step of 0 ms sets the sector's angle at once, and ends the clock straight away when no
    // time remains.
    UpdateClock(0.0f);
}

void CImageButton::UpdateClock(float elapsed)
{
    if (m_ClockTotal == 0.0f)
        return;
    m_ClockRemaining -= elapsed;
    // The start angle grows as time runs out: 2500 of 10000 ms left gives 360 - 90 = 270. At 0 ms
    // the result is 360, which fmod wraps to 0.
    float const angle = 360.0f - m_ClockRemaining * 360.0f / m_ClockTotal;
    m_Shadow.SetAngles(static_cast<int>(std::fmod(angle, 360.0f)), 360);
    if (m_ClockRemaining <= 0.0f) {
        m_ClockRemaining = 0.0f;
        m_ClockTotal = 0.0f;
    }
}

void CImageButton::UpdateF(float fraction)
{
    float const elapsed = FractionToMilliseconds(fraction);
    m_HintControl.Update(elapsed);
    // Without the mouse the icon is rewound on each update, so a later hover starts its animation
    // from the beginning.
    if ((m_IsOver || m_IsDown) && !m_Unavailable && !m_Locked) {
        m_NormalIcon.RemoveFlags(CImage::STOP_ANIMATION);
    } else {
        m_NormalIcon.AddFlags(CImage::STOP_ANIMATION);
        m_NormalIcon.ResetTime();
    }
    m_NormalIcon.Update(elapsed);
    m_ClickIcon.Update(elapsed);
    if (m_ClickRunning) {
        m_ClickTime += elapsed;
        m_ClickRunning = m_ClickTime < m_ClickDuration;
    }
    // Without a slot, m_Unavailable is left for the owner to set; a locked button keeps its last
    // value until the lock goes.
    if (m_Slot == -1 || m_Locked)
        return;
    CPlayerInfo const& player = CPlayerInfo::Instance();
    m_Unavailable = m_IsBuy ? !player.CanBuyBonus(m_Slot) : player.GetBonusCount(m_Slot) < 1;
    m_HandCursor = IsAvailable();
}

void CImageButton::Draw(Engine::Graphics* g)
{
    if (m_Hidden)
        return;
    // An unavailable or locked button shows its disabled look for this draw only.
    bool const disabled = m_Disabled;
    if (m_Unavailable || m_Locked)
        m_Disabled = true;
    CMyDialogButton::Draw(g);
    // IsAvailable reads m_Disabled as well, so leaving the borrowed value in place would keep the
    // button blocked after its stock returned.
    m_Disabled = disabled;

    if (m_ClockTotal != 0.0f) {
        g->PushState();
        g->SetTintImages(true);
        g->SetColor(Engine::Color(255, 255, 255, kClockShadeAlpha));
        m_Shadow.Draw(*g);
        g->PopState();
    }
    if (m_Slot == -1 || m_IsBuy)
        return;
    std::string fontId;
    CConstants::Instance().GetString("info_panel", "bonus_count_font", fontId);
    Engine::Font* font = FindFontResource(fontId);
    if (!font)
        return;
    g->PushState();
    g->SetFont(font);
    g->SetColor(Engine::Color::White);
    g->DrawString(Engine::FormatString("%02i", CPlayerInfo::Instance().GetBonusCount(m_Slot)), kBadgeX, kBadgeY);
    g->PopState();
}

void CImageButton::SetDisabled(bool disabled)
{
    if (!m_Locked)
        CMyDialogButton::SetDisabled(disabled);
}

void CImageButton::Resize(int x, int y, int width, int height)
{
    CMyDialogButton::Resize(x, y, width, height);
    // The hint control takes the centre in the parent's coordinates, the shadow in the button's
    // own: at x 900 with width 90 they get 945 and 45.
    m_HintControl.SetPosition(x + width / 2, y + height / 2);
    m_Shadow.SetCentre(Engine::Vector2(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f));
}

void CImageButton::MouseEnter()
{
    m_HintControl.OnMouseEnter();
    CMyDialogButton::MouseEnter();
}

void CImageButton::MouseLeave()
{
    m_HintControl.OnMouseLeave();
    CMyDialogButton::MouseLeave();
}

void CImageButton::MouseMove(int x, int y)
{
    m_HintControl.OnMouseMove(x, y);
    CMyDialogButton::MouseMove(x, y);
}

CHintWidget::CHintWidget(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
    : m_HintControl(id)
{
    Resize(x, y, width, height);
    m_HintControl.SetPosition(x + width / 2, y + height / 2);
}

CHintWidget::~CHintWidget() = default;

void CHintWidget::UpdateF(float fraction)
{
    m_HintControl.Update(FractionToMilliseconds(fraction));
}

void CHintWidget::MouseEnter()
{
    m_HintControl.OnMouseEnter();
    Engine::Widget::MouseEnter();
}

void CHintWidget::MouseLeave()
{
    m_HintControl.OnMouseLeave();
    Engine::Widget::MouseLeave();
}

void CHintWidget::MouseMove(int x, int y)
{
    m_HintControl.OnMouseMove(x, y);
    Engine::Widget::MouseMove(x, y);
}

}

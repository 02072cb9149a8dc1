/*
 * Drops a line of text letter by letter and lets it fall away again, on its own or as the label of
 * a button. SetText gives each letter a list of timed actions; Update walks these lists, and a
 * delayed action that runs out appends the action it holds. Actions write straight to the letter's
 * y, so with several at work the last in the list decides. DropOut therefore uses a delayed action
 * that clears the list before the new fall begins.
 */
#include "game/play/features/DropText.h"

#include <cmath>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/support/DebugPrint.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

namespace {

    // The layer drop texts are drawn on, above the play field and its effects.
    constexpr int32_t kDropTextLayer = 10000;
    constexpr float kScreenHeight = 768.0f;
    // Periodic motions use this factor in place of 2 pi.
    constexpr float kFullTurn = 6.283f;

}

void CTextDropEffect::CLetter::Update(float dt)
{
    // By index: a delayed action that fires appends its next one, which is
    // updated in the same walk.
    for (size_t i = 0; i < m_Actions.size(); ++i) {
        // Holds its own pointer: the action may append to m_Actions, and a reference into the
        // vector would dangle once it grows.
        std::shared_ptr<CTextAction> action = m_Actions[i];
        action->Update(dt, *this);
    }
    std::vector<std::shared_ptr<CTextAction>> kept;
    kept.reserve(m_Actions.size());
    for (auto& action : m_Actions) {
        if (!action->IsFinished())
            kept.push_back(std::move(action));
    }
    m_Actions = std::move(kept);
}

CTextDropEffect::CTextDropEffect(Engine::Font* font)
    : CLayerRenderable(true, kDropTextLayer)
    , m_Font(font)
{
}

// Letters are added to those already held, not put in their place. The target is cut to a whole
// pixel, so 300.7 lands at 300.
void CTextDropEffect::SetText(std::string const& text, Engine::Vector2 const& start, float targetY,
    Engine::Color const& color, float startSpeed, int32_t duration, int32_t stagger)
{
    if (!m_Font) {
        Engine::DebugPrint("drop text \"%s\": no font, the text is not shown\n", text.c_str());
        return;
    }
    float x = start.m_X - static_cast<float>(m_Font->StringWidth(text) / 2);
    float const target = static_cast<float>(static_cast<int32_t>(targetY));
    char previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        CLetter letter;
        letter.m_Text = std::string(1, text[i]);
        letter.m_X = x;
        letter.m_Y = start.m_Y;
        letter.m_Color = color;
        letter.m_Font = m_Font;
        AddLetterActions(letter, target, startSpeed, duration, static_cast<int32_t>(i) * stagger);
        m_Letters.push_back(std::move(letter));
        // The width is kerned against the letter before; 0 stands for none at the start.
        x += static_cast<float>(m_Font->CharWidthKern(text[i], previous));
        previous = text[i];
    }
}

void CTextDropEffect::AddLetterActions(
    CLetter& letter, float targetY, float startSpeed, int32_t duration, int32_t delay)
{
    // With a duration of 600 and a delay of 200 the fall starts at 200 ms and the hover at 800.
    // The fall does not finish by itself and keeps setting the target y, so the hover must stand
    // after it in the list to take effect.
    letter.m_Actions.push_back(std::make_shared<CTextDelayedAction>(
        delay, std::make_shared<CTextAccelerateAction>(targetY, startSpeed, duration)));
    letter.m_Actions.push_back(
        std::make_shared<CTextDelayedAction>(duration + delay, std::make_shared<CTextHoverAction>(targetY)));
}

int32_t CTextDropEffect::DropOut(float startSpeed, int32_t duration, int32_t stagger)
{
    int32_t delay = 0;
    for (CLetter& letter : m_Letters) {
        // The y is a baseline, so a font height is added to bring the letter's upper part below
        // the edge too: a height of 40 gives 808.
        float const below = kScreenHeight + static_cast<float>(letter.m_Font ? letter.m_Font->GetHeight() : 0);
        letter.m_Actions.push_back(std::make_shared<CTextDelayedClearAction>(
            delay, std::make_shared<CTextAccelerateAction>(below, startSpeed, duration)));
        delay += stagger;
    }
    // The last letter waits for all the staggers before it: five letters, 100 ms apart and falling
    // for 500, take 900 ms.
    return (static_cast<int32_t>(m_Letters.size()) - 1) * stagger + duration;
}

void CTextDropEffect::Update(float dt)
{
    for (CLetter& letter : m_Letters)
        letter.Update(dt);
}

void CTextDropEffect::SetColor(Engine::Color const& color)
{
    for (CLetter& letter : m_Letters)
        letter.m_Color = color;
}

void CTextDropEffect::Draw(Engine::Graphics& g)
{
    for (CLetter const& letter : m_Letters) {
        if (!letter.m_Font)
            continue;
        g.PushState();
        g.SetColor(letter.m_Color);
        g.SetFont(letter.m_Font);
        g.DrawString(letter.m_Text, static_cast<int>(letter.m_X), static_cast<int>(letter.m_Y));
        g.PopState();
    }
}

CTextAccelerateAction::CTextAccelerateAction(float targetY, float startSpeed, int32_t duration)
    : m_TargetY(targetY)
    , m_Remaining(static_cast<float>(duration))
    , m_StartSpeed(startSpeed)
    , m_Duration(static_cast<float>(duration))
{
}

void CTextAccelerateAction::Update(float dt, CTextLetter& letter)
{
    if (!m_Started) {
        // Taken at the first update and not in the constructor, as the letter may have moved
        // during the delay.
        m_StartY = letter.m_Y;
        float const seconds = m_Duration / 1000.0f;
        // The acceleration solves distance = speed x t + acceleration x t x t / 2: 300 pixels in
        // 1000 ms from a speed of 100 need 400.
        float const distance = m_TargetY - letter.m_Y;
        // A duration of 0 gives no finite value here; it is never used, as
        // the first update already puts the letter on its target.
        m_Acceleration = 2.0f * (distance - m_StartSpeed * seconds) / (seconds * seconds);
        m_Started = true;
    }
    m_Remaining -= dt;
    if (m_Remaining <= 0.0f) {
        letter.m_Y = m_TargetY;
        return;
    }
    float const t = (m_Duration - m_Remaining) / 1000.0f;
    letter.m_Y = m_StartY + m_StartSpeed * t + m_Acceleration * t * t * 0.5f;
}

CTextDelayedAction::CTextDelayedAction(int32_t delay, std::shared_ptr<CTextAction> next)
    : m_Delay(static_cast<float>(delay))
    , m_Remaining(static_cast<float>(delay))
    , m_Next(std::move(next))
{
}

bool CTextDelayedAction::Elapse(float dt)
{
    // An action that a clearing one finished earlier in the same pass must not fire any more.
    if (IsFinished())
        return false;
    m_Remaining -= dt;
    if (m_Remaining > 0.0f)
        return false;
    SetFinished(true);
    return true;
}

void CTextDelayedAction::Update(float dt, CTextLetter& letter)
{
    if (Elapse(dt))
        letter.m_Actions.push_back(m_Next);
}

void CTextDelayedClearAction::Update(float dt, CTextLetter& letter)
{
    if (!Elapse(dt))
        return;
    // Marking first and appending after leaves the next action unfinished, so it survives the
    // pass.
    for (auto& action : letter.m_Actions)
        action->SetFinished(true);
    letter.m_Actions.push_back(m_Next);
}

CTextHoverAction::CTextHoverAction(float baseY)
    : m_BaseY(baseY)
{
}

void CTextHoverAction::Update(float dt, CTextLetter& letter)
{
    // The flag belongs to one action, so each letter that lands plays its own sound.
    if (!m_SoundPlayed) {
        m_SoundPlayed = true;
        PlaySoundResource("SOUND_BUTTON_DROP");
    }
    m_Elapsed += dt;
    int32_t const period = static_cast<int32_t>(m_Period);
    // 2500 ms into a period of 2000 is a quarter turn, which puts the letter 3 pixels below the
    // base.
    float const phase
        = static_cast<float>(period != 0 ? static_cast<int32_t>(m_Elapsed) % period : 0) / m_Period * kFullTurn;
    letter.m_Y = m_BaseY + std::sin(phase) * static_cast<float>(m_Amplitude);
}

CDropTextWidget::CDropTextWidget(int32_t id, Engine::ButtonListener* listener, Engine::Font* font,
    std::string const& text, Engine::Vector2 const& start, int32_t targetY, int32_t startSpeed, int32_t duration,
    int32_t stagger, Engine::Color const& color, Engine::Color const& overColor)
    : Engine::ButtonWidget(id, listener)
    , m_Effect(font)
    , m_Color(color)
    , m_OverColor(overColor)
{
    m_HandCursor = true;
    m_NoDraw = true;
    m_Label = text;
    m_Effect.SetText(
        m_Label, start, static_cast<float>(targetY), m_Color, static_cast<float>(startSpeed), duration, stagger);
    if (!font) {
        // Without a font there is nothing to show and nothing to click.
        Resize(static_cast<int>(start.m_X), targetY, 0, 0);
        return;
    }
    int32_t const height = font->GetHeight();
    int32_t const width = font->StringWidth(m_Label);
    // The box starts a font height above the baseline: x 400, target 300, width 120 and height 30
    // give 340, 270, 120, 30.
    Resize(static_cast<int>(start.m_X - static_cast<float>(width / 2)), targetY - height, width, height);
}

void CDropTextWidget::UpdateF(float fraction)
{
    m_Effect.Update(fraction * 10.0f);
}

void CDropTextWidget::MouseEnter()
{
    m_Effect.SetColor(m_OverColor);
}

void CDropTextWidget::MouseLeave()
{
    m_Effect.SetColor(m_Color);
}

}

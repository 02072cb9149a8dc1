/*
 * Runs the game's cursor as a state machine: free, carrying an element, or holding a bonus animal.
 * SetState switches the picture and the system pointer, while Update keeps both in line with the
 * state on each call, follows the mouse and lets go of a bonus whose stock is empty. The widget
 * draws the carried element, the picture and the stock count at m_Pos. Right click and wheel turn
 * the carried element, and UseBonus starts a one-time animation that SetState and Update allow to
 * finish.
 */
#include "game/play/cursor/Cursor.h"

#include <cstdio>
#include <string>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/widgets/WidgetManager.h"
#include "game/campaign/Campaign.h"
#include "game/core/data/Constants.h"
#include "game/core/script/EventLua.h"
#include "game/core/windows/WindowSupport.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // System pointers: the standard arrow and none at all.
    constexpr int kStandardPointer = 0;
    constexpr int kNoPointer = 11;
    // The carried element's image box stays inside this area.
    constexpr float kFieldRight = 877.0f;
    constexpr float kFieldBottom = 768.0f;

    char const kMedusa[] = "IMAGE_GUI_CURSOR_MEDUSA";
    char const kMedusaAction[] = "IMAGE_GUI_CURSOR_MEDUSA_ACTION";
    char const kPufferfish[] = "IMAGE_GUI_CURSOR_PUFFERFISH";
    char const kOctopus[] = "IMAGE_GUI_CURSOR_OCTOPUS";
    char const kBonusOff[] = "SOUND_BONUS_OFF";
    char const kRotation[] = "SOUND_ELEMENT_ROTATION";

    // Without an application the standard pointer is assumed, so ShowStandardPointerIfHidden then
    // changes nothing.
    int GetPointer()
    {
        return Engine::gAppBase ? Engine::gAppBase->GetCursor() : kStandardPointer;
    }

    void SetPointer(int pointer)
    {
        if (Engine::gAppBase)
            Engine::gAppBase->SetCursor(pointer);
    }

    // Acts only on a hidden pointer, so that any other shape in use at the moment is kept.
    void ShowStandardPointerIfHidden()
    {
        if (GetPointer() == kNoPointer)
            SetPointer(kStandardPointer);
    }

    Engine::WidgetManager* Widgets()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_WidgetManager.get() : nullptr;
    }

    // The states that go with a visible system pointer; in the others Update hides it.
    bool IsPlainState(int32_t state)
    {
        return state == CCursor::FREE || state == CCursor::ELEMENT_STATE;
    }

    bool IsTutorialRunning()
    {
        CRunningLevel const* level = CPlayerInfo::Instance().GetRunningLevel();
        return level && level->IsTutorial();
    }

    int32_t StockOf(int32_t slot)
    {
        return CPlayerInfo::Instance().GetBonusCount(slot);
    }

    std::string Constant(char const* name)
    {
        std::string value;
        CConstants::Instance().GetString("bonus_cursor", name, value);
        return value;
    }

}

// The codes serve as slots of the player's bonus stock. The -1 for other states, OCTOPUS_ELEMENT
// among them, keeps Update from asking for a stock.
int32_t TranslateKindCode(int32_t state)
{
    switch (state) {
    case CCursor::MEDUSA: return 2;
    case CCursor::PUFFERFISH: return 0;
    case CCursor::OCTOPUS: return 3;
    default: return -1;
    }
}

CCursor::CCursorWidget::CCursorWidget(CCursor* cursor)
    : m_Cursor(cursor)
{
}

void CCursor::CCursorWidget::Draw(Engine::Graphics* g)
{
    g->PushState();
    // Takes back the widget's own offset, so that everything below can be drawn at screen
    // coordinates.
    g->Translate(-m_X, -m_Y);
    if (m_Cursor->IsCarrying()) {
        // The position is limited again just before drawing; the element goes first so that the
        // cursor picture lies over it.
        m_Cursor->PlaceElement(m_Cursor->m_Pos);
        m_Cursor->m_Element.Draw(*g);
    }
    m_Cursor->m_Image.Draw(*g, static_cast<int32_t>(m_Cursor->m_Pos.m_X), static_cast<int32_t>(m_Cursor->m_Pos.m_Y));
    m_Cursor->DrawBonusCount(*g);
    g->PopState();
}

CCursor::CCursor()
    : m_Image(nullptr, 0, 0)
    , m_Element(0, 0, 0)
    , m_Widget(std::make_shared<CCursorWidget>(this))
{
    m_Image.AddFlags(CImage::CENTER_POS);
    m_Widget->m_Clip = false;
    m_Widget->Resize(1023, 767, 1, 1);
    if (Engine::WidgetManager* widgets = Widgets())
        widgets->AddWidget(m_Widget.get());
}

CCursor::~CCursor()
{
    // The manager was given a raw pointer, so the widget has to be taken out before m_Widget
    // releases it.
    if (Engine::WidgetManager* widgets = Widgets())
        widgets->RemoveWidget(m_Widget.get());
    CPlayerInfo& player = CPlayerInfo::Instance();
    // Cleared only while this cursor is the registered one; a successor stays in place.
    if (player.GetCursor() == this)
        player.SetCursor(nullptr);
}

void CCursor::SetState(int32_t state)
{
    int32_t const old = m_State;
    // State 5 is only recorded: picture, pointer and sound stay as they are.
    if (state == old || state == 5) {
        m_State = state;
        return;
    }
    if (IsPlainState(state)) {
        // The sound marks the end of a bonus state; a change between FREE and ELEMENT_STATE is
        // silent.
        if (!IsPlainState(old))
            PlaySoundResource(kBonusOff);
        // True only for an element taken with the octopus; any other change that gets here clears
        // it.
        m_GetByOctopus = old == OCTOPUS && state == ELEMENT_STATE;
        // A bonus picture playing its last animation stays until it is over.
        if (m_Image.m_Id != kMedusa && m_Image.IsAnimatingOnce()) {
            // Update removes the picture and brings the pointer back once the animation has ended.
            m_State = state;
            return;
        }
        ShowStandardPointerIfHidden();
        m_Image.ResetImageId("");
        m_State = state;
        return;
    }
    m_Image.AddFlags(CImage::STOP_ANIMATION);
    SetPointer(kNoPointer);
    switch (state) {
    case MEDUSA:
        // The medusa animates all the time; the others stand still until used.
        m_Image.RemoveFlags(CImage::STOP_ANIMATION);
        m_Image.ResetImageId(kMedusa);
        break;
    case PUFFERFISH: m_Image.ResetImageId(kPufferfish); break;
    case OCTOPUS:
    case OCTOPUS_ELEMENT: m_Image.ResetImageId(kOctopus); break;
    default: m_Image.ResetImageId(""); break;
    }
    m_State = state;
}

void CCursor::Update(float dt, float realDt)
{
    // The action picture has played through, so the medusa returns to its idle picture and its
    // continuous animation.
    if (m_State == MEDUSA && m_Image.m_Id == kMedusaAction && !m_Image.IsAnimatingOnce()) {
        m_Image.ResetImageId(kMedusa);
        m_Image.RemoveFlags(CImage::STOP_ANIMATION);
    }
    if (!IsPlainState(m_State)) {
        // Repeated on each call, so a pointer changed elsewhere in the meantime is hidden again.
        SetPointer(kNoPointer);
    } else if (!(m_Image.IsAnimatingOnce() && m_Image.GetFrameCount() > 0)) {
        // The last bonus animation plays out where it started before the
        // standard pointer comes back.
        m_Image.SetImageId("");
        ShowStandardPointerIfHidden();
    }
    Engine::WidgetManager* widgets = Widgets();
    // Repeated on each call to keep the cursor above widgets that were added or raised since.
    if (widgets)
        widgets->BringToFront(m_Widget.get());
    m_Image.Update(realDt);
    if (widgets)
        m_Pos = Engine::Vector2(static_cast<float>(widgets->m_LastMouseX), static_cast<float>(widgets->m_LastMouseY));
    if (IsCarrying()) {
        PlaceElement(m_Pos);
        m_Element.Update(dt, realDt);
    } else if (GetBonusType() >= 0 && StockOf(GetBonusType()) == 0) {
        // The held bonus has run out; SetState still lets an animation in progress finish.
        SetState(FREE);
    }
}

// Limits the point so that the element's whole box stays inside the field. A box 100 wide with its
// centre at 40 keeps X within 40..817. For a box larger than the field the right and bottom limits
// win, being applied last.
Engine::Vector2 CCursor::GetElementPos(Engine::Vector2 const& point) const
{
    Engine::Vector2 const center = m_Element.GetCursorCenter();
    Engine::Vector2 const size = m_Element.GetSize();
    Engine::Vector2 pos = point;
    if (pos.m_X < center.m_X)
        pos.m_X = center.m_X;
    if (pos.m_X > kFieldRight - (size.m_X - center.m_X))
        pos.m_X = kFieldRight - (size.m_X - center.m_X);
    if (pos.m_Y < center.m_Y)
        pos.m_Y = center.m_Y;
    if (pos.m_Y > kFieldBottom - (size.m_Y - center.m_Y))
        pos.m_Y = kFieldBottom - (size.m_Y - center.m_Y);
    return pos;
}

void CCursor::PlaceElement(Engine::Vector2 const& point)
{
    m_Element.SetPos(GetElementPos(point));
}

// Goes around SetState, so no sound is played and no animation is waited for.
void CCursor::Reset()
{
    // Has to look at the old state, so it comes before m_State is overwritten.
    if (!IsPlainState(m_State))
        ShowStandardPointerIfHidden();
    m_State = FREE;
    m_Element = CElement(0, 0, 0);
    m_GetByOctopus = false;
    m_Image.ResetImageId("");
    m_RotationDisabled = false;
}

void CCursor::OnRightClick(int32_t, int32_t)
{
    // Without an element the click puts away a held bonus; in the FREE state it changes nothing.
    if (!IsCarrying()) {
        SetState(FREE);
        return;
    }
    // Clicks during a turn are dropped, not queued.
    if (m_RotationDisabled || m_Element.m_IsRotating)
        return;
    m_Element.StartRotationForward();
    PlaySoundResource(kRotation);
    ReportRotation(1);
}

void CCursor::OnMouseWheel(int32_t delta)
{
    if (!IsCarrying() || m_RotationDisabled || m_Element.m_IsRotating)
        return;
    // A negative delta turns forward like the right click; anything else, 0 included, turns
    // backward.
    int32_t const step = delta < 0 ? 1 : -1;
    if (step > 0)
        m_Element.StartRotationForward();
    else
        m_Element.StartRotationBackward();
    ReportRotation(step);
    PlaySoundResource(kRotation);
}

void CCursor::ReportRotation(int32_t step)
{
    if (!IsTutorialRunning())
        return;
    int32_t const positions = m_Element.GetPositions();
    // Adding the number of positions keeps the remainder from going negative: with 4 positions,
    // angle 0 and step -1 this gives 3. An element without positions reports 0 and avoids a
    // division by zero.
    int32_t const reached = positions > 0 ? (m_Element.m_Angle + positions + step) % positions : 0;
    CEventLua::Instance().CallFunction("tutorial_on_rotate_element", { &m_Element, reached });
}

void CCursor::UseBonus()
{
    // Any state other than MEDUSA and PUFFERFISH, the octopus included, reaches the script as -1.
    int32_t const bonus = m_State == MEDUSA ? CBonus::MEDUSA : m_State == PUFFERFISH ? CBonus::PUFFERFISH : -1;
    CEventLua::Instance().CallFunction("on_bonus_used", { bonus });
    // The medusa has a separate action picture, which must be in place before the animation
    // starts; the others play the picture they already show.
    if (m_State == MEDUSA)
        m_Image.ResetImageId(kMedusaAction);
    m_Image.PlayAnimationOnce();
}

int32_t CCursor::GetBonusType() const
{
    return TranslateKindCode(m_State);
}

void CCursor::DrawBonusCount(Engine::Graphics& g)
{
    // Only these two bonuses show a count; the octopus states draw none.
    if (m_State != MEDUSA && m_State != PUFFERFISH)
        return;
    int32_t const count = StockOf(GetBonusType());
    if (count == 0)
        return;
    // Keeps the tint, font and colour set below from carrying over into later drawing.
    g.PushState();
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    // Parts that cannot be read keep the defaults above: "10 20 30" leaves alpha at 255, and an
    // empty text gives opaque black.
    std::sscanf(Constant("color").c_str(), "%d %d %d %d", &red, &green, &blue, &alpha);
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::sscanf(
        Constant(m_State == MEDUSA ? "pos_text_medusa" : "pos_text_spatter").c_str(), "%f %f", &offsetX, &offsetY);
    g.SetTintImages(true);
    Engine::Font* font = Engine::gAppBase && Engine::gAppBase->m_ResourceManager
        ? Engine::gAppBase->m_ResourceManager->GetFont(Constant("font"))
        : nullptr;
    if (font) {
        g.SetFont(font);
        g.SetColor(Engine::Color(red, green, blue, alpha));
        g.DrawString(
            std::to_string(count), static_cast<int>(m_Pos.m_X + offsetX), static_cast<int>(m_Pos.m_Y + offsetY));
    }
    g.PopState();
}

}

/*
 * Runs the fireplace of a level: it burns pieces the cursor brings, goes out for a while
 * afterwards, can be lit again by a fire piece, and sells wood that raises the fire level.
 * m_DelayTimeLeft is the clock of an outage: OnElementBurnt sets it, Update counts it down and
 * ApplyFade turns it into scale, rise and alpha, while ApplyFlare sizes a burning flame. The fire
 * level itself lives in CPlayerInfo, and SetFireLevel derives the out-time and the images from it.
 * StartLevel has to place the fire before drawing or clicks can match the level.
 */
#include "game/play/features/Fire.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/AppBase.h"
#include "engine/graphics/Image.h"
#include "game/core/data/Constants.h"
#include "game/core/script/EventLua.h"
#include "game/play/Level.h"
#include "game/play/cursor/Cursor.h"
#include "game/play/effects/LevelEffects.h"
#include "game/play/element/Element.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    constexpr char const* kGlowImage = "IMAGE_FIREPLACE_GLOW";
    // Just under 1000: ApplyFlare turns 999 into a pulse of 1, so the flare begins near normal
    // size, while 1000 would begin at the full 500.
    constexpr float kFlareTime = 999.0f;
    constexpr int32_t kRelightFadeTime = 500;

    // The length of the shrink and of the grow-back, and how far the flame
    // rises while out.
    float ScaleTime()
    {
        return CConstants::Instance().GetFloatValue("fire", "scale_time");
    }
    float AddY()
    {
        return CConstants::Instance().GetFloatValue("fire", "add_y");
    }

    // The running level's state: over means won, lost or ending.
    CLevel const* RunningLevel()
    {
        return CPlayerInfo::Instance().GetLevel();
    }
    bool IsLevelOver()
    {
        CLevel const* level = RunningLevel();
        return level
            && (level->m_State == CLevel::WIN || level->m_State == CLevel::LOSE || level->m_State == CLevel::ENDING);
    }
    bool IsTutorial()
    {
        CLevel const* level = RunningLevel();
        return level && level->IsTutorial();
    }

    bool IsCarrying(CCursor const& cursor)
    {
        return cursor.m_State == CCursor::ELEMENT_STATE || cursor.m_State == CCursor::OCTOPUS_ELEMENT;
    }

    // The cursor lets its piece go: free from carrying, the octopus from
    // carrying what the octopus took.
    void EmptyCursor(CCursor& cursor)
    {
        cursor.m_Element = CElement(0, 0, 0);
        cursor.SetState(cursor.m_State == CCursor::ELEMENT_STATE ? CCursor::FREE : CCursor::OCTOPUS);
    }

    Engine::TRect<int32_t> ImageRect(Engine::Vector2 const& position, CImage const& image)
    {
        return Engine::TRect<int32_t>(static_cast<int32_t>(position.m_X), static_cast<int32_t>(position.m_Y),
            static_cast<int32_t>(image.m_Dimensions.m_X), static_cast<int32_t>(image.m_Dimensions.m_Y));
    }

}

FireInfoT& CFire::m_Info = CFireSettings::m_Info;

int32_t CFire::GetFireLevel()
{
    // The player's level is read through this clamp, which keeps the array indexes that
    // SetFireLevel builds from it in range.
    return std::clamp(CPlayerInfo::Instance().m_FireLevel, 0, kMostFireLevel);
}

float CFire::GetBaseScale(int32_t level)
{
    // Level 0 gives 0.85 and level 2 gives 1.05.
    return static_cast<float>(0.85 + 0.1 * static_cast<double>(level));
}

CFire::CFire()
    : m_Delay(m_Info.delay_0)
    , m_Image(m_Info.image, 0, 0)
    , m_Fireplace(m_Info.fireplace_image, 0, 0)
    , m_Glow(kGlowImage, 0, 0)
    , m_Wood(m_Info.wood_image, 0, 0)
    , m_LightWood(m_Info.wood_light, 0, 0)
{
    m_Rect.m_Width = static_cast<int32_t>(m_Image.m_Dimensions.m_X);
    m_Rect.m_Height = static_cast<int32_t>(m_Image.m_Dimensions.m_Y);
    // Also writes the clamped level back to the player.
    SetFireLevel(GetFireLevel());
    ApplyFade();
    m_Image.AddFlags(CImage::CENTER_POS);
}

CFire::~CFire() = default;

void CFire::StartLevel(CCampaign::CLevelInfo const& level)
{
    // Ends an outage left from the level before: Update clears m_IsFaded once it finds no time
    // left.
    m_DelayTimeLeft = 0.0f;
    m_WoodEnabled = level.m_Number >= m_Info.wood_start_level && level.m_Number != CCampaign::kTutorialNumber;
    // Without a location the fire keeps the position and the bonus flag it had.
    if (!level.m_Location)
        return;
    m_Pos = level.m_Location->m_FirePos;
    m_Rect.m_X = static_cast<int32_t>(m_Pos.m_X);
    m_Rect.m_Y = static_cast<int32_t>(m_Pos.m_Y);
    m_IsBonus = level.m_IsBonus;
    // m_FirePos becomes the foot of the flame, the middle of the cel's lower edge: a corner at
    // 100, 200 and a cel of 80 by 60 give 140, 260. PlaceFlame scales from this point, so the foot
    // stays put.
    m_FirePos = m_Pos;
    if (m_Image.m_Image) {
        m_FirePos.m_X += 0.5f * static_cast<float>(m_Image.m_Image->GetCelWidth());
        m_FirePos.m_Y += static_cast<float>(m_Image.m_Image->GetCelHeight());
    }
    m_FireControl.SetPosition(m_Rect.m_X + m_Rect.m_Width / 2, m_Rect.m_Y + m_Rect.m_Height / 2);
    // Needs m_FirePos, as it places the flame, and has to come before GetWoodRect, whose size is
    // that of the wood image chosen here.
    SetFireLevel(GetFireLevel());
    Engine::TRect<int32_t> const wood = GetWoodRect();
    m_WoodControl.SetPosition(wood.m_X + wood.m_Width / 2, wood.m_Y + wood.m_Height / 2);
}

void CFire::SetFireLevel(int32_t level)
{
    // A level outside the range asks for the next one, which only the levels
    // 0 and 1 may take: from 2 on such a request does nothing.
    if (level < 0 || level > kMostFireLevel) {
        level = GetFireLevel() + 1;
        if (level >= kMostFireLevel)
            return;
    }
    int32_t const oldDelay = m_Delay;
    if (level == 0) {
        m_Delay = m_Info.delay_0;
        m_Fireplace.ResetImageId(m_Info.fireplace_image);
        m_Wood.ResetImageId(m_Info.wood_image);
    } else {
        // The arrays begin at level 1, as level 0 has settings of its own.
        size_t const index = static_cast<size_t>(level - 1);
        m_Delay = m_Info.delay[index];
        m_Fireplace.ResetImageId(m_Info.fireplace_images[index]);
        m_Wood.ResetImageId(m_Info.wood_images[index]);
    }
    // A running outage keeps its share of the new out-time. Without an old
    // out-time there is no share to keep: the outage starts over with the new
    // one, rather than becoming a number that never counts down.
    if (m_DelayTimeLeft > 0.0f) {
        // With 4000 of an old 8000 ms left, a new out-time of 6000 leaves 3000.
        if (oldDelay > 0)
            m_DelayTimeLeft = static_cast<float>(m_Delay) / static_cast<float>(oldDelay) * m_DelayTimeLeft;
        else
            m_DelayTimeLeft = static_cast<float>(m_Delay);
    }
    // Stored before ApplyFade, which takes the flame's scale from the player's level.
    CPlayerInfo::Instance().m_FireLevel = level;
    ApplyFade();
}

float CFire::GetEffectiveDelay() const
{
    float const delay = static_cast<float>(m_Delay);
    // The factor must match the one OnElementBurnt uses for water; otherwise the shrink would not
    // start together with the outage.
    return m_IsDoused ? delay * 1.5f : delay;
}

void CFire::PlaceFlame(float scale, float addY)
{
    // Scaled first, because the rectangle is built from the size after scaling. A foot at 140, 260
    // and a size of 80 by 60 give a corner at 100, 200.
    m_Image.SetScale(scale);
    float const width = m_Image.m_Dimensions.m_X;
    float const height = m_Image.m_Dimensions.m_Y;
    m_Rect = Engine::TRect<int32_t>(static_cast<int32_t>(m_FirePos.m_X - 0.5f * width),
        static_cast<int32_t>(m_FirePos.m_Y - height + addY), static_cast<int32_t>(width), static_cast<int32_t>(height));
}

void CFire::ApplyFade()
{
    float const base = GetBaseScale(GetFireLevel());
    float scale = base;
    m_AddY = 0.0f;
    int32_t alpha = 255;
    if (m_IsFaded) {
        // k is 0 for the full flame and 1 for none. With a delay of 8000 and a scale time of 500,
        // 7750 ms left is halfway through the shrink and 250 halfway through the grow-back: both
        // give k = 0.5, three quarters of the base scale and an alpha of 127. In between the flame
        // stays invisible.
        float const t = m_DelayTimeLeft;
        float const delay = GetEffectiveDelay();
        float const scaleTime = ScaleTime();
        float const rise = AddY();
        // Without a shrink time the flame is gone at once and back at once.
        bool const shrinking = scaleTime > 0.0f && t > delay - scaleTime;
        if (shrinking || t < scaleTime) {
            float const k = shrinking ? (delay - t) / scaleTime : t / scaleTime;
            scale = base - 0.5f * base * k;
            m_AddY = -rise * k;
            // The clamp is needed when the time has run below 0: k is then negative and the
            // product exceeds 255.
            alpha = std::clamp(static_cast<int32_t>((1.0f - k) * 255.0f), 0, 255);
        } else {
            scale = 0.5f * base;
            m_AddY = -rise;
            alpha = 0;
        }
    }
    m_Image.SetAlpha(alpha);
    PlaceFlame(scale, m_AddY);
}

void CFire::ApplyFlare()
{
    float const base = GetBaseScale(GetFireLevel());
    float scale = base;
    if (!m_IsFaded) {
        int32_t const time = static_cast<int32_t>(m_FlareTime);
        // Rises and falls once as the time runs down: 999 gives 1, 500 gives 500 and 0 gives 0.
        // The peak is 1.5 times the base scale.
        int32_t const pulse = time < 500 ? time % 500 : 500 - time % 500;
        scale = base + static_cast<float>(pulse) * static_cast<float>(0.5 * base / 500.0);
    }
    PlaceFlame(scale, 0.0f);
}

void CFire::Update(float elapsed, bool paused)
{
    bool const over = IsLevelOver();
    bool const tutorial = IsTutorial();
    // This branch and the next outage branch exclude each other, so no update takes the time off
    // twice. A tutorial goes on counting here even when its level is over, but not while paused.
    if (m_IsFaded && !paused && (tutorial || !over)) {
        // In manual mode the time stands still, so the outage lasts until the mode is switched
        // off.
        if (!m_ManualDropFire)
            m_DelayTimeLeft -= elapsed;
        if (m_DelayTimeLeft <= 0.0f) {
            m_DelayTimeLeft = 0.0f;
            m_IsFaded = false;
        }
        // Also needed in the update that ends the outage: it puts the alpha back to 255, which
        // ApplyFlare does not touch.
        ApplyFade();
    }
    if (m_IsFaded && !tutorial && (paused || over)) {
        // A held level keeps the outage but lets a running shrink or
        // grow-back finish.
        float const t = m_DelayTimeLeft;
        float const delay = GetEffectiveDelay();
        float const scaleTime = ScaleTime();
        // With 8000 and 500, a time from 7500 to just under 8000, or from 500 down to 0, moves on;
        // 8000 itself does not, so a shrink that has not begun waits. The time may fall below 0
        // here, and the next update then ends the outage.
        if ((t > 0.0f && t <= scaleTime) || (t >= delay - scaleTime && t < delay)) {
            if (!m_ManualDropFire)
                m_DelayTimeLeft -= elapsed;
            ApplyFade();
        } else if (t <= 0.0f) {
            m_DelayTimeLeft = 0.0f;
            m_IsFaded = false;
        }
    }
    if (!m_IsFaded) {
        m_FlareTime -= elapsed;
        if (m_FlareTime <= 0.0f) {
            m_FlareTime = 0.0f;
            // Kept through the outage, whose effective length depends on it, and dropped once the
            // fire burns without a flare.
            m_IsDoused = false;
        }
        ApplyFlare();
    }
    m_Image.Update(elapsed);
    m_Fireplace.Update(elapsed);
    m_Glow.Update(elapsed);

    m_GlowTime += elapsed;
    if (static_cast<int32_t>(m_GlowTime) >= 1000)
        m_GlowTime = static_cast<float>(static_cast<int32_t>(m_GlowTime) % 1000);
    double const phase = static_cast<double>(static_cast<int32_t>(m_GlowTime) % 1000) / 1000.0 * 6.28;
    // The alpha swings between about 110 and 250 once a second, whether the fire burns or is out.
    m_Glow.SetAlpha(static_cast<int32_t>(std::floor(std::sin(phase) * 70.0 + 180.0)));

    m_Wood.Update(elapsed);
    m_FireControl.Update(elapsed);
    m_WoodControl.Update(elapsed);
    for (FireEffectPtr const& effect : m_Effects)
        effect->Update(elapsed);
    m_Effects.erase(std::remove_if(m_Effects.begin(), m_Effects.end(),
                        [](FireEffectPtr const& effect) { return effect->m_Finished; }),
        m_Effects.end());
}

void CFire::Draw(Engine::Graphics& g)
{
    int32_t const placeX = static_cast<int32_t>(m_Pos.m_X + m_Info.fireplace_offset.m_X);
    int32_t const placeY = static_cast<int32_t>(m_Pos.m_Y + m_Info.fireplace_offset.m_Y);
    m_Fireplace.Draw(g, placeX, placeY);
    m_Glow.Draw(g, placeX, placeY);
    m_Image.Draw(g, static_cast<int32_t>(m_FirePos.m_X),
        static_cast<int32_t>(m_FirePos.m_Y - 0.5f * m_Image.m_Dimensions.m_Y + m_AddY));
    int32_t const woodX = static_cast<int32_t>(m_Pos.m_X + m_Info.wood_offset.m_X);
    int32_t const woodY = static_cast<int32_t>(m_Pos.m_Y + m_Info.wood_offset.m_Y);
    // The highlight lies under the wood.
    if (m_IsLightWood && GetFireLevel() < kMostFireLevel)
        m_LightWood.Draw(g, woodX, woodY);
    if (m_WoodEnabled)
        m_Wood.Draw(g, woodX, woodY);
    for (FireEffectPtr const& effect : m_Effects)
        effect->Draw(g);
}

Engine::TRect<int32_t> CFire::GetWoodRect() const
{
    // The offset is the one Draw uses, so the click area lies on the picture; its size follows the
    // current wood image.
    return ImageRect(Engine::Vector2(m_Pos.m_X + m_Info.wood_offset.m_X, m_Pos.m_Y + m_Info.wood_offset.m_Y), m_Wood);
}

void CFire::PlaceControls()
{
    m_FireControl.SetPosition(m_Rect.m_X + m_Rect.m_Width / 2, m_Rect.m_Y + m_Rect.m_Height / 2);
    Engine::TRect<int32_t> const wood = GetWoodRect();
    m_WoodControl.SetPosition(wood.m_X + wood.m_Width / 2, wood.m_Y + wood.m_Height / 2);
}

void CFire::OnElementBurnt(CElement const& element)
{
    if (m_IsBonus)
        return;
    if (element.m_TypeElement == CElement::FIRE) {
        m_FlareTime = kFlareTime;
        ApplyFlare();
        return;
    }
    if (element.m_TypeElement == CElement::WATER) {
        m_DelayTimeLeft = static_cast<float>(m_Delay) * 1.5f;
        m_IsDoused = true;
    } else {
        m_DelayTimeLeft = static_cast<float>(m_Delay);
    }
    // Set before ApplyFade, which would otherwise show the full flame.
    m_IsFaded = true;
    ApplyFade();
}

// Each path returns false; what happened shows only in the cursor, the fire and the player's
// record.
bool CFire::BurnOrRelight(int32_t x, int32_t y, CCursor& cursor)
{
    bool const out = m_DelayTimeLeft > 0.0f;
    m_FireControl.OnMouseDown(x, y, CScriptArg(&cursor), out);
    // A copy, because EmptyCursor replaces the cursor's piece while the effects still need it.
    CElement const carried = cursor.m_Element;
    if (out) {
        if (carried.m_TypeElement != CElement::FIRE)
            return false;
        // A fire piece lights the fire again: the grow-back starts at once.
        m_DelayTimeLeft = ScaleTime();
        if (CLevel* level = CPlayerInfo::Instance().GetLevel())
            level->AddEffect(std::make_shared<level_effects::CFadeElementEffect>(carried, kRelightFadeTime));
        EmptyCursor(cursor);
        return false;
    }
    if (!IsCarrying(cursor))
        return false;
    CHintManager::Instance().RemoveHintFromControl(carried.GetHintId());
    CPlayerInfo& player = CPlayerInfo::Instance();
    player.m_IsDestroyElementInFire = true;
    CPlayerInfo::StatAddDestroyedElements(1);
    if (Engine::gAppBase && Engine::gAppBase->Is3DAccelerated() && carried.m_TypeElement != CElement::FIRE)
        m_Effects.push_back(std::make_shared<CMeltEffect>(carried));
    // A piece the octopus fetched burns without putting the fire out.
    if (cursor.m_State != CCursor::OCTOPUS_ELEMENT)
        OnElementBurnt(carried);
    player.m_Flags |= 0x10;
    int32_t const bonus = carried.m_Bonus.GetType();
    if (bonus != CBonus::NONE && bonus != CBonus::kRandom)
        player.m_Statistic.m_AnimalMissed = true;
    // Comes last, because it changes the cursor state tested above.
    EmptyCursor(cursor);
    return false;
}

bool CFire::OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor)
{
    if (CPlayerInfo::Instance().m_IsBonusLevel || IsLevelOver() || (clicks != 1 && clicks != 2) || !cursor)
        return false;
    // Makes the next OnMouseMove do nothing unless the button is released first.
    m_ClickGuard = true;
    if (Contains(x, y))
        BurnOrRelight(x, y, *cursor);
    // The cursor may have been emptied by the burn, so the same click can buy.
    if (m_WoodEnabled && GetWoodRect().Contains(x, y) && cursor->m_State == CCursor::FREE) {
        int32_t const level = GetFireLevel();
        m_WoodControl.OnMouseDown(x, y, CScriptArg(cursor), false);
        CPlayerInfo& player = CPlayerInfo::Instance();
        // The limit is tested first, so no cost is asked for past the last level. At level 1 the
        // price of level 2 decides, and points equal to it are enough.
        if (level < kMostFireLevel && player.m_Points >= GetFireUpgradeCost(level + 1)) {
            player.AddPoints(-GetFireUpgradeCost(level + 1));
            SetFireLevel(level + 1);
            player.m_Flags |= 0x20;
            return true;
        }
    }
    return false;
}

bool CFire::OnMouseUp(int32_t, int32_t, int32_t, CCursor*)
{
    m_ClickGuard = false;
    return false;
}

bool CFire::OnMouseMove(int32_t x, int32_t y, CCursor* cursor)
{
    if (CPlayerInfo::Instance().m_IsBonusLevel || IsLevelOver() || !cursor)
        return false;
    if (m_ClickGuard) {
        m_ClickGuard = false;
        return false;
    }
    bool overFire = false;
    if (Contains(x, y)) {
        // Raised on entry and only while the fire burns. Entering during an outage sets
        // m_IsOverFire too, so the event then waits until the mouse has left and come back.
        if (!m_IsOverFire && !m_IsFaded)
            CEventLua::Instance().CallFunction("on_mouse_enter", { kFireControlId, CScriptArg(cursor) });
        bool const carrying = IsCarrying(*cursor);
        if (!m_IsFaded && m_Image.m_Id == m_Info.image && carrying)
            m_Image.SetImageId(m_Info.image_on);
        if (m_Image.m_Id == m_Info.image_on && !carrying)
            m_Image.SetImageId(m_Info.image);
        m_FireControl.OnMouseEnter();
        m_FireControl.OnMouseMove(x, y);
        m_IsOverFire = true;
        overFire = true;
    } else {
        if (m_IsOverFire)
            m_Image.SetImageId(m_Info.image);
        m_IsOverFire = false;
        m_FireControl.OnMouseLeave();
    }
    if (m_WoodEnabled) {
        bool const overWood = GetWoodRect().Contains(x, y) && cursor->m_State == CCursor::FREE;
        m_IsLightWood = overWood;
        if (overWood) {
            if (!m_IsOverWood)
                CEventLua::Instance().CallFunction("on_mouse_enter", { kWoodControlId, CScriptArg(cursor) });
            if (Engine::gAppBase)
                Engine::gAppBase->SetCursor(1);
            m_WoodControl.OnMouseEnter();
            m_WoodControl.OnMouseMove(x, y);
            m_IsOverWood = true;
            return true;
        }
        m_WoodControl.OnMouseLeave();
        m_IsOverWood = false;
    }
    return overFire;
}

void CFire::SetManualDropFire(bool manual)
{
    m_ManualDropFire = manual;
    if (!manual)
        return;
    // Leaves just the grow-back to run. In manual mode Update holds the time here, so the flame
    // returns only after the mode is switched off.
    m_DelayTimeLeft = ScaleTime();
    m_IsFaded = true;
    ApplyFade();
}

void CFire::StartScale()
{
    // Skips the rest of an outage and goes straight to the grow-back; a burning fire is left
    // alone.
    if (m_IsFaded)
        m_DelayTimeLeft = ScaleTime();
}

}

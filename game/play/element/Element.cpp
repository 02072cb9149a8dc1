/*
 * Runs one piece of the play field: its timers, its drawing, its hit test and its lookups in the
 * type catalogue. The Start methods, fade and MoveTo only arm a flag and a countdown; Update
 * advances them, and Draw turns the resulting angle, alpha and position into sprites, lights and
 * overlays. m_Type is the key to nearly everything else, since shapes, centres, images and score
 * are read from the type's record and not stored in the piece. Copies have their own fields and
 * effect list but point to the same effect objects and hint control.
 */
#include "game/play/element/Element.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/app/AppBase.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/play/cursor/Cursor.h"
#include "game/play/effects/BonusEffect.h"
#include "game/play/effects/GlowEffects.h"
#include "game/play/effects/KindEffects.h"
#include "game/play/effects/LightSource.h"
#include "game/play/effects/RainbowEffect.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // One rotation step turns the piece by 60 degrees in the negative sense.
    constexpr float kStepAngle = -1.0471667f;
    // A third of this equals the size of kStepAngle, so a turn computed from kPi ends on the same
    // angle as a piece at rest on that step.
    constexpr float kPi = 3.1415f;
    constexpr float kRotationTime = 100.0f;
    constexpr float kMoveSpeed = 150.0f;
    // The peak of the tremble's sine in radians, about three degrees (3.1415 / 60).
    constexpr float kTrembleAmplitude = 0.0523583f;

    ElementTypeRecord const& RequireType(int32_t type)
    {
        ElementTypeRecord const* record = GetElementType(type);
        if (!record)
            throw std::runtime_error("Element without type");
        return *record;
    }

    int32_t WrapStep(int32_t step)
    {
        // The remainder of a negative number is negative in C++, hence the added 6: -1 gives -1,
        // then 5, and stays 5, while 6 gives 0.
        return ((step % 6) + 6) % 6;
    }

    bool Is3DAccelerated()
    {
        return Engine::gAppBase && Engine::gAppBase->Is3DAccelerated();
    }

    // The running level's cursor draws the element it carries without the
    // depth overlay.
    bool IsCarriedByCursor(CElement const* element)
    {
        // Compares addresses, so a copy of the carried piece does not count as carried.
        CCursor const* cursor = CPlayerInfo::Instance().GetCursor();
        return cursor && element == &cursor->m_Element;
    }

}

// m_Type has to stay declared before m_Bonus: members are initialised in declaration order, and
// the bonus constructor reads the type through the owner pointer.
CElement::CElement(int32_t type, int32_t bonus, int32_t kind)
    : m_Type(type)
    , m_Bonus(this, bonus)
    , m_Image(nullptr, 0, 0)
    , m_DepthImage(nullptr, 0, 0)
    , m_TypeElement(kind)
    , m_HintControl(std::make_shared<CHintControl>(-1))
{
    // The images come first because the effects below are built from this piece, and the rainbow
    // copies the picture that m_Image holds.
    TakeTypeImages();
    BuildGroupPool();
    if (m_Bonus.GetType() != CBonus::NONE)
        AddEffect(std::make_shared<element_effects::CBonusEffect>(*this));
    AttachKindEffects();
}

// CBonus has no copy constructor, so the bonus is rebuilt from its type with this piece as owner.
// That picks the animal from the table row again, whereas assignment takes over the source's
// animal.
CElement::CElement(CElement const& other)
    : save::CSaveObject(other)
    , m_Type(other.m_Type)
    , m_Bonus(this, other.m_Bonus.GetType())
    , m_Image(other.m_Image)
    , m_DepthImage(other.m_DepthImage)
{
    // Also fills m_HintControl, which the initialisers above leave empty and which SetPos and
    // Update use without a null test.
    CopyState(other);
}

CElement& CElement::operator=(CElement const& other)
{
    if (this == &other)
        return *this;
    m_Bonus = other.m_Bonus;
    CopyState(other);
    return *this;
}

// Carries every field except m_Bonus, which both callers handle themselves. A field added to the
// class must be added here too, or copies lose it. The effect list is copied but its objects are
// shared, so adding an effect to one copy later does not show in the other.
void CElement::CopyState(CElement const& other)
{
    m_Type = other.m_Type;
    m_Pos = other.m_Pos;
    m_Angle = other.m_Angle;
    m_Image = other.m_Image;
    m_DepthImage = other.m_DepthImage;
    m_RainbowImage = other.m_RainbowImage;
    m_Effects = other.m_Effects;
    m_IsFading = other.m_IsFading;
    m_FadeTime = other.m_FadeTime;
    m_FadeTimeLeft = other.m_FadeTimeLeft;
    m_IsScaling = other.m_IsScaling;
    m_ScaleTime = other.m_ScaleTime;
    m_ScaleTimeLeft = other.m_ScaleTimeLeft;
    m_ScaleFrom = other.m_ScaleFrom;
    m_ScaleTo = other.m_ScaleTo;
    m_IsRotating = other.m_IsRotating;
    m_TimeLeft = other.m_TimeLeft;
    m_FAngle = other.m_FAngle;
    m_RotateSign = other.m_RotateSign;
    m_IsTremble = other.m_IsTremble;
    m_AddAngle = other.m_AddAngle;
    m_TrembleTime = other.m_TrembleTime;
    m_TrembleTimeLeft = other.m_TrembleTimeLeft;
    m_IsMoving = other.m_IsMoving;
    m_Speed = other.m_Speed;
    m_TargetPos = other.m_TargetPos;
    m_TypeElement = other.m_TypeElement;
    m_StopChange = other.m_StopChange;
    m_UpdateCount = other.m_UpdateCount;
    m_GroupTypes = other.m_GroupTypes;
    m_Alpha = other.m_Alpha;
    m_HintControl = other.m_HintControl;
}

void CElement::TakeTypeImages()
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    if (!record)
        return;
    m_Image.ResetImageHandle(record->m_Image);
    // The record keeps ownership of the depth image; the sprite only gets the bare pointer.
    m_DepthImage.ResetImageHandle(record->m_DepthImage.get());
}

// Collects the types a changing piece may turn into: those of the level's creation list that share
// this type's group. With a list of 2, 5 and 9 in groups 2, 3 and 2, a piece of group 2 gets 2 and
// 9. Group 1, an unknown type or a missing configuration leaves the pool empty, and Update then
// never changes the type.
void CElement::BuildGroupPool()
{
    m_GroupTypes.clear();
    ElementTypeRecord const* own = GetElementType(m_Type);
    CCampaign::CCreationConfig const* config = CCampaign::GetCreationConfig(CPlayerInfo::Instance().GetLevelIndex());
    if (!own || !config || own->m_Group == 1)
        return;
    // Indices the catalogue does not have take no part in the pool.
    for (int32_t const type : config->m_Elements) {
        ElementTypeRecord const* record = GetElementType(type);
        if (record && record->m_Group == own->m_Group)
            m_GroupTypes.push_back(type);
    }
}

void CElement::AttachKindEffects()
{
    switch (m_TypeElement) {
    case RAINBOW:
        // Made before the effect, so the piece passed to the effect's constructor already shows
        // its silhouette.
        MakeRainbowImage();
        AddEffect(std::make_shared<element_effects::CRainbowEffect>(*this));
        break;
    case WATER: AddEffect(std::make_shared<element_effects::CWaterElementEffect>(*this)); break;
    case FIRE: AddEffect(std::make_shared<element_effects::CFireElementEffect>(*this)); break;
    default: break;
    }
}

// Position changes should go through here, since writing m_Pos alone leaves the hint control
// behind. The control takes whole pixels, with 12.9 cut to 12, and as copies share it, it stands
// where the last positioned copy put it.
void CElement::SetPos(Engine::Vector2 const& position)
{
    m_Pos = position;
    m_HintControl->SetPosition(static_cast<int32_t>(position.m_X), static_cast<int32_t>(position.m_Y));
}

void CElement::SetPos(float x, float y)
{
    SetPos(Engine::Vector2(x, y));
}

void CElement::MoveBy(Engine::Vector2 const& delta)
{
    SetPos(m_Pos.m_X + delta.m_X, m_Pos.m_Y + delta.m_Y);
}

void CElement::MoveTo(Engine::Vector2 const& target)
{
    m_IsMoving = true;
    m_TargetPos = target;
    // Scales the direction to kMoveSpeed: from (0, 0) to (30, 40) the length is 50 and the speed
    // is (90, 120) pixels per second.
    float const dx = target.m_X - m_Pos.m_X;
    float const dy = target.m_Y - m_Pos.m_Y;
    float length = std::sqrt(dx * dx + dy * dy);
    // Avoids dividing by zero when the piece is already at its target.
    if (length <= 0.01f)
        length = 1.0f;
    m_Speed = Engine::Vector2(dx * kMoveSpeed / length, dy * kMoveSpeed / length);
}

void CElement::RotateStep()
{
    SetAngle(m_Angle + 1);
}

void CElement::SetAngle(int32_t angle)
{
    // Keeps the step within 0 to 5, which GetGridOffset relies on when it uses m_Angle directly as
    // an index.
    m_Angle = WrapStep(angle);
}

// Only arms the turn; m_Angle keeps the old step until Update finishes it, so the shape and the
// hit test do not change halfway.
void CElement::StartRotation(int32_t sign)
{
    if (!GetElementType(m_Type) || m_IsRotating)
        return;
    m_TimeLeft = kRotationTime;
    m_IsRotating = true;
    m_RotateSign = sign;
    // GetDrawAngle switches to m_FAngle as soon as the flag is set, so it must start at the
    // current step or the piece would jump if drawn before the next Update.
    m_FAngle = -static_cast<float>(m_Angle) * kPi / 3.0f;
}

void CElement::StartRotationForward()
{
    StartRotation(1);
}

void CElement::StartRotationBackward()
{
    StartRotation(-1);
}

void CElement::StartTremble(bool on)
{
    // Turning on a tremble that already runs leaves its swing alone. A swing to one side lasts 450
    // to 599 milliseconds; the sign of m_TrembleTime holds the side, while m_TrembleTimeLeft
    // starts positive.
    if (on && !m_IsTremble) {
        m_AddAngle = 0.0f;
        float const length = static_cast<float>(Rand() % 150 + 450);
        float const sign = Rand() % 2 != 0 ? -1.0f : 1.0f;
        m_TrembleTime = sign * length;
        m_TrembleTimeLeft = length;
    }
    m_IsTremble = on;
    if (!on)
        m_AddAngle = 0.0f;
}

namespace {

    // Drops every effect but the rainbow: a fading or shrinking piece keeps only that.
    void KeepOnlyRainbow(std::vector<element_effects::ElementEffectPtr>& effects)
    {
        // Shortens only this piece's list; a copy that shares the dropped effects keeps them.
        effects.erase(std::remove_if(effects.begin(), effects.end(),
                          [](element_effects::ElementEffectPtr const& effect) {
                              return !dynamic_cast<element_effects::CRainbowEffect*>(effect.get());
                          }),
            effects.end());
    }

}

// Unlike StartScale, a second call restarts the countdown. A time of 0 causes no division, because
// the next Update finds nothing left and sets the alpha to 0 directly.
void CElement::fade(int32_t time)
{
    m_FadeTime = time;
    m_FadeTimeLeft = static_cast<float>(time);
    m_IsFading = true;
    KeepOnlyRainbow(m_Effects);
}

void CElement::StartScale(int32_t time, float from, float to)
{
    if (m_IsScaling)
        return;
    m_ScaleTime = time;
    m_ScaleTimeLeft = static_cast<float>(time);
    m_ScaleFrom = from;
    m_ScaleTo = to;
    m_IsScaling = true;
    KeepOnlyRainbow(m_Effects);
}

// The two times drive different things: secondTime runs the sprite, fade, scale, turn and move,
// while firstTime runs the hint control, the tremble and the effects. Both are in milliseconds.
void CElement::Update(float firstTime, float secondTime)
{
    // Type changes are counted in calls of Update, not in time: a "time_length" of 60 allows one
    // at the 60th call, the 120th and so on.
    ++m_UpdateCount;
    CConstants& constants = CConstants::Instance();
    int32_t timeLength = 0;
    constants.GetInt("random_element", "time_length", timeLength);

    // A "time_length" of 0 or less never changes the type.
    if (m_TypeElement == CHANGING && timeLength > 0 && m_UpdateCount % timeLength == 0 && !m_StopChange
        && !m_GroupTypes.empty()) {
        size_t index = 0;
        // If the draw hits the present type, a neighbour in the pool takes its place. With a pool
        // of 3, 5 and 8, type 5 drawn at index 1 becomes 8, and type 8 drawn at index 2, the last,
        // steps back to 5.
        if (m_GroupTypes.size() > 1) {
            index = static_cast<size_t>(Rand()) % m_GroupTypes.size();
            if (m_GroupTypes[index] == m_Type)
                index = index + 1 == m_GroupTypes.size() ? index - 1 : index + 1;
        }
        m_Type = m_GroupTypes[index];
        LoadTypeImage();
    }

    m_Image.Update(secondTime);
    m_HintControl->Update(firstTime);

    if (m_IsFading) {
        m_FadeTimeLeft -= secondTime;
        if (m_FadeTimeLeft > 0.0f) {
            // This alpha belongs to the sprite and is separate from m_Alpha. With 125 of 500
            // milliseconds left it is 63.75, cut to 63.
            m_Image.SetAlpha(static_cast<int32_t>(m_FadeTimeLeft / static_cast<float>(m_FadeTime) * 255.0f));
        } else {
            m_Image.SetAlpha(0);
            m_IsFading = false;
        }
    }

    if (m_IsScaling) {
        m_ScaleTimeLeft -= secondTime;
        if (m_ScaleTimeLeft <= 0.0f) {
            m_ScaleTimeLeft = 0.0f;
        } else {
            float const angle = constants.GetFloatValue("bonus_piranhas", "angle");
            // Linear between the two factors: from 1 to 0 over 400 milliseconds, 100 left means
            // three quarters done and a scale of 0.25.
            float const scale
                = m_ScaleFrom + (m_ScaleTo - m_ScaleFrom) * (1.0f - m_ScaleTimeLeft / static_cast<float>(m_ScaleTime));
            // The piece spins as it shrinks, in proportion to 1 - scale. A turn running at the
            // same time overwrites this angle below.
            m_FAngle = -(angle * kPi / 180.0f) * (1.0f - scale);
            m_Image.SetScale(scale);
        }
    }

    if (m_IsRotating) {
        m_TimeLeft -= secondTime;
        if (m_TimeLeft > 0.0f) {
            // The fraction of the turn done is added to the old step: step 1 turning forward with
            // 25 milliseconds left is drawn at step 1.75.
            m_FAngle
                = (static_cast<float>(m_Angle) + static_cast<float>(m_RotateSign) * (1.0f - m_TimeLeft / kRotationTime))
                * -kPi / 3.0f;
        } else {
            // Wraps the step first and then takes the angle from it, so a forward turn from step 5
            // ends at 0 and not at a full circle.
            SetAngle(m_Angle + m_RotateSign);
            m_IsRotating = false;
            m_FAngle = -static_cast<float>(m_Angle) * kPi / 3.0f;
        }
    }

    if (m_IsMoving) {
        // The speed is per second and the time in milliseconds, hence the 1000: 90 pixels per
        // second over 16 milliseconds is 1.44 pixels. MoveBy ends in SetPos, so the hint control
        // follows.
        MoveBy(Engine::Vector2(m_Speed.m_X * secondTime / 1000.0f, m_Speed.m_Y * secondTime / 1000.0f));
        auto const arrived = [](float remaining, float velocity) {
            return (remaining >= 0.0f && velocity <= 0.0f) || (remaining <= 0.0f && velocity >= 0.0f);
        };
        if (arrived(m_TargetPos.m_X - m_Pos.m_X, m_Speed.m_X) || arrived(m_TargetPos.m_Y - m_Pos.m_Y, m_Speed.m_Y)) {
            SetPos(m_TargetPos);
            m_IsMoving = false;
        }
    }

    if (m_IsTremble) {
        m_TrembleTimeLeft -= firstTime;
        // The sine is about zero both when a swing starts and when it runs out, so changing sides
        // at this moment causes no visible jump. Halfway through it reaches the full amplitude.
        if (m_TrembleTimeLeft <= 0.0f) {
            m_TrembleTime = -m_TrembleTime;
            m_TrembleTimeLeft = std::fabs(m_TrembleTime);
        }
        m_AddAngle = std::sin(m_TrembleTimeLeft / m_TrembleTime * kPi) * kTrembleAmplitude;
    }

    // Removal comes before updating, so an effect that finishes during this call stays in the
    // list, and is still drawn, until the next Update.
    m_Effects.erase(std::remove_if(m_Effects.begin(), m_Effects.end(),
                        [](element_effects::ElementEffectPtr const& effect) { return effect->IsFinished(); }),
        m_Effects.end());
    // An effect may append to the list while it updates (a delayed effect hands
    // over its inner one), so walk by index over the effects present now.
    size_t const count = m_Effects.size();
    for (size_t i = 0; i < count; ++i) {
        // The pointer is copied because an append can reallocate the list while the effect runs.
        // Effects may add to the list here but must not shorten it, or i could pass its end.
        element_effects::ElementEffectPtr const effect = m_Effects[i];
        effect->Update(firstTime, *this);
    }
}

float CElement::GetDrawAngle() const
{
    float angle = m_IsRotating || m_IsScaling ? m_FAngle : static_cast<float>(m_Angle) * kStepAngle;
    if (Is3DAccelerated())
        angle += m_AddAngle;
    return angle;
}

void CElement::DrawSprite(
    Engine::Graphics& g, CImage& sprite, Engine::Vector2 const& topLeft, float angle, Engine::Vector2 const& center)
{
    int32_t const x = static_cast<int32_t>(topLeft.m_X);
    int32_t const y = static_cast<int32_t>(topLeft.m_Y);
    // Angles under 0.01 radians, such as a tremble near its rest point, take the plain draw. Both
    // paths cut the corner to whole pixels.
    if (std::fabs(angle) < 0.01f)
        sprite.Draw(g, x, y);
    else
        sprite.DrawTransformed(g, x, y, angle, static_cast<int32_t>(center.m_X), static_cast<int32_t>(center.m_Y));
}

void CElement::Draw(Engine::Graphics& g)
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    if (!record)
        return;
    // Saved here and restored at the end, so the tint and colour set for this piece do not reach
    // whatever is drawn next.
    g.PushState();
    for (auto const& effect : m_Effects)
        effect->DrawUnder(g, *this);

    Engine::Vector2 const center = record->m_ImageCenter;
    Engine::Vector2 const topLeft(m_Pos.m_X - center.m_X, m_Pos.m_Y - center.m_Y);
    float const angle = GetDrawAngle();
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, m_Alpha));
    DrawSprite(g, m_Image, topLeft, angle, center);

    // Light cels are drawn at full size, so they would not fit a sprite that is being scaled.
    if (Is3DAccelerated() && !m_IsScaling) {
        for (CLightSource const* light : CLightSource::m_Registry)
            DrawLight(g, *light);
    }

    if (CPlayerInfo::Instance().m_IsBonusLevel && !IsCarriedByCursor(this)) {
        int32_t depth = 0;
        CConstants::Instance().GetInt("bonus_level", "alpha_depth", depth);
        // With both alphas at 255 the sum is just the constant. A sprite faded to 155 with a
        // constant of 180 gives 255 + 155 - 510 + 180 = 80, and anything below zero counts as
        // invisible.
        int32_t const alpha = std::max(0, m_Alpha + m_Image.m_Alpha - 510 + depth);
        g.SetColor(Engine::Color(255, 255, 255, alpha));
        DrawSprite(g, m_DepthImage, topLeft, angle, center);
    }

    for (auto const& effect : m_Effects)
        effect->DrawOver(g, *this);
    g.PopState();
}

void CElement::DrawLight(Engine::Graphics& g, CLightSource const& light)
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    // The light image holds eight cels; one with fewer is not drawn.
    if (!record || !record->m_LightImage || record->m_LightImage->m_NumCols * record->m_LightImage->m_NumRows < 8)
        return;
    Engine::Image* image = record->m_LightImage;
    g.PushState();
    float const angle = GetDrawAngle();
    Engine::Vector2 const center = record->m_ImageCenter;
    int32_t const x = static_cast<int32_t>(m_Pos.m_X - center.m_X);
    int32_t const y = static_cast<int32_t>(m_Pos.m_Y - center.m_Y);
    float dx = light.GetPosition().m_X - m_Pos.m_X;
    float dy = light.GetPosition().m_Y - m_Pos.m_Y;
    if (std::fabs(angle) > 0.01f) {
        // Turns the direction by the drawn angle, so the cel is chosen relative to the piece's own
        // picture and not to the screen.
        float const turnedX = dx * std::cos(angle) - dy * std::sin(angle);
        float const turnedY = dx * std::sin(angle) + dy * std::cos(angle);
        dx = turnedX;
        dy = turnedY;
    }
    int32_t degrees = 0;
    // Handles a light straight above or below apart, as the slope dy / dx would divide by nearly
    // zero.
    if (std::fabs(dx) <= 0.01f) {
        degrees = dy >= 0.0f ? 90 : 270;
    } else {
        degrees = static_cast<int32_t>(std::atan(dy / dx) / kPi * 180.0f);
        if (dx < 0.0f)
            degrees += 180;
        if (degrees < 0)
            degrees += 360;
    }
    // From here u and v both stay within 0 to 359, which keeps the cel indices within 0 to 7.
    int32_t u = 270 - degrees;
    if (u < 0)
        u = 630 - degrees;
    int32_t v = u - 45;
    if (v < 0)
        v = u + 315;
    int32_t const celA = 2 * (u / 90);
    int32_t const celB = 2 * (v / 90) + 1;
    // Makes the light fade together with the sprite.
    float const imageAlpha = static_cast<float>(m_Image.m_Alpha) / 255.0f;
    float const weightA = std::max(0.0f, (1.0f - std::fabs(static_cast<float>(u % 90) - 45.0f) / 45.01f) * imageAlpha);
    float const weightB = std::max(0.0f, (1.0f - std::fabs(static_cast<float>(v % 90) - 45.0f) / 45.01f) * imageAlpha);

    g.SetDrawMode(Engine::DRAWMODE_ADDITIVE);
    g.SetTintImages(true);
    Engine::Color const colour = light.GetColor();
    auto const drawCel = [&](int32_t cel, float weight) {
        g.SetColor(Engine::Color(colour.m_Red, colour.m_Green, colour.m_Blue,
            static_cast<int32_t>(static_cast<float>(colour.m_Alpha) * weight)));
        if (angle == 0.0f) {
            g.DrawImageCelIndex(image, x, y, cel);
        } else {
            Engine::Rect const source = image->GetCelRect(cel);
            g.DrawImageRotatedAround(
                image, x, y, angle, static_cast<int32_t>(center.m_X), static_cast<int32_t>(center.m_Y), &source);
        }
    };
    drawCel(celB, weightB);
    drawCel(celA, weightA);
    g.PopState();
}

bool CElement::ContainsPoint(float x, float y, float margin) const
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    if (!record)
        return false;
    // Moves the point toward m_Pos: from (100, 50) toward (130, 90) the distance is 50, so a
    // margin of 10 gives (106, 58). A margin longer than the distance stops at the position and
    // does not overshoot, and a negative one moves the point away.
    if (margin != 0.0f) {
        float const dx = m_Pos.m_X - x;
        float const dy = m_Pos.m_Y - y;
        float const length = std::sqrt(dx * dx + dy * dy);
        if (length >= 1.0f) {
            if (margin > length) {
                x = m_Pos.m_X;
                y = m_Pos.m_Y;
            } else {
                x += dx / length * margin;
                y += dy / length * margin;
            }
        }
    }
    Engine::Vector2 const center = GetCenter();
    float const lx = x - (m_Pos.m_X - center.m_X);
    float const ly = y - (m_Pos.m_Y - center.m_Y);
    if (lx < 0.0f || ly < 0.0f)
        return false;
    // The shape is a lattice of triangles 40 pixels wide and 35 high, each overlapping the next by
    // half, so a 20-pixel strip belongs to two neighbouring cells.
    int32_t const column = static_cast<int32_t>(lx / 20.0f);
    int32_t const row = static_cast<int32_t>(ly / 35.0f);
    // Strip 5 holds the right half of the triangles of column 4.
    if (column > 5 || row > 4)
        return false;
    // Which of the two triangles that share this 20-pixel strip holds the point:
    // the lattice edge through the strip's vertex decides.
    static float const kRoot3 = std::sqrt(3.0f);
    float const vx = static_cast<float>(20 + 40 * (column / 2));
    float const vy = static_cast<float>(35 * (row + row % 2));
    bool const sameParity = column % 2 == row % 2;
    float const sign = sameParity ? 1.0f : -1.0f;
    float const w = (ly + lx * sign * kRoot3) - (vy + vx * sign * kRoot3);
    // Cell c covers strips c and c + 1, so the answer is this strip's number or the one before. At
    // lx 30, ly 10 the strip is 1, the row 0 and w about -7.3, which gives cell 1; at lx 22 w is
    // about 6.5 and the cell is 0. The outer halves of strips 0 and 5 give -1 and 5, which lie
    // outside the shape.
    int32_t const cell = (w < 0.0f) == sameParity ? column - 1 : column;
    if (cell < 0 || cell > 4)
        return false;
    return GetShape(-1)[5 * cell + row] != 0;
}

void CElement::LoadTypeImage()
{
    m_Image.SetImageHandle(GetTypeImage());
}

void CElement::MakeRainbowImage()
{
    // Works on a copy because the type's picture is used by other pieces too. Without a copy or an
    // application object the piece keeps its normal picture.
    std::shared_ptr<Engine::MemoryImage> copy = element_effects::CopyPicture(m_Image.m_Image);
    if (!copy || !Engine::gAppBase)
        return;
    // m_RainbowImage owns the copy while m_Image gets a bare pointer to it, so the two must be
    // kept together.
    m_RainbowImage = copy;
    m_Image.SetImageHandle(copy.get());
    uint32_t* bits = copy->GetBits();
    int const count = copy->GetWidth() * copy->GetHeight();
    // The alpha bytes are saved because the conversion runs in place and the mask below clears the
    // top byte; they are put back at the end so the outline survives.
    std::vector<uint32_t> alphas(bits, bits + count);
    Engine::gAppBase->ConvertRGBToHSL(bits, bits, count);
    for (int i = 0; i < count; ++i)
        bits[i] &= 0x0000FFFFu;
    Engine::gAppBase->ConvertHSLToRGB(bits, bits, count);
    for (int i = 0; i < count; ++i)
        bits[i] = (bits[i] & 0x00FFFFFFu) | (alphas[static_cast<size_t>(i)] & 0xFF000000u);
    copy->MarkBitsChanged();
}

void CElement::AwardScore()
{
    CPlayerInfo::Instance().AddScore(GetScore(), 1);
    AwardBonus();
}

void CElement::AwardBonus()
{
    // Award does not clear the type, so the bonus is replaced by an empty one afterwards and a
    // second call pays nothing. The assignment keeps this piece as owner.
    m_Bonus.Award();
    if (m_Bonus.GetType() != CBonus::NONE)
        m_Bonus = CBonus(this, CBonus::NONE);
}

void CElement::AddBlinkEffect(int32_t time)
{
    AddEffect(std::make_shared<element_effects::CBlinkEffect>(*this, time));
}

void CElement::AddDelayedInsertEffect(float delay)
{
    // The inner effect is built now, from the piece as it is at this moment, and not when the
    // delay ends.
    AddEffect(std::make_shared<element_effects::CDelayedEffect>(
        delay, std::make_shared<element_effects::COnInsertEffect>(*this)));
}

void CElement::add_blink_effect(float a, float b)
{
    AddEffect(std::make_shared<element_effects::COnInsertWaterElementEffect>(
        *this, static_cast<int32_t>(a), static_cast<int32_t>(b)));
}

void CElement::FireOnInsert(bool inserted)
{
    if (inserted)
        AddEffect(std::make_shared<element_effects::COnInsertEffect>(*this));
    // Raised for a failed insertion as well, and after the effect is attached, so a script already
    // finds it on the piece.
    RaiseEvent("on_insert_element", inserted);
}

std::array<ElementShape, 6> const& CElement::GetShapes() const
{
    return RequireType(m_Type).m_Shapes;
}

ElementShape const& CElement::GetShape(int32_t position) const
{
    ElementTypeRecord const& record = RequireType(m_Type);
    // A piece that looks the same after fewer than six steps stores only its distinct positions:
    // with 2 positions, step 5 uses shape 1.
    int32_t const index = position == -1 ? m_Angle % record.m_Positions : position;
    return record.m_Shapes[static_cast<size_t>(WrapStep(index))];
}

int32_t CElement::GetPositions() const
{
    return RequireType(m_Type).m_Positions;
}

int32_t CElement::GetPositionCount() const
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    // Gives 0 where GetPositions throws, so the result must be checked before it is used as a
    // divisor.
    return record ? record->m_Positions : 0;
}

int32_t CElement::GetPositionIndex() const
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    return record ? m_Angle % record->m_Positions : 0;
}

Engine::Image* CElement::GetTypeImage() const
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    return record ? record->m_Image : nullptr;
}

int32_t CElement::get_element_size() const
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    return record ? record->m_ElementSize : 0;
}

int32_t CElement::get_size() const
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    return record ? record->m_CellCount : 0;
}

int32_t CElement::GetScore() const
{
    ElementTypeRecord const* record = GetElementType(m_Type);
    return record ? record->m_Score : 0;
}

Engine::Color CElement::GetColor() const
{
    return RequireType(m_Type).m_Color;
}

int32_t CElement::GetSinkDepth() const
{
    return RequireType(m_Type).m_SinkDepth;
}

Engine::Vector2 CElement::GetGridOffset() const
{
    // Indexed by the full step and not by the step modulo m_Positions, so the record needs an
    // offset for each of the six steps.
    return RequireType(m_Type).m_Offsets[static_cast<size_t>(m_Angle)];
}

Engine::Vector2 CElement::GetImageCenter() const
{
    return RequireType(m_Type).m_ImageCenter;
}

ElementTypeRecord const& CElement::GetTypeRecord() const
{
    return RequireType(m_Type);
}

Engine::Vector2 CElement::GetBaseCenter() const
{
    return RequireType(m_Type).m_Centers[0];
}

Engine::Vector2 CElement::GetCenter() const
{
    ElementTypeRecord const& record = RequireType(m_Type);
    return record.m_Centers[static_cast<size_t>(m_Angle % record.m_Positions)];
}

Engine::Vector2 CElement::GetCursorCenter() const
{
    ElementTypeRecord const& record = RequireType(m_Type);
    return record.m_CursorCenters[static_cast<size_t>(m_Angle % record.m_Positions)];
}

Engine::Vector2 CElement::GetSize() const
{
    ElementTypeRecord const& record = RequireType(m_Type);
    return record.m_Sizes[static_cast<size_t>(m_Angle % record.m_Positions)];
}

Engine::Vector2 CElement::GetShapeAnchor() const
{
    // Tested first because GetCenter throws for a type without a record.
    if (!GetElementType(m_Type))
        return Engine::Vector2();
    Engine::Vector2 const center = GetCenter();
    // The top left corner of the shape's box, lowered by one row of 35 pixels: a piece at (200,
    // 150) with centre (40, 35) has its anchor at (160, 150).
    return Engine::Vector2(m_Pos.m_X - center.m_X, m_Pos.m_Y - center.m_Y + 35.0f);
}

}

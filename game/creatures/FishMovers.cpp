/*
 * Moves bonus fish, plain fish and sharks over the play field in timed strokes and draws the
 * golden glow. Start draws a stroke's length, drift and speed; Update then runs m_Time down,
 * shifts the owning animal and returns false once the stroke is over, after which Start has to run
 * again. Both fish share Swim, each passing its own state numbers, while the shark has its own
 * cycle of falling, hunting, eating and swimming. Position, direction and click flag live in the
 * animal and are changed in place. Dart and glow numbers come from the shared FishConstants.
 */
#include "game/creatures/FishMovers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/windows/WindowSupport.h"
#include "game/creatures/Animal.h"
#include "game/play/Level.h"
#include "game/play/effects/ElementEffects.h"
#include "game/play/element/Element.h"
#include "game/play/stream/Pipeline.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // Each name is put together from the side and a fixed middle part, so side "back" and name
    // "time" read the constant "back_image_time".
    void ReadGlow(CConstants::Group const& values, char const* side, FishConstants::Glow& glow)
    {
        std::string const prefix = std::string(side) + "_image_";
        auto const read
            = [&](char const* name, float& value) { ReadGroupValue(values, (prefix + name).c_str(), value); };
        read("time", glow.m_Time);
        read("min_scale", glow.m_MinScale);
        read("max_scale", glow.m_MaxScale);
        read("min_alpha", glow.m_MinAlpha);
        read("max_alpha", glow.m_MaxAlpha);
        read("min_angle", glow.m_MinAngle);
        read("max_angle", glow.m_MaxAngle);
        // The reader fills floats only, so the switch goes through a local: 0 means normal
        // drawing, any other number additive drawing.
        float additive = 0.0f;
        read("additive_mode", additive);
        glow.m_Additive = additive != 0.0f;
    }

    // The glow's period in whole milliseconds; 0 (no pulse) below one.
    int32_t GlowPeriod(FishConstants::Glow const& glow)
    {
        // Callers take the running time modulo this integer, so they have to test for 0 first. A
        // time of 0.6 would truncate to 0 and divide by zero; 1500.7 gives 1500.
        return glow.m_Time >= 1.0f ? TruncToInt(glow.m_Time) : 0;
    }

    // The frame delay and half the frame count plus one of the sprite's
    // animation, the measures of the shark's jaw; none without animation.
    bool JawMeasures(CImage const& image, int32_t& frameDelay, int32_t& halfCount)
    {
        // On false both outputs stay as the caller set them. With 12 frames halfCount is 12 / 2 +
        // 1 = 7, which makes frame 6 the turning point between opening and closing.
        if (!image.m_Image || !image.m_Image->m_Animation)
            return false;
        frameDelay = image.m_Image->m_Animation->m_FrameDelay;
        halfCount = image.GetFrameCount() / 2 + 1;
        return true;
    }

    // Callers give the band in swimming order, rear end first, so x1 is the larger value for a
    // shark heading left. Both ends are cut to whole pixels, and null means that nothing was
    // found.
    CElement* NearestFloating(CPipeline& pipeline, float x1, float x2, int32_t direction)
    {
        std::vector<CElement*> found;
        pipeline.FindNearestElement(TruncToInt(x1), TruncToInt(x2), direction, found);
        return found.empty() ? nullptr : found.front();
    }

}

// All zero until the readers run, which leaves the glow off, since GlowPeriod then gives 0 for
// both sides.
FishConstants FishConstants::s_Values;

// The readers write straight into the static s_Values and the movers look there at each step, so
// fish already swimming pick up newly loaded numbers.
void FishConstants::RegisterReaders()
{
    CConstants::RegisterGroupReader("interactive_animal", [](CConstants::Group const& values) {
        ReadGroupValue(values, "score_fish_acc_time", s_Values.m_AccTime);
        ReadGroupValue(values, "score_fish_reaction_time", s_Values.m_ReactionTime);
        ReadGroupValue(values, "score_fish_fast_k", s_Values.m_FastK);
    });
    CConstants::RegisterGroupReader("interactive_goldy", [](CConstants::Group const& values) {
        ReadGlow(values, "back", s_Values.m_Back);
        ReadGlow(values, "front", s_Values.m_Front);
    });
}

// Has to run before DriftSpeed, which divides by m_Time. Three passes of an 800 ms animation give
// 2400 ms; without a pass time the drawn count itself stands for milliseconds.
void CSwimMover::StartStrokeTime()
{
    int32_t const passTime = AnimationTime(m_Image);
    int32_t const count = RandRange(m_MinRepeat, m_MaxRepeat);
    m_Time = passTime > 0 ? static_cast<float>(count) * static_cast<float>(passTime) : static_cast<float>(count);
}

// About half of the strokes stay level; the others aim 10 to 40 pixels up or down.
float CSwimMover::DrawDrift(float low, float high) const
{
    float dy = 0.0f;
    if (Rand() % 2 == 0) {
        float const side = Rand() % 2 == 1 ? 1.0f : -1.0f;
        dy = side * static_cast<float>(Rand() % 31 + 10);
    }
    float const y = m_Owner->m_Pos.m_Y;
    // The limits act on level strokes too, so an animal outside the range is led back. At y 300
    // with high 320 a drift of 35 becomes 20. The low limit is tested last and wins if low exceeds
    // high.
    if (y + dy > high)
        dy = static_cast<float>(TruncToInt(high - y));
    if (y + dy < low)
        dy = static_cast<float>(TruncToInt(low - y));
    return dy;
}

// A drift of 30 pixels over 2400 ms comes to 12.5 pixels a second. A stroke of no length gets
// speed 0 instead of a division by zero.
float CSwimMover::DriftSpeed(float dy) const
{
    return m_Time > 0.0f ? dy / (m_Time / 1000.0f) : 0.0f;
}

CBonusFishMover::CBonusFishMover(CAnimal* owner, std::string const& text)
    : CSwimMover(owner)
{
    CSetupText fields(text);
    m_Image.ResetImageId(fields.Word());
    m_Speed = fields.Float();
    m_MinRepeat = fields.Int();
    m_MaxRepeat = fields.Int();
    m_OnMouseMove = fields.Int();
    m_GlowImage.ResetImageId("IMAGE_TROPHY_AWARD_GLOW");
    m_GlowImage.AddFlags(CImage::CENTER_POS);
    m_FocusImage.ResetImageId("IMAGE_TROPHY_FOCUS");
    m_FocusImage.AddFlags(CImage::CENTER_POS);
    m_State = 1;
}

// The members are copied first and the owner replaced afterwards, so that the copy moves its own
// animal and not the one it was copied from.
CBonusFishMover::CBonusFishMover(CAnimal* owner, CBonusFishMover const& other)
    : CBonusFishMover(other)
{
    m_Owner = owner;
}

bool CBonusFishMover::Start()
{
    CAnimal& animal = *m_Owner;
    animal.m_IsFalling = false;
    animal.ShowActionImage(m_Image);
    m_State = 1;
    StartStrokeTime();
    float const dy = DrawDrift(static_cast<float>(animal.m_MinY), static_cast<float>(animal.m_MaxY));
    // Smaller (deeper) bonus fish swim slower by the square of their size.
    float const area = animal.m_Scale * animal.m_Scale;
    // Swim multiplies each step by the scale once more. At scale 0.5 the speed here is a quarter
    // of m_Speed and the distance covered an eighth.
    m_Vel.m_X = m_Speed * area;
    m_Vel.m_Y = DriftSpeed(dy) * area;
    return true;
}

// m_ReactionTime counts down, so the first branch is the slowing at the end and the second the
// speeding up at the start. With m_AccTime 200, m_ReactionTime 600 and m_FastK 2 the total is
// 1000: the factor is 1 at 1000 left, 2 at 900, 3 from 800 to 200, and 2 again at 100.
float CBonusFishMover::DartFactor() const
{
    FishConstants const& constants = FishConstants::Get();
    float const accTime = constants.m_AccTime;
    float const total = 2.0f * accTime + constants.m_ReactionTime;
    float const t = m_ReactionTime;
    if (accTime > 0.0f && t < accTime)
        return 1.0f + constants.m_FastK * t / accTime;
    if (accTime > 0.0f && t > total - accTime)
        return 1.0f + constants.m_FastK * (total - t) / accTime;
    return 1.0f + constants.m_FastK;
}

void CBonusFishMover::PulseGlow()
{
    FishConstants const& constants = FishConstants::Get();
    CAnimal const& animal = *m_Owner;
    int32_t const t = TruncToInt(m_Time);
    if (int32_t const period = GlowPeriod(constants.m_Back); period > 0) {
        FishConstants::Glow const& glow = constants.m_Back;
        // The wave swings between the two limits: 0.8 and 1.2 give half = 0.2, so the sine's -1
        // yields 0.8 and its +1 yields 1.2, before the animal's own scale.
        float const half = (glow.m_MaxScale - glow.m_MinScale) / 2.0f;
        float const u = static_cast<float>(t % period) / glow.m_Time;
        m_FocusImage.SetScale((half * std::sin(u * 6.283f) + half + glow.m_MinScale) * animal.m_Scale);
    }
    if (int32_t const period = GlowPeriod(constants.m_Front); period > 0) {
        FishConstants::Glow const& glow = constants.m_Front;
        float const half = (glow.m_MaxScale - glow.m_MinScale) / 2.0f;
        // Two waves per period, shifted back a quarter wave so that phase 0 is the smallest size.
        // The back sprite above makes one wave and starts from its middle size.
        float const phase = static_cast<float>(t % period) * 12.566f / glow.m_Time - 1.57075f;
        m_GlowImage.SetScale((half * std::sin(phase) + half + glow.m_MinScale) * animal.m_Scale);
    }
}

// The stroke clock and the vertical drift run on dt, and only the horizontal way is stretched by a
// dart. A darting fish therefore gets further in the same stroke without climbing or sinking
// faster.
bool CBonusFishMover::Swim(float dt, int32_t swimming, int32_t stopped, bool edgeEndsGolden)
{
    CAnimal& animal = *m_Owner;
    FishConstants const& constants = FishConstants::Get();
    m_Time -= dt;
    float distanceTime = dt;
    if (m_Reaction == kDarting) {
        m_ReactionTime -= dt;
        if (m_ReactionTime <= 0.0f) {
            m_ReactionTime = 0.0f;
            m_Reaction = 0;
        }
        // The animation speeds up with the fish.
        distanceTime = dt * DartFactor();
        // Only the extra time goes in here: with dt 20 and a factor of 3 the picture is advanced
        // by 40 ms.
        animal.m_Image.Update(distanceTime - dt);
    }
    if (m_State == swimming) {
        float const halfWidth = 0.5f * animal.GetSize().m_X;
        bool atEdge = true;
        // The fish turns only when it is wholly outside. It is put exactly on the limit and the
        // tests are strict, so the next stroke swims inward without turning again.
        if (animal.m_Pos.m_X < -halfWidth) {
            animal.m_Dir = 1;
            animal.m_Pos.m_X = -halfWidth;
        } else if (animal.m_Pos.m_X > CAnimal::kPlayWidth + halfWidth) {
            animal.m_Dir = -1;
            animal.m_Pos.m_X = CAnimal::kPlayWidth + halfWidth;
        } else {
            atEdge = false;
        }
        if (atEdge) {
            // It waits at the edge until the stroke's time runs out.
            m_State = stopped;
            m_Reaction = 0;
            if (edgeEndsGolden)
                m_IsGolden = false;
            // Leaves without looking at m_Time. With the state now stopped, later calls skip the
            // movement and just let the clock run out.
            return true;
        }
        animal.m_Pos.m_X += static_cast<float>(animal.m_Dir) * m_Vel.m_X * (distanceTime * animal.m_Scale / 1000.0f);
        animal.m_Pos.m_Y += m_Vel.m_Y * (animal.m_Scale * dt / 1000.0f);
        if (animal.m_IsUnderMouse && m_OnMouseMove == 0) {
            m_Time = 0.0f;
            animal.SetState(CAnimal::THINK);
            return true;
        }
        // The test for kDarting keeps a fish that stays under the mouse from restarting its dart
        // at each step. The time set here must equal the total in DartFactor.
        if (animal.m_IsUnderMouse && m_OnMouseMove == 1 && m_Reaction != kDarting) {
            m_Reaction = kDarting;
            m_ReactionTime = 2.0f * constants.m_AccTime + constants.m_ReactionTime;
        }
        // The click is used up here; left set, it would flip the glow back at the next step.
        if (animal.m_IsClicked && m_OnMouseMove == 2) {
            m_IsGolden = !m_IsGolden;
            animal.m_IsClicked = false;
            PlaySoundResource("SOUND_INTERACTIVE_ANIMAL");
        }
        if (m_IsGolden)
            PulseGlow();
    }
    if (m_Time > 0.0f)
        return true;
    m_Time = 0.0f;
    return false;
}

bool CBonusFishMover::Update(float dt)
{
    return Swim(dt, 1, 0, false);
}

// As m_Time counts down, u falls from nearly 1 to 0 within a period, so the sprite turns from the
// max angle to the min angle and then jumps back.
void CBonusFishMover::DrawGlow(
    Engine::Graphics& g, CImage& image, FishConstants::Glow const& glow, float pulseFactor, float pulsePhase)
{
    int32_t const period = GlowPeriod(glow);
    if (!m_IsGolden || period <= 0)
        return;
    CAnimal const& animal = *m_Owner;
    g.PushState();
    g.SetDrawMode(glow.m_Additive ? Engine::DRAWMODE_ADDITIVE : Engine::DRAWMODE_NORMAL);
    float const u = static_cast<float>(TruncToInt(m_Time) % period) / glow.m_Time;
    // Limits of 60 and 160 give 110 plus or minus 50. The clamp holds the opacity within 0 to 255
    // whatever the constants say.
    float const middle = (glow.m_MinAlpha + glow.m_MaxAlpha) / 2.0f;
    float const half = (glow.m_MaxAlpha - glow.m_MinAlpha) / 2.0f;
    int32_t const alpha = std::clamp(TruncToInt(middle + half * std::sin(u * pulseFactor + pulsePhase)), 0, 255);
    float const angle = glow.m_MinAngle + (glow.m_MaxAngle - glow.m_MinAngle) * u;
    g.SetTintImages(true);
    g.SetColor(Engine::Color(255, 255, 255, alpha));
    image.DrawTransformed(g, TruncToInt(animal.m_Pos.m_X), TruncToInt(animal.m_Pos.m_Y), angle, -1, -1);
    g.PopState();
}

void CBonusFishMover::DrawBehind(Engine::Graphics& g)
{
    // The focus pulses twice per period while turning once through its range.
    DrawGlow(g, m_FocusImage, FishConstants::Get().m_Back, 12.566f, -1.57075f);
}

void CBonusFishMover::DrawFront(Engine::Graphics& g)
{
    // One wave per period: u = 0.75 gives 4.712 - 3.1415, the peak, and u = 0.25 the lowest
    // opacity.
    DrawGlow(g, m_GlowImage, FishConstants::Get().m_Front, 6.283f, -3.1415f);
}

CFishMover::CFishMover(CAnimal* owner, std::string const& text)
    : CBonusFishMover(owner, text)
    , m_Fall(owner, 0.0f, 0.0f)
{
    // The base constructor has left 1 here, which is its swimming state but means stopped for this
    // fish.
    m_State = 0;
}

CFishMover::CFishMover(CAnimal* owner, CFishMover const& other)
    : CBonusFishMover(owner, other)
    , m_Fall(owner, other.m_Fall)
{
}

bool CFishMover::Start()
{
    CAnimal& animal = *m_Owner;
    animal.ShowActionImage(m_Image);
    // An animal that is not falling skips the drop, whatever state it was copied or loaded with.
    if (!animal.m_IsFalling)
        m_State = 2;
    if (m_State == 0) {
        m_Fall.Start();
        return true;
    }
    m_State = 2;
    StartStrokeTime();
    float const dy = DrawDrift(static_cast<float>(animal.m_MinY), static_cast<float>(animal.m_MaxY));
    // Unlike the bonus fish, the speed is not reduced by the size here; the scale acts only in
    // Swim.
    m_Vel.m_X = m_Speed;
    m_Vel.m_Y = DriftSpeed(dy);
    return true;
}

bool CFishMover::Update(float dt)
{
    if (m_State == 0) {
        if (!m_Fall.Update(dt)) {
            // The state has to change before Start, which would otherwise begin the fall again
            // while the animal still counts as falling.
            m_State = 2;
            Start();
        }
        return true;
    }
    return Swim(dt, 2, 1, true);
}

CSharkMover::CSharkMover(CAnimal* owner, std::string const& text)
    : CSwimMover(owner)
    , m_Fall(owner, 0.0f, 0.0f)
{
    CSetupText fields(text);
    m_Image.ResetImageId(fields.Word());
    m_EatImage.ResetImageId(fields.Word());
    m_Speed = fields.Float();
    m_MinRepeat = fields.Int();
    m_MaxRepeat = fields.Int();
    m_State = FALLING;
}

CSharkMover::CSharkMover(CAnimal* owner, CSharkMover const& other)
    : CSwimMover(other)
    , m_EatImage(other.m_EatImage)
    , m_Fall(owner, other.m_Fall)
{
    m_Owner = owner;
}

bool CSharkMover::Start()
{
    CAnimal& animal = *m_Owner;
    animal.ShowActionImage(m_Image);
    // No stroke is drawn on this path: m_Vel and m_Time keep their values until Start runs again.
    if (m_State == FALLING) {
        // A shark put back from an earlier level swims at once.
        if (!animal.m_IsFalling)
            m_State = SWIMMING;
        else
            m_Fall.Start();
        return true;
    }
    if (m_State == WAITING)
        m_State = SWIMMING;
    // Restores the plain speed after an eating pass, which doubles it further down.
    m_Vel.m_X = m_Speed;
    StartStrokeTime();
    // EATING survives repeated calls of Start, so one pass can span several strokes until the
    // shark has left the screen.
    if (m_State != EATING) {
        // The range is narrowed by half the height at both ends, so that the whole shark and not
        // just its middle stays inside.
        float const halfHeight = 0.5f * animal.GetSize().m_Y;
        float const dy
            = DrawDrift(static_cast<float>(animal.m_MinY) + halfHeight, static_cast<float>(animal.m_MaxY) - halfHeight);
        m_Vel.m_Y = DriftSpeed(dy);
        return true;
    }
    // The eating pass along the surface, the jaw shut until something is in
    // reach.
    animal.SetImage(m_EatImage);
    animal.FollowDirection();
    if (float waterLine = 0.0f; FindWaterLine(waterLine))
        animal.m_Pos.m_Y = waterLine + 20.0f;
    m_Vel.m_Y = 0.0f;
    m_Vel.m_X = 2.0f * m_Speed;
    // Eat reads this flag as a jaw at rest and starts the animation when a piece comes within
    // reach.
    animal.AddImageFlags(CImage::STOP_ANIMATION);
    return true;
}

// The distance swum while half of the animation plays: scale 1, speed 100, 7 frames of 50 ms give
// 35 pixels.
float CSharkMover::Reach() const
{
    int32_t frameDelay = 0;
    int32_t halfCount = 0;
    if (!JawMeasures(m_Owner->m_Image, frameDelay, halfCount))
        return 0.0f;
    return m_Owner->m_Scale * m_Vel.m_X * static_cast<float>(halfCount) * static_cast<float>(frameDelay) / 1000.0f;
}

void CSharkMover::Eat(float reach)
{
    CPipeline* pipeline = CPipeline::s_Current;
    if (!pipeline)
        return;
    CAnimal& animal = *m_Owner;
    CConstants& constants = CConstants::Instance();
    int32_t mouth = 0;
    constants.GetInt("bonus_piranhas", "mouth_size", mouth);
    float const pullTime = constants.GetFloatValue("bonus_piranhas", "time");
    float const direction = static_cast<float>(animal.m_Dir);
    float const halfWidth = 0.5f * animal.GetSize().m_X;
    float const x = animal.m_Pos.m_X;
    // The mouth lies inside the leading edge: x 400, width 200 and mouth 30 give 470 heading right
    // and 330 heading left.
    float const mouthX = x + direction * (halfWidth - static_cast<float>(mouth));

    // Pieces ahead of the mouth shrink and are pulled towards it.
    float const travel = m_Vel.m_X * (animal.m_Scale * pullTime / 1000.0f);
    if (CElement* element = NearestFloating(
            *pipeline, mouthX, x + direction * (halfWidth - static_cast<float>(mouth) + travel), animal.m_Dir);
        element && !element->m_IsScaling) {
        // Pieces already scaling are passed over, since each step would otherwise start their
        // shrinking afresh.
        element->StartScale(TruncToInt(pullTime), 1.0f, constants.GetFloatValue("bonus_piranhas", "scale_to"));
        element->MoveTo(Engine::Vector2(element->m_Pos.m_X - direction * static_cast<float>(mouth), animal.m_Pos.m_Y));
    }

    // The jaw opens for a piece within its reach.
    int32_t frameDelay = 0;
    int32_t halfCount = 0;
    if (JawMeasures(animal.m_Image, frameDelay, halfCount)
        && NearestFloating(
            *pipeline, mouthX, x + direction * (halfWidth - static_cast<float>(mouth) + reach), animal.m_Dir)) {
        if (animal.m_Image.m_Flags & CImage::STOP_ANIMATION) {
            animal.m_Image.PlayAnimationOnce();
        } else if (int32_t const frame = animal.m_Image.GetFrame(); frame > halfCount - 1) {
            // Closing on nothing: it opens again from the mirrored time.
            animal.m_Image.PlayAnimationOnce();
            // With halfCount 7 and frame 9 this is (12 - 9 + 1) = 4 frame delays, so the jaw goes
            // on from about as far open as it was, now opening.
            animal.m_Image.SetTime(((halfCount - 1) * 2 - frame + 1) * frameDelay);
        }
    }

    // A piece at the mouth is eaten.
    if (CElement* element = NearestFloating(
            *pipeline, x + direction * (halfWidth - static_cast<float>(mouth) - 5.0f), mouthX, animal.m_Dir)) {
        // The effect is built from the piece and so has to come before its removal.
        if (CLevel* level = CPlayerInfo::Instance().GetLevel())
            level->AddEffect(std::make_shared<level_effects::CSpreadEffect>(
                *element, 4000, Engine::Vector2(mouthX, animal.m_Pos.m_Y), 1.0f, -1));
        pipeline->RemoveElement(element, false, false);
        PlaySoundResource("SOUND_SHARK_EAT");
    }
}

// Both distances must be passed, the margin and the reach. The shark is then put back on the
// margin, so a long reach delays the turn but not the return.
bool CSharkMover::TurnOffScreen(float reach)
{
    CAnimal& animal = *m_Owner;
    float const margin = 1.5f * animal.GetSize().m_X;
    if (animal.m_Pos.m_X < -margin && animal.m_Pos.m_X < -reach) {
        animal.m_Dir = 1;
        animal.m_Pos.m_X = -margin;
        return true;
    }
    if (animal.m_Pos.m_X > CAnimal::kPlayWidth + margin && animal.m_Pos.m_X > CAnimal::kPlayWidth + reach) {
        animal.m_Dir = -1;
        animal.m_Pos.m_X = CAnimal::kPlayWidth + margin;
        return true;
    }
    return false;
}

bool CSharkMover::Update(float dt)
{
    CAnimal& animal = *m_Owner;
    if (m_State == FALLING) {
        if (!m_Fall.Update(dt)) {
            m_State = HUNTING;
            Start();
        }
        return true;
    }
    m_Time -= dt;
    if (m_State != WAITING) {
        float const step = dt * animal.m_Scale / 1000.0f;
        animal.m_Pos.m_X += static_cast<float>(animal.m_Dir) * m_Vel.m_X * step;
        animal.m_Pos.m_Y += m_Vel.m_Y * step;
        float const reach = Reach();
        CLevel const* level = CPlayerInfo::Instance().GetLevel();
        // No eating once the level is won, lost or ending; without a level it is allowed.
        bool const mayEat = !level
            || (level->m_State != CLevel::WIN && level->m_State != CLevel::LOSE && level->m_State != CLevel::ENDING);
        if (m_State == EATING && mayEat)
            Eat(reach);
        if (TurnOffScreen(reach)) {
            // Start is called at once instead of after the stroke, so the pass begins right at the
            // edge.
            if (m_State == HUNTING && mayEat) {
                m_State = EATING;
                Start();
                return true;
            }
            if (m_State == EATING) {
                // The pass held the shark at the surface. It gets its new height while still off
                // screen, where the jump does not show.
                float const halfHeight = static_cast<float>(TruncToInt(0.5f * animal.GetSize().m_Y));
                animal.m_Pos.m_Y = DrawHeightBetween(TruncToInt(static_cast<float>(animal.m_MinY) + halfHeight),
                    TruncToInt(static_cast<float>(animal.m_MaxY) - halfHeight));
            }
            // WAITING stands still until m_Time runs out, and the next Start makes it SWIMMING.
            // HUNTING is entered only after a fall, so each drop brings at most one eating pass.
            m_State = WAITING;
        }
    }
    if (m_Time <= 0.0f) {
        m_Time = 0.0f;
        return false;
    }
    if (m_State == SWIMMING && animal.m_IsClicked) {
        PlaySoundResource("SOUND_INTERACTIVE_ANIMAL");
        animal.SetState(CAnimal::THINK);
        animal.m_IsClicked = false;
    }
    return true;
}

}

/*
 * Moves the creepers and octopuses of plain and bonus levels. An animal calls Start when it begins
 * to move and Update with the elapsed milliseconds; true from Update lets the action go on, false
 * makes the controller choose the next one. Creepers keep to a path and octopuses swim in strokes,
 * and m_Time, a random number of animation passes, limits both. On plain levels a falling animal
 * first completes its drop and then starts its normal movement. Position, direction and shown
 * picture belong to the owner, so the movers write to m_Owner.
 */
#include "game/creatures/CreeperMovers.h"

#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

CCreeperMover::CCreeperMover(CAnimal* owner, std::string const& text)
    : CExecuter(owner)
{
    // Each call takes the next field of the text, so the order of these lines is the order of the
    // fields.
    CSetupText fields(text);
    m_Image.ResetImageId(fields.Word());
    m_Speed = fields.Float();
    m_MinRepeat = fields.Int();
    m_MaxRepeat = fields.Int();
    m_IsInteractive = fields.Int() != 0;
}

// Copies everything, a running crawl included, through the implicit copy constructor and then puts
// the new owner in place; without that the clone would steer the animal it was copied from.
CCreeperMover::CCreeperMover(CAnimal* owner, CCreeperMover const& other)
    : CCreeperMover(other)
{
    m_Owner = owner;
}

void CCreeperMover::StartCrawl()
{
    int32_t const passTime = AnimationTime(m_Image);
    int32_t const count = RandRange(m_MinRepeat, m_MaxRepeat);
    // Three passes of an 800 ms animation give 2400 ms; for a picture without animation the count
    // itself is taken as milliseconds.
    m_Time = passTime > 0 ? static_cast<float>(count) * static_cast<float>(passTime) : static_cast<float>(count);
}

bool CCreeperMover::Start()
{
    CAnimal& animal = *m_Owner;
    animal.ShowActionImage(m_Image);
    if (!animal.m_IsFalling) {
        StartCrawl();
        return true;
    }
    // The drop: up from where it was freed, over and down onto the path.
    animal.AddImageFlags(CImage::STOP_ANIMATION);
    m_Vel.m_Y = static_cast<float>(-200 - Rand() % 50);
    float const targetX = DrawDropTargetX(animal.m_Pos.m_X);
    float const targetY
        = static_cast<float>(m_Path->Evaluate(TruncToInt(targetX)) - TruncToInt(0.5f * animal.GetSize().m_Y));
    animal.m_TargetPos = Engine::Vector2(targetX, targetY);
    float const seconds = DropFlightTime(targetY - animal.m_Pos.m_Y, m_Vel.m_Y);
    m_Time = 1000.0f * seconds;
    // Spreads the way across evenly over the flight, so that the target is reached as the time
    // runs out: 90 pixels in 1.5 seconds give 60 pixels a second.
    m_Vel.m_X = (targetX - animal.m_Pos.m_X) / seconds;
    m_Acc = 600.0f;
    return true;
}

bool CCreeperMover::TurnAtEdge()
{
    CAnimal& animal = *m_Owner;
    float const halfWidth = 0.5f * animal.GetSize().m_X;
    if (animal.m_Pos.m_X < -halfWidth) {
        animal.m_Dir = 1;
        // Exactly on the limit the strict comparison above is false next time, so the animal
        // crawls back in rather than turning again.
        animal.m_Pos.m_X = -halfWidth;
        return true;
    }
    if (animal.m_Pos.m_X > CAnimal::kPlayWidth + halfWidth) {
        animal.m_Dir = -1;
        animal.m_Pos.m_X = CAnimal::kPlayWidth + halfWidth;
        return true;
    }
    return false;
}

bool CCreeperMover::FinishStep()
{
    CAnimal& animal = *m_Owner;
    if (m_Time <= 0.0f) {
        m_Time = 0.0f;
        return false;
    }
    bool const clicked = animal.m_IsClicked;
    if (!clicked && !(animal.m_IsUnderMouse && m_IsInteractive))
        return true;
    // A plain creeper turns round when clicked, an interactive one stops to
    // think; the new action is already running.
    if (clicked && !m_IsInteractive)
        PlaySoundResource("SOUND_INTERACTIVE_ANIMAL");
    // SetState starts the next action at once, so the method then returns true: false would make
    // the animal's Update ask the controller for another state on top of it.
    animal.SetState(m_IsInteractive ? CAnimal::THINK : CAnimal::TURN);
    animal.m_IsClicked = false;
    m_Time = 0.0f;
    return true;
}

bool CCreeperMover::Update(float dt)
{
    CAnimal& animal = *m_Owner;
    m_Time -= dt;
    if (animal.m_IsFalling) {
        animal.m_Pos.m_X += m_Vel.m_X * dt / 1000.0f;
        animal.m_Pos.m_Y += m_Vel.m_Y * dt / 1000.0f;
        float waterLine = 0.0f;
        // m_UnderWater lets the water be entered only once per drop. The step that enters it takes
        // its remaining time from EnterWater and skips the gravity below.
        if (!m_UnderWater && FindWaterLine(waterLine) && waterLine <= animal.m_Pos.m_Y) {
            m_Time = EnterWater(animal, m_Vel, m_Acc, waterLine);
            m_UnderWater = true;
        } else {
            m_Vel.m_Y += dt * m_Acc / 1000.0f;
        }
        if (m_Time <= 0.0f) {
            // Cleared before Start, which would otherwise begin another drop. Setting the target
            // position removes what the frame-by-frame steps have drifted from it.
            animal.m_IsFalling = false;
            animal.m_Pos = animal.m_TargetPos;
            Start();
        }
        return true;
    }
    if (TurnAtEdge())
        return false;
    animal.m_Pos.m_X += animal.m_Scale * m_Speed * static_cast<float>(animal.m_Dir) * dt / 1000.0f;
    animal.m_Pos.m_Y
        = static_cast<float>(m_Path->Evaluate(TruncToInt(animal.m_Pos.m_X)) - TruncToInt(0.5f * animal.GetSize().m_Y));
    return FinishStep();
}

CBonusCreeperMover::CBonusCreeperMover(CAnimal* owner, std::string const& text)
    : CCreeperMover(owner, text)
{
}

CBonusCreeperMover::CBonusCreeperMover(CAnimal* owner, CBonusCreeperMover const& other)
    : CBonusCreeperMover(other)
{
    m_Owner = owner;
}

bool CBonusCreeperMover::Start()
{
    m_Owner->ShowActionImage(m_Image);
    StartCrawl();
    return true;
}

bool CBonusCreeperMover::Update(float dt)
{
    CAnimal& animal = *m_Owner;
    m_Time -= dt;
    if (TurnAtEdge())
        return false;
    animal.m_Pos.m_X += animal.m_Scale * m_Speed * static_cast<float>(animal.m_Dir) * dt / 1000.0f;
    // Deeper animals walk higher up the screen.
    float const coefficient = CConstants::Instance().GetFloatValue("bonus_level", "animal_creeper_coef");
    // With m_MaxZ 5, layer 2 and a coefficient of 10 the animal walks (5 - 2) * 10 = 30 pixels
    // above the path.
    animal.m_Pos.m_Y = static_cast<float>(m_BonusPath->Evaluate(TruncToInt(animal.m_Pos.m_X)))
        - (static_cast<float>(animal.m_MaxZ) - static_cast<float>(animal.m_Layer)) * coefficient
        - static_cast<float>(TruncToInt(0.5f * animal.GetSize().m_Y));
    if (m_IsInteractive)
        animal.m_Pos.m_Y += 4.0f * animal.m_Scale;
    return FinishStep();
}

CBonusOctopusMover::CBonusOctopusMover(CAnimal* owner, std::string const& text)
    : CExecuter(owner)
{
    CSetupText fields(text);
    m_Image.ResetImageId(fields.Word());
    m_HoverImage = FindImageResource(fields.Word());
    m_StrokeVel.m_X = fields.Float();
    m_StrokeVel.m_Y = fields.Float();
    m_MinRepeat = fields.Int();
    m_MaxRepeat = fields.Int();
    m_Tilt = fields.Float();
}

CBonusOctopusMover::CBonusOctopusMover(CAnimal* owner, CBonusOctopusMover const& other)
    : CBonusOctopusMover(other)
{
    m_Owner = owner;
}

void CBonusOctopusMover::Tilt()
{
    // The tilt leans the octopus forwards whichever way it faces.
    float const angle = m_Tilt * kTiltFactor;
    m_Owner->m_Angle = m_Owner->m_Dir == -1 ? -angle : angle;
}

void CBonusOctopusMover::StartStrokes(int32_t moving)
{
    m_State = moving;
    int32_t const count = RandRange(m_MinRepeat, m_MaxRepeat);
    int32_t const passTime = AnimationTime(m_Image);
    if (passTime <= 0)
        return;
    // For a vertical stroke speed of -60 and a cycle of 1200 ms the acceleration below is 100: the
    // octopus starts upwards at 60 and 1.2 seconds later sinks at 60, back at its starting height.
    float const cycle = static_cast<float>(passTime);
    m_Time = cycle * static_cast<float>(count);
    m_CycleTime = cycle;
    // Over one stroke the vertical speed runs from the stroke's to its negative.
    m_Acc = -2000.0f * m_StrokeVel.m_Y / cycle;
    m_Y = m_Owner->m_Pos.m_Y;
    m_Vel = m_StrokeVel;
    m_Owner->ResetImageTime();
}

bool CBonusOctopusMover::Start()
{
    m_Owner->ShowActionImage(m_Image);
    Tilt();
    StartStrokes(1);
    return true;
}

bool CBonusOctopusMover::UpdateStrokes(float dt, int32_t moving, int32_t stopped)
{
    CAnimal& animal = *m_Owner;
    // The time also runs while stopped, so an octopus at an edge waits there until it is over; the
    // next Start sets it moving, tilted for its new direction.
    m_Time -= dt;
    if (m_State == moving) {
        float const halfWidth = 0.5f * animal.GetSize().m_X;
        bool stoppedNow = false;
        if (animal.m_Pos.m_X < -halfWidth) {
            animal.m_Dir = 1;
            animal.m_Pos.m_X = -halfWidth;
            m_State = stopped;
            stoppedNow = true;
        } else if (animal.m_Pos.m_X > CAnimal::kPlayWidth + halfWidth) {
            animal.m_Dir = -1;
            animal.m_Pos.m_X = CAnimal::kPlayWidth + halfWidth;
            m_State = stopped;
            stoppedNow = true;
        }
        float const seconds = dt / 1000.0f;
        animal.m_Pos.m_X += animal.m_Scale * m_Vel.m_X * static_cast<float>(animal.m_Dir) * seconds;
        animal.m_Pos.m_Y += animal.m_Scale * m_Vel.m_Y * seconds;
        m_Vel.m_Y += seconds * m_Acc;
        m_CycleTime -= dt;
        if (m_CycleTime <= 0.0f || m_Time <= 0.0f || stoppedNow) {
            animal.ResetImageTime();
            // Frame steps do not add up exactly to a full stroke, so each one ends at the height
            // kept by StartStrokes; otherwise the octopus would slowly drift up or down.
            animal.m_Pos.m_Y = m_Y;
            m_CycleTime = static_cast<float>(AnimationTime(m_Image));
            m_Vel = m_StrokeVel;
        }
        // The hover picture while the mouse is on the octopus.
        bool const showsHover = animal.m_Image.m_Image == m_HoverImage;
        if (m_HoverImage && !animal.m_IsUnderMouse && showsHover)
            animal.m_Image.SetImageHandle(m_Image.m_Image);
        else if (m_HoverImage && animal.m_IsUnderMouse && !showsHover)
            animal.m_Image.SetImageHandle(m_HoverImage);
    }
    if (m_Time > 0.0f)
        return true;
    m_Time = 0.0f;
    return false;
}

bool CBonusOctopusMover::Update(float dt)
{
    return UpdateStrokes(dt, 1, 0);
}

COctopusMover::COctopusMover(CAnimal* owner, std::string const& text)
    : CBonusOctopusMover(owner, text)
    , m_Fall(owner, 0.0f, 0.0f)
{
    // The base class begins as moving; 0 makes the first Start drop the octopus if its animal is
    // falling.
    m_State = 0;
}

COctopusMover::COctopusMover(CAnimal* owner, COctopusMover const& other)
    : CBonusOctopusMover(owner, other)
    , m_Fall(owner, other.m_Fall)
{
}

bool COctopusMover::Start()
{
    CAnimal& animal = *m_Owner;
    animal.ShowActionImage(m_Image);
    Tilt();
    if (!animal.m_IsFalling)
        m_State = 2;
    if (m_State == 0) {
        m_Fall.m_DUp = animal.m_Scale * m_StrokeVel.m_Y;
        animal.AddImageFlags(CImage::STOP_ANIMATION);
        m_Fall.Start();
        return true;
    }
    StartStrokes(2);
    return true;
}

bool COctopusMover::Update(float dt)
{
    if (m_State == 0) {
        if (!m_Fall.Update(dt)) {
            // Set before Start, which in state 0 would begin the fall again for an animal still
            // marked as falling.
            m_State = 2;
            Start();
        }
        return true;
    }
    return UpdateStrokes(dt, 2, 1);
}

}

/*
 * Runs the turning, standing still, falling into the water and next-action choice of an animal,
 * each as a part that borrows the animal through m_Owner and writes straight to its position,
 * scale, direction and image flags. The turn, the pause and the fall each need Start first, which
 * sets a countdown in milliseconds; Update then subtracts dt and returns false once the action has
 * ended. The set-up constructors read their fields in text order through CSetupText, while the
 * cloning ones copy another part and then point it at its new owner. The free functions at the top
 * hold the drop arithmetic, which expects seconds and pixels per second.
 */
#include "game/creatures/AnimalComponents.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/graphics/Image.h"
#include "game/core/app/Random.h"
#include "game/core/script/EventLua.h"
#include "game/creatures/Animal.h"
#include "game/play/stream/Pipeline.h"
#include "game/play/stream/Water.h"

namespace kelvo {

int32_t TruncToInt(double value)
{
    // Must come first: every comparison with NaN is false, so it would slip past both limits into
    // the cast, which is undefined for values an int32_t can't hold.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t AnimationTime(CImage const& image)
{
    if (!image.m_Image || !image.m_Image->m_Animation)
        return 0;
    return std::max(image.m_Image->m_Animation->m_TotalTime, 0);
}

float DrawDropTargetX(float x)
{
    float const side = Rand() % 2 == 1 ? 1.0f : -1.0f;
    float const distance = static_cast<float>(Rand() % 100 + 30);
    // The clamp can shorten the jump or even reverse its side: x = 10 with 50 to the left gives
    // -40, which becomes 30.
    return std::clamp(x + distance * side, 30.0f, 770.0f);
}

float DropFlightTime(float rise, float velY)
{
    // Solves rise = velY * t + 300 * t * t for its later root. With velY = -200 and rise = 100 the
    // discriminant is 640000, so t = (800 + 400) / 1200 = 1 second. The floor at 0 keeps the
    // square root real when the target lies above the highest point.
    float const discriminant = std::max(4800.0f * rise + 4.0f * velY * velY, 0.0f);
    return (std::sqrt(discriminant) - 2.0f * velY) / 1200.0f;
}

float DrawHeightBetween(int32_t low, int32_t high)
{
    // The sum is taken in 64 bits so that two large bounds can't overflow. A range of 100 to 50
    // collapses to 75.
    if (high < low)
        low = high = static_cast<int32_t>((static_cast<int64_t>(low) + high) / 2);
    return static_cast<float>(low)
        + static_cast<float>(Rand() % 1000) / 1000.0f * static_cast<float>(static_cast<int64_t>(high) - low);
}

bool FindWaterLine(float& waterLine)
{
    CPipeline const* pipeline = CPipeline::s_Current;
    if (!pipeline || !pipeline->m_Water)
        return false;
    waterLine = static_cast<float>(pipeline->m_Water->m_Y);
    return true;
}

float EnterWater(CAnimal& animal, Engine::Vector2& vel, float& acc, float waterLine)
{
    Engine::Vector2& pos = animal.m_Pos;
    // Moves x back along the path by the distance covered since the line was crossed, so this has
    // to run while pos.m_Y still holds the overshot height. At 10 pixels below the line with a
    // velocity of (50, 200), x goes back by 2.5.
    if (vel.m_Y != 0.0f)
        pos.m_X -= (pos.m_Y - waterLine) / vel.m_Y * vel.m_X;
    pos.m_Y = waterLine;
    vel.m_Y *= 0.25f;
    // The mean of full speed and a fifth of it is 0.6 of the speed, hence 1.2 * 0.5. Entering at
    // 400 leaves 100; a target 120 pixels down then takes 2 seconds at an acceleration of -40,
    // ending at speed 20.
    float seconds = (animal.m_TargetPos.m_Y - pos.m_Y) / (vel.m_Y * 1.2f * 0.5f);
    // A target at or above the line, or no speed left, still takes a moment.
    if (!(seconds >= 0.001f))
        seconds = 0.001f;
    acc = -0.8f * vel.m_Y / seconds;
    vel.m_X = (animal.m_TargetPos.m_X - pos.m_X) / seconds;
    CEventLua::Instance().CallFunction("on_drop_in_water", { animal.m_Id, pos });
    return 1000.0f * seconds;
}

CSetupText::CSetupText(std::string const& text)
    : m_Text(text)
{
}

std::string CSetupText::Word()
{
    // The cast is needed because isspace is undefined for negative char values.
    auto const isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (m_Next < m_Text.size() && isBlank(m_Text[m_Next]))
        ++m_Next;
    size_t const start = m_Next;
    while (m_Next < m_Text.size() && !isBlank(m_Text[m_Next]))
        ++m_Next;
    // Only the returned text is cut; m_Next already stands behind the whole word, so the rest of a
    // long word isn't read as the next field. At the end of the text start equals the size, which
    // substr answers with an empty string.
    return m_Text.substr(start, std::min(m_Next - start, kMaxWord));
}

int32_t CSetupText::Int()
{
    std::string const word = Word();
    long long const value = std::strtoll(word.c_str(), nullptr, 10);
    return static_cast<int32_t>(
        std::clamp<long long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float CSetupText::Float()
{
    std::string const word = Word();
    float const value = std::strtof(word.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

CCreeperController::CCreeperController(CAnimal* owner, std::string const& text)
    : CBasicController(owner)
{
    ReadWeights(text);
}

CCreeperController::CCreeperController(CAnimal* owner, CCreeperController const& other)
    : CCreeperController(other)
{
    // The delegated copy also took over the other part's owner; without this line the clone would
    // steer the animal it was copied from.
    m_Owner = owner;
}

void CCreeperController::ReadWeights(std::string const& text)
{
    // Weights "50 20 30" become [0, 50), [50, 70) and [70, 100) with a total of 100. A weight of 0
    // leaves an empty range that no draw can hit.
    CSetupText fields(text);
    int32_t begin = 0;
    for (auto& range : m_Ranges) {
        // A negative weight counts as none; the total holds at the int range.
        int64_t const end = static_cast<int64_t>(begin) + std::max(fields.Int(), 0);
        range = { begin, static_cast<int32_t>(std::min<int64_t>(end, std::numeric_limits<int32_t>::max())) };
        begin = range[1];
    }
    m_Total = begin;
}

bool CCreeperController::ChooseState()
{
    // Without any weight the draw below would have the upper bound -1.
    if (m_Total <= 0)
        return true;
    int32_t const old = m_Owner->m_State;
    for (int32_t draw = 0; draw < 6; ++draw) {
        int32_t const r = RandRange(0, m_Total - 1);
        for (int32_t state = 0; state < 3; ++state) {
            // Writes the field directly instead of calling SetState, so the chosen action isn't
            // started here.
            if (r >= m_Ranges[state][0] && r < m_Ranges[state][1])
                m_Owner->m_State = state;
        }
        if (m_Owner->m_State != old)
            break;
    }
    return true;
}

CFishController::CFishController(CAnimal* owner, std::string const& text)
    : CCreeperController(owner, text)
{
    CSetupText fields(text);
    // The base constructor read the weights with its own reader, so this one has to step over them
    // to reach the amplitude.
    for (int32_t weight = 0; weight < 3; ++weight)
        fields.Word();
    m_Amplitude = fields.Float();
    m_Frequency = fields.Float();
}

CFishController::CFishController(CAnimal* owner, CFishController const& other)
    : CFishController(other)
{
    m_Owner = owner;
}

bool CFishController::Bob(float dt)
{
    CAnimal& animal = *m_Owner;
    if (animal.m_IsFalling)
        return true;
    if (!m_Inited) {
        m_Y = animal.m_Pos.m_Y;
        m_Inited = true;
    }
    m_Time += dt;
    float const offset
        = std::sin(m_Time * animal.m_Scale / 1000.0f * 6.1415f * m_Frequency) * (m_Amplitude * animal.m_Scale);
    // Adds only the change since the last call, so height changes made by others are kept: offsets
    // of 3 and then 5 move the animal by 3 and then 2.
    animal.m_Pos.m_Y += offset - m_LastDy;
    m_LastDy = offset;
    return true;
}

CRotater::CRotater(CAnimal* owner, std::string const& text)
    : CExecuter(owner)
{
    CSetupText fields(text);
    m_Image.ResetImageId(fields.Word());
}

CRotater::CRotater(CAnimal* owner, CRotater const& other)
    : CRotater(other)
{
    m_Owner = owner;
}

bool CRotater::Start()
{
    CAnimal& animal = *m_Owner;
    m_IsHalfTurn = false;
    if (int32_t const time = AnimationTime(m_Image); time > 0) {
        m_Time = static_cast<float>(time);
        animal.ShowActionImage(m_Image);
        return true;
    }
    // Without a turn animation the animal flips at once.
    m_Time = 0.0f;
    animal.m_Dir = -animal.m_Dir;
    // Counts the turn as already in its second half, so the next Update ends it instead of
    // flipping the animal back.
    m_IsHalfTurn = true;
    animal.AddImageFlags(CImage::STOP_ANIMATION);
    return true;
}

bool CRotater::Update(float dt)
{
    CAnimal& animal = *m_Owner;
    m_Time -= dt;
    if (m_Time > 0.0f)
        return true;
    if (m_IsHalfTurn) {
        m_Time = 0.0f;
        return false;
    }
    // The first pass is over: the direction flips between the two passes, and the countdown
    // restarts at full length. A 400 ms animation thus makes a turn of about 800 ms.
    m_Time = static_cast<float>(AnimationTime(m_Image));
    m_IsHalfTurn = true;
    animal.m_Dir = -animal.m_Dir;
    animal.FollowDirection();
    animal.AddImageFlags(CImage::BACKWARD_ANIMATION);
    animal.ResetImageTime();
    return true;
}

CThinker::CThinker(CAnimal* owner, std::string const& text)
    : CExecuter(owner)
{
    CSetupText fields(text);
    m_Image.ResetImageId(fields.Word());
    m_MinTime = fields.Int();
    m_MaxTime = fields.Int();
    m_MaxRepeat = fields.Int();
    m_OnMouse = fields.Int();
}

CThinker::CThinker(CAnimal* owner, CThinker const& other)
    : CThinker(other)
{
    m_Owner = owner;
}

float CThinker::DrawPause() const
{
    return static_cast<float>(RandRange(m_MinTime, m_MaxTime));
}

bool CThinker::Start()
{
    CAnimal& animal = *m_Owner;
    // Counts the rounds after the first one: a drawn 2 gives three rounds of pause, animation and
    // pause.
    m_RepLeft = RandRange(0, m_MaxRepeat - 1);
    m_State = FIRST_PAUSE;
    m_Time = DrawPause();
    animal.ShowActionImage(m_Image);
    animal.AddImageFlags(CImage::STOP_ANIMATION);
    return true;
}

bool CThinker::Update(float dt)
{
    CAnimal& animal = *m_Owner;
    if (m_OnMouse == 1 && m_State == ANIMATION && animal.m_IsUnderMouse) {
        // The middle frame holds while the mouse stays.
        int32_t const half = AnimationTime(animal.m_Image) / 2;
        // m_Time is what remains of the pass. In a 600 ms pass it is pinned at 300 together with
        // the frame, so the second half plays once the mouse leaves; a mouse arriving with 100 ms
        // left sets the pass back to 300.
        if (static_cast<float>(half) >= m_Time) {
            animal.m_Image.SetTime(half);
            m_Time = static_cast<float>(half);
        } else {
            m_Time -= dt;
        }
    } else {
        m_Time -= dt;
    }
    if (m_Time > 0.0f)
        return true;
    switch (m_State) {
    case FIRST_PAUSE:
        m_Time = static_cast<float>(AnimationTime(m_Image));
        animal.RemoveImageFlags(CImage::STOP_ANIMATION);
        animal.ResetImageTime();
        m_State = ANIMATION;
        return true;
    case ANIMATION:
        m_Time = DrawPause();
        animal.AddImageFlags(CImage::STOP_ANIMATION);
        m_State = LAST_PAUSE;
        return true;
    default:
        // Grants one more round, which is used up just below, so thinking goes on round by round
        // for as long as the mouse is there when a last pause ends.
        if ((m_OnMouse == 1 || m_OnMouse == 2) && animal.m_IsUnderMouse && m_RepLeft < 1)
            m_RepLeft += 1;
        if (m_RepLeft < 1) {
            m_RepLeft -= 1;
            m_Time = 0.0f;
            return false;
        }
        m_RepLeft -= 1;
        m_State = FIRST_PAUSE;
        m_Time = DrawPause();
        return true;
    }
}

CFishFall::CFishFall(CAnimal* owner, float upperMargin, float lowerMargin)
    : CExecuter(owner)
    , m_DUp(upperMargin)
    , m_DDown(lowerMargin)
{
}

CFishFall::CFishFall(CAnimal* owner, CFishFall const& other)
    : CFishFall(other)
{
    m_Owner = owner;
}

bool CFishFall::Start()
{
    CAnimal& animal = *m_Owner;
    m_TargetScale = animal.m_Scale;
    m_Vel.m_Y = static_cast<float>(-200 - Rand() % 50);
    float const targetX = DrawDropTargetX(animal.m_Pos.m_X);
    // Read before the shrinking below, so the landing range leaves room for the animal at its full
    // size.
    Engine::Vector2 const size = animal.GetSize();
    int32_t const halfHeight = TruncToInt(0.5f * size.m_Y);
    float const targetY
        = DrawHeightBetween(TruncToInt(static_cast<float>(animal.m_MinY) + static_cast<float>(halfHeight) + m_DDown),
            TruncToInt(static_cast<float>(animal.m_MaxY) - static_cast<float>(halfHeight) - m_DUp));
    float const seconds = DropFlightTime(targetY - animal.m_Pos.m_Y, m_Vel.m_Y);
    m_Time = 1000.0f * seconds;
    // The upward start speed of at least 200 makes the flight last at least a third of a second,
    // so the divisor isn't zero.
    m_Vel.m_X = (targetX - animal.m_Pos.m_X) / seconds;
    // Must match the gravity built into DropFlightTime, or the planned time and horizontal speed
    // no longer lead to the target.
    m_Acc = 600.0f;
    animal.m_TargetPos = Engine::Vector2(targetX, targetY);
    if (size.m_X > kFallWidth) {
        // Wide animals fall shrunk to 70 pixels and grow back in the water.
        int32_t const naturalWidth = TruncToInt(size.m_X / animal.m_Scale);
        if (naturalWidth > 0) {
            animal.m_Scale = kFallWidth / static_cast<float>(naturalWidth);
            m_DScale = m_TargetScale - animal.m_Scale;
            animal.SetImageScale(animal.m_Scale);
        }
    }
    return true;
}

bool CFishFall::Update(float dt)
{
    CAnimal& animal = *m_Owner;
    m_Time -= dt;
    animal.m_Pos.m_X += m_Vel.m_X * dt / 1000.0f;
    animal.m_Pos.m_Y += m_Vel.m_Y * dt / 1000.0f;
    float waterLine = 0.0f;
    if (m_IsUnderwater) {
        if (m_DScale != 0.0f) {
            // A loaded fall without its time in the water ends now.
            if (m_MaxTime > 0.0f) {
                // Grows linearly from the shrunk scale at entry to the target scale at time 0:
                // with a target of 1 and a difference of 0.5, half the time gives 0.75.
                animal.m_Scale = m_TargetScale - m_DScale * m_Time / m_MaxTime;
                animal.SetImageScale(animal.m_Scale);
            } else {
                m_Time = 0.0f;
            }
        }
        m_Vel.m_Y += dt * m_Acc / 1000.0f;
    } else if (FindWaterLine(waterLine) && waterLine <= animal.m_Pos.m_Y) {
        // Replaces the remaining flight time with the time in the water, so the check below
        // doesn't end the fall on the step that crosses the line.
        m_Time = EnterWater(animal, m_Vel, m_Acc, waterLine);
        m_IsUnderwater = true;
        m_MaxTime = m_Time;
    } else {
        m_Vel.m_Y += dt * m_Acc / 1000.0f;
    }
    if (m_Time > 0.0f)
        return true;
    if (m_IsUnderwater && m_DScale != 0.0f) {
        animal.m_Scale = m_TargetScale;
        animal.SetImageScale(animal.m_Scale);
    }
    animal.m_IsFalling = false;
    // Stepwise integration only comes near the target, so the last step puts the animal exactly on
    // it.
    animal.m_Pos = animal.m_TargetPos;
    return false;
}

}

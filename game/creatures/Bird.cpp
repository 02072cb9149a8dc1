/*
 * Flies a bird across the sky in a straight line until it is hit or has left at either side, and
 * tells the scripts about it once. Update moves the bird and its control together and counts down
 * to the script event; Hit raises that event early if it is still due. Both ends only set m_Dead,
 * after which HitTest refuses the bird.
 */
#include "game/creatures/Bird.h"

#include "engine/app/AppBase.h"
#include "game/core/data/Constants.h"
#include "game/core/script/EventLua.h"
#include "game/play/Level.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // Won, lost or ending: the level is over and its birds fly on.
    bool LevelIsOver()
    {
        CLevel const* level = CPlayerInfo::Instance().GetLevel();
        return level
            && (level->m_State == CLevel::WIN || level->m_State == CLevel::LOSE || level->m_State == CLevel::ENDING);
    }

}

CBird::CBird(std::string const& imageId, Engine::Vector2 const& pos, Engine::Vector2 const& speed, int32_t score,
    int32_t soundId)
    : m_Speed(speed)
    , m_Pos(pos)
    , m_Image(imageId, 0, 0)
    , m_Score(score)
    , m_SoundId(soundId)
    , m_HintTime(CConstants::Instance().GetFloatValue("bird", "hint_time"))
{
    m_Image.AddFlags(CImage::CENTER_POS);
    // The mirroring is settled here once, so a later change of direction would not turn the image.
    if (m_Speed.m_X < 0.0f)
        m_Image.AddFlags(CImage::MIRRORED);
}

void CBird::Update(float dt, bool paused)
{
    m_Image.Update(dt);
    // While paused the image still animates, but flight and hint time stand still, unless the
    // level is over.
    if (paused && !LevelIsOver())
        return;
    // Time comes in milliseconds and speed is per second: a speed of 60 over 50 ms moves the bird
    // by 3.
    float const stepX = m_Speed.m_X * dt / 1000.0f;
    float const stepY = m_Speed.m_Y * dt / 1000.0f;
    m_Pos.m_X += stepX;
    m_Pos.m_Y += stepY;
    m_Control.SetPosition(static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
    float const width = m_Image.m_Dimensions.m_X;
    if (m_Pos.m_X < -width || m_Pos.m_X > kSkyWidth + width)
        m_Dead = true;
    m_Control.Update(dt);
    if (!m_EventCalled) {
        m_HintTime -= dt;
        if (m_HintTime <= 0.0f)
            RaiseCreated();
    }
}

void CBird::Draw(Engine::Graphics& g)
{
    m_Image.Draw(g, static_cast<int32_t>(m_Pos.m_X), static_cast<int32_t>(m_Pos.m_Y));
}

void CBird::Hit()
{
    if (Engine::gAppBase && m_SoundId >= 0)
        Engine::gAppBase->PlaySample(m_SoundId);
    if (!m_EventCalled)
        RaiseCreated();
    m_Dead = true;
}

// The box is centred on the position and excludes its right and bottom edges: 40 wide at x 100, it
// covers 80 to 119.
bool CBird::HitTest(int32_t x, int32_t y) const
{
    if (m_Dead)
        return false;
    float const width = m_Image.m_Dimensions.m_X;
    float const height = m_Image.m_Dimensions.m_Y;
    int32_t const left = static_cast<int32_t>(m_Pos.m_X - 0.5f * width);
    int32_t const top = static_cast<int32_t>(m_Pos.m_Y - 0.5f * height);
    return x >= left && x < left + static_cast<int32_t>(width) && y >= top && y < top + static_cast<int32_t>(height);
}

void CBird::RaiseCreated()
{
    // Set before the call, so a script that hits the bird from inside the event can't raise it
    // again.
    m_EventCalled = true;
    CEventLua::Instance().CallFunction("on_bird_created", { m_Control.m_Id, m_Pos.m_X, m_Pos.m_Y });
}

}

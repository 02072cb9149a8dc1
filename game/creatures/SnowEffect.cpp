#include "game/creatures/SnowEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"
#include "game/creatures/SnowLua.h"

namespace kelvo {

namespace {

    // A float truncated toward zero, held within the range of int32_t (and 0
    // for not-a-number).
    int32_t TruncateToInt(float value)
    {
        if (std::isnan(value))
            return 0;
        float const limit = 2147483520.0f; // the largest float below 2^31
        return static_cast<int32_t>(std::clamp(value, -limit, limit));
    }

    // A flake of scale 0 would live for ever, invisible, and keep its group
    // full: it lives no time at all instead.
    int32_t ScaledLifetime(int32_t lifetime, float scale)
    {
        float const scaled = static_cast<float>(lifetime) / scale;
        return std::isfinite(scaled) ? TruncateToInt(scaled) : 0;
    }

    // The flake's last second: the alpha falls from 255 to 0.
    constexpr float kFadeTime = 1000.0f;

}

CSnowflake::CSnowflake(CImage const& image, Engine::Vector2 const& pos, Engine::Vector2 const& speed,
    Engine::Vector2 const& accel, float scale, int32_t lifetime)
    : m_Image(image)
    , m_Pos(pos)
    , m_Speed(speed)
    , m_Accel(accel)
    , m_Lifetime(lifetime)
{
    m_Image.AddFlags(CImage::MIRRORED);
    m_Image.RandomizeTime();
    m_Image.SetScale(scale);
    m_Speed = Engine::Vector2(m_Speed.m_X * scale, m_Speed.m_Y * scale);
    m_Accel = Engine::Vector2(m_Accel.m_X * scale, m_Accel.m_Y * scale);
    m_Lifetime = ScaledLifetime(lifetime, scale);
}

void CSnowflake::Update(float elapsed)
{
    m_Age += elapsed;
    if (TruncateToInt(m_Age) >= m_Lifetime)
        m_Dead = true;
    m_Image.Update(elapsed);
    float const d = static_cast<float>(elapsed / 1000.0);
    m_Speed.m_X += m_Accel.m_X * d;
    m_Speed.m_Y += m_Accel.m_Y * d;
    m_Pos.m_X += m_Speed.m_X * d;
    m_Pos.m_Y += m_Speed.m_Y * d;
}

void CSnowflake::AdvanceFresh(int32_t time)
{
    m_Age += static_cast<float>(time);
    float const d = m_Age / 1000.0f;
    m_Pos.m_X += m_Speed.m_X * d + 0.5f * m_Accel.m_X * d * d;
    m_Pos.m_Y += m_Speed.m_Y * d + 0.5f * m_Accel.m_Y * d * d;
    m_Speed.m_X += m_Accel.m_X * d;
    m_Speed.m_Y += m_Accel.m_Y * d;
}

void CSnowflake::Draw(Engine::Graphics& g)
{
    bool const fading = m_Age > static_cast<float>(m_Lifetime) - kFadeTime;
    if (fading) {
        double const alpha = static_cast<float>(m_Lifetime - m_Age) * 255.0 / kFadeTime;
        g.SetColor(Engine::Color(255, 255, 255, static_cast<int32_t>(std::clamp(alpha, 0.0, 255.0))));
        g.SetTintImages(true);
    }
    m_Image.Draw(g, TruncateToInt(m_Pos.m_X), TruncateToInt(m_Pos.m_Y));
    if (fading)
        g.SetTintImages(false);
}

CSnowEffect::CSnowEffect(std::string const& script, std::string const& imageId)
    : m_Script(script)
    , m_ImageId(imageId)
    , m_Lua(std::make_unique<CSnowLua>(script))
{
    m_Lua->Run();
    if (!CallScript("init"))
        m_Lua->ReportError(m_Lua->GetState());
    // Start the first flakes somewhere in their lives. A flake without a life
    // has nowhere to start and stays where it was emitted.
    for (auto& [id, flakes] : m_Groups) {
        for (CSnowflake& flake : flakes) {
            if (flake.m_Lifetime > 0)
                flake.AdvanceFresh(Rand() % flake.m_Lifetime);
        }
    }
}

CSnowEffect::~CSnowEffect() = default;

void CSnowEffect::Update(float elapsed)
{
    for (auto& [id, flakes] : m_Groups) {
        for (CSnowflake& flake : flakes)
            flake.Update(elapsed);
    }
    for (auto& [id, flakes] : m_Groups)
        flakes.erase(
            std::remove_if(flakes.begin(), flakes.end(), [](CSnowflake const& flake) { return flake.IsDead(); }),
            flakes.end());
    // A script that fails on one frame fails on every frame: the first message
    // tells the developer, the rest would only flood the output.
    if (CallScript("update"))
        return;
    if (m_UpdateFailed)
        m_Lua->PopErrorMessage();
    else
        m_Lua->ReportError(m_Lua->GetState());
    m_UpdateFailed = true;
}

void CSnowEffect::Draw(Engine::Graphics& g)
{
    for (auto& [id, flakes] : m_Groups) {
        for (CSnowflake& flake : flakes)
            flake.Draw(g);
    }
}

void CSnowEffect::Emit(int32_t id, std::string const& image, Engine::Vector2 const& pos, Engine::Vector2 const& speed,
    Engine::Vector2 const& accel, float scale, int32_t lifetime)
{
    m_Groups[id].emplace_back(CImage(image, 0, 0), pos, speed, accel, scale, lifetime);
}

uint32_t CSnowEffect::CountSnowflakes(int32_t id) const
{
    if (id == -1) {
        size_t count = 0;
        for (auto const& [group, flakes] : m_Groups)
            count += flakes.size();
        return static_cast<uint32_t>(count);
    }
    auto const group = m_Groups.find(id);
    return group == m_Groups.end() ? 0 : static_cast<uint32_t>(group->second.size());
}

void CSnowEffect::CopySnowflakes(CSnowEffect const& other)
{
    m_Groups = other.m_Groups;
    // The other effect's picture may belong to a resource group that is freed
    // after the hand-over (the loading screen's is): its flakes go on with this
    // effect's picture, and every other flake looks its picture up again.
    for (auto& [id, flakes] : m_Groups) {
        for (CSnowflake& flake : flakes) {
            std::string const& image = flake.m_Image.m_Id;
            flake.m_Image.SetImageId(image == other.m_ImageId ? m_ImageId : image);
        }
    }
}

bool CSnowEffect::CallScript(char const* function)
{
    return m_Lua->TryCallFunction(function, { this, m_ImageId }) && m_Lua->TryCallFunction("collectgarbage");
}

CSnowLua::CSnowLua(std::string const& scriptName)
    : CKelvoLua(scriptName, "", FileAccess::None)
{
}

void CSnowLua::ReportError(lua_State* state)
{
    std::printf("-- %s\n", PopErrorMessage().c_str());
    std::fflush(stdout);
}

}

/*
 * Builds the whole burst in the constructor: the piece's cells set the number of shards, the
 * particle system gets its fading action, and the shards are emitted with random speeds and
 * directions. After that, Update only advances the particles and finishes the effect when none are
 * left.
 */
#include "game/play/effects/ElementEffects.h"

#include <algorithm>
#include <string>

#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/text/TextUtilities.h"
#include "game/play/element/Element.h"
#include "particles/game/Particle.h"
#include "particles/game/ParticleSystemActions.h"

namespace kelvo::level_effects {

namespace {

    constexpr int32_t kShardGroup = 0;

    int32_t CountCells(CElement const& element)
    {
        ElementShape const& shape = element.GetTypeRecord().m_Shapes[0];
        return static_cast<int32_t>(std::count_if(shape.begin(), shape.end(), [](uint8_t cell) { return cell != 0; }));
    }

    // A fresh draw of the game's generator as a fraction 0 to 0.999.
    float Fraction()
    {
        return static_cast<float>(static_cast<double>(Rand() % 1000) / 1000.0);
    }

}

int32_t CSpreadEffect::ShardCount(int32_t cells, float factor, int32_t limit)
{
    // 4 cells with a factor of 1.5 give 18 shards, and 1 cell with a factor of 1 gives 6 rather
    // than 3. The limit is applied last and beats the minimum, so a limit of 4 gives 4.
    int32_t const count = std::max(6, static_cast<int32_t>(static_cast<float>(cells * 3) * factor));
    return limit != -1 && count > limit ? limit : count;
}

Engine::Color CSpreadEffect::GetColor(int32_t type)
{
    std::string text;
    CConstants::Instance().GetString("spread_effect", std::to_string(type), text);
    return text.empty() ? Engine::Color(0, 0, 0, 255) : ParseColor(text);
}

CSpreadEffect::CSpreadEffect(
    CElement const& element, int32_t life, Engine::Vector2 const& position, float factor, int32_t limit)
    : m_Particles(std::string(), std::string(), nullptr, false)
{
    Engine::Color const color = GetColor(element.m_Type);
    // Both ends share red, green and blue, so a shard loses opacity without changing its hue.
    m_Particles.AddAction(std::make_shared<CColorDecayParticleAction>(
        color, Engine::Color(color.m_Red, color.m_Green, color.m_Blue, 0), 0));
    int32_t const count = ShardCount(CountCells(element), factor, limit);
    CImage shard("IMAGE_EFFECTS_SPREAD", 0, 0);
    Engine::Vector2 const origin = position.m_X == -1.0f || position.m_Y == -1.0f ? element.m_Pos : position;
    for (int32_t i = 0; i < count; ++i) {
        shard.RandomizeTime();
        CParticle particle(shard, origin, Fraction() * 6.283f, life);
        Engine::Vector2 velocity(0.0f, -750.0f - Fraction() * 240.0f);
        // Negative y is up; the turn spreads the shards up to about 30 degrees to either side, and
        // the positive y acceleration then pulls them back down.
        RotateVector(velocity, Fraction() * 1.0471667f - 0.5235833f);
        particle.m_Velocity = velocity;
        particle.m_Color = color;
        particle.m_Acceleration = Engine::Vector2(0.0f, 1800.0f);
        m_Particles.emit(kShardGroup, particle);
    }
}

void CSpreadEffect::Update(float elapsed)
{
    if (m_Finished)
        return;
    m_Particles.Update(elapsed);
    if (m_Particles.enum_particles() == 0)
        m_Finished = true;
}

void CSpreadEffect::Draw(Engine::Graphics& g)
{
    m_Particles.Draw(g);
}

}

/*
 * Shows a burnt piece melting away. The constructor copies the piece, starts the copy's fade and
 * emits all the haze puffs at once; after that Update and Draw only advance and paint the copy and
 * the puffs. As no puff is added later, an empty particle system means the effect is over.
 */
#include "game/play/features/FireEffects.h"

#include <algorithm>

#include "game/core/app/Random.h"
#include "game/core/text/TextUtilities.h"
#include "particles/game/Particle.h"
#include "particles/game/ParticleSystemActions.h"

namespace kelvo {

namespace {

    constexpr int32_t kFadeTime = 300;
    constexpr int32_t kHazeGroup = 0;

    // A fresh draw of the game's generator as a fraction 0 to 0.999.
    float Fraction(int32_t range)
    {
        return static_cast<float>(static_cast<double>(Rand() % range) / static_cast<double>(range));
    }

}

// The product is cut to a whole number before the limits apply: 3 cells give 7 and so 8 puffs, 4
// give 10, 5 give 12, and 10 or more give 25.
int32_t CMeltEffect::PuffCount(int32_t cells)
{
    int32_t const count = static_cast<int32_t>(static_cast<double>(cells) * 2.5);
    if (count < 10)
        return 8;
    return std::min(count, 25);
}

CMeltEffect::CMeltEffect(CElement const& element)
    : m_Particles(std::string(), std::string(), nullptr, true)
    , m_Element(element)
{
    ElementShape const& shape = element.GetTypeRecord().m_Shapes[0];
    int32_t const cells
        = static_cast<int32_t>(std::count_if(shape.begin(), shape.end(), [](uint8_t cell) { return cell != 0; }));
    Engine::Vector2 const origin = element.m_Pos;
    m_Element.fade(kFadeTime);
    m_Particles.AddAction(std::make_shared<CColorDecayParticleAction>(
        Engine::Color(255, 255, 255, 180), Engine::Color(255, 255, 255, 0), 0));

    CImage haze("IMAGE_EFFECTS_HAZE", 0, 0);
    haze.AddFlags(CImage::CENTER_POS);
    // A piece of size 0 has no radius to scatter the puffs over: they all
    // start at the piece's position (the distance draw is still made, so the
    // sequence of draws stays the same).
    int32_t const radius = (40 * element.get_element_size()) / 7;
    int32_t const count = PuffCount(cells);
    for (int32_t puff = 0; puff < count; ++puff) {
        // Each statement that needs chance makes a single draw, so the order of the draws is fixed
        // by the order of these lines.
        int32_t const life = Rand() % 1000 + 2000;
        float const angle = Fraction(1000) * 6.283f;
        // Negative y is up the screen: a puff rises at 30 to 50, then its course is tilted by up
        // to 45 degrees to either side.
        float const speed = -30.0f - Fraction(1000) * 20.0f;
        Engine::Vector2 velocity(0.0f, speed);
        RotateVector(velocity, Fraction(1000) * 1.57075f - 0.785375f);
        int32_t const distance = Rand();
        Engine::Vector2 offset(radius > 0 ? static_cast<float>(distance % radius) : 0.0f, 0.0f);
        RotateVector(offset, Fraction(1000) * 6.283f);
        CParticle particle(haze, Engine::Vector2(origin.m_X + offset.m_X, origin.m_Y + offset.m_Y), angle, life);
        particle.m_Velocity = velocity;
        particle.set_scaling(0.6f + Fraction(100) * 0.2f, 1.0f);
        particle.m_AngularSpeed = Fraction(1000) * 1.0471667f - 0.52358335f;
        m_Particles.emit(kHazeGroup, particle);
    }
}

void CMeltEffect::Update(float elapsed)
{
    m_Element.Update(elapsed, elapsed);
    m_Particles.Update(elapsed);
    // Puffs live at least 2000 ms and there are never fewer than 8, so the 300 ms fade is over
    // before the count reaches zero.
    if (m_Particles.enum_particles() == 0)
        m_Finished = true;
}

void CMeltEffect::Draw(Engine::Graphics& g)
{
    m_Element.Draw(g);
    m_Particles.Draw(g);
}

}

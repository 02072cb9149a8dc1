#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/core/sprites/Image.h"

struct lua_State;

namespace Engine {
class Graphics;
}

namespace kelvo {

// The game's light particle: a sprite that moves with a velocity and an
// acceleration, turns with an angular speed and acceleration, scales from a
// start to an end scale over its life, may tremble sideways, is tinted by its
// colour and dies when its age reaches its life time (0: never by age).
// A value: particle systems keep copies of the particles scripts emit.
// Times are milliseconds, speeds per second, angles radians.
class CParticle : public CImage {
public:
    // A sprite of the image resource, mirrored at random and started at a
    // random point of its animation.
    CParticle(std::string const& imageId, Engine::Vector2 const& position, float angle, int32_t lifeTime);
    // A copy of the sprite as it is.
    CParticle(CImage const& sprite, Engine::Vector2 const& position, float angle, int32_t lifeTime);

    // One frame: age, animation, speeds, then position and angle by the new
    // speeds, scale and tremble.
    void Update(float elapsed);
    // A possibly long step at once, moved by the exact constant-acceleration
    // path from the old speeds.
    void move_in_time(int32_t elapsed);
    // Tinted by the colour unless it is opaque white; nothing at alpha 0.
    void Draw(Engine::Graphics& g);

    void set_scaling(float start, float end);
    void set_tremble(int32_t period, float amplitude);
    void set_image(std::string const& imageId) { SetImageId(imageId); }
    int32_t get_lifetime() const { return m_LifeTime; }
    // The age in whole milliseconds, truncated.
    int32_t GetAge() const { return static_cast<int32_t>(m_Age); }
    bool IsDead() const { return m_Dead; }

    float GetParticleScale() const { return m_ParticleScale; }
    // Sets the current scale only: an update with differing start and end
    // scales sets it again.
    void SetParticleScale(float scale);

    // "particle_class" (ParticleBindings.cpp of this folder).
    static void RegisterLua(lua_State* state);

    Engine::Vector2 m_Position;
    float m_Angle = 0.0f;
    Engine::Vector2 m_Velocity;
    float m_AngularSpeed = 0.0f;
    Engine::Vector2 m_Acceleration;
    float m_AngularAcceleration = 0.0f;
    float m_TrembleOffset = 0.0f;
    int32_t m_TremblePeriod = 0;
    float m_TrembleAmplitude = 0.0f;
    float m_ParticleScale = 1.0f;
    float m_StartScale = 1.0f;
    float m_EndScale = 1.0f;
    Engine::Color m_Color = Engine::Color(255, 255, 255, 255);
    int32_t m_LifeTime = 0;
    float m_Age = 0.0f;
    bool m_Dead = false;

private:
    // Adds to the age and marks the particle dead at its life time.
    void Age(float elapsed);
    // Scale and tremble offset from the age.
    void FollowAge();
};

}

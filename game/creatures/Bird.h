#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/HintControl.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

// One bird crossing the sky of a level: it flies in a straight line at its
// velocity (pixels per second) with its wings beating, carries a hint control
// that follows it, and tells the event script about itself once
// ("on_bird_created" with its control id and position): after the constant
// "hint_time" of group "bird" of flight, or when it is hit before that. The
// controller removes it once it is dead (hit, or past an edge of the sky).
class CBird {
public:
    // Every bird's hint control has this id; scripts learn it from "on_bird_created".
    static constexpr int32_t kControlId = 20;
    // The sky runs from x = 0 to this x.
    static constexpr float kSkyWidth = 877.0f;

    CBird(std::string const& imageId, Engine::Vector2 const& pos, Engine::Vector2 const& speed, int32_t score,
        int32_t soundId);

    // dt in milliseconds. The wings beat even while paused; a paused level
    // that is still in play holds the bird where it is, a finished one lets it
    // fly on.
    void Update(float dt, bool paused);
    void Draw(Engine::Graphics& g);
    // Plays the hit sound, tells the script about the bird if it has not yet,
    // and marks the bird dead.
    void Hit();
    // Whether the point lies on the bird's picture; never for a dead bird.
    bool HitTest(int32_t x, int32_t y) const;
    int32_t GetScore() const { return m_Score; }
    bool IsDead() const { return m_Dead; }

    Engine::Vector2 m_Speed;
    Engine::Vector2 m_Pos;
    CImage m_Image;
    bool m_Dead = false;
    int32_t m_Score = 0;
    int32_t m_SoundId = -1;
    CHintControl m_Control{ kControlId };
    float m_HintTime = 0.0f;
    bool m_EventCalled = false;

private:
    void RaiseCreated();
};

}

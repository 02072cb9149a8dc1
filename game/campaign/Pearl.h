#pragma once

#include <cstdint>

#include "engine/support/Vector2.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/HintControl.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

// A pearl lying on a grid cell. It waits inactive until its grid releases it;
// then it lives for ten seconds (fading in, its glow turning, fading out) and
// dies unless a piece covers its cell first. Saved as the element "pearl".
class CPearl : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 1171;
    static constexpr float kLifeTime = 10000.0f;

    CPearl();

    void SetActive(bool active) { m_Active = active; }
    // Places the pearl, its images (both drawn centred on the point) and its
    // control.
    void SetPos(Engine::Vector2 const& position);
    // Counts the life down while active; at 0 the pearl turns inactive and dead.
    // Half a second after it was switched on, the event script hears
    // "on_pearl_creation" with the pearl's control id, once per pearl.
    void Update(float elapsed);
    // The glow, turned by GetGlowAngle and drawn additively, then the pearl;
    // both with GetDrawAlpha. Nothing while inactive.
    void Draw(Engine::Graphics& g);
    // The opacity of the pearl: it fades in over the first half second of its
    // life and out over the last, and is opaque (255) in between.
    int32_t GetDrawAlpha() const;
    // The glow turns once every three seconds of the life left.
    float GetGlowAngle() const;

    int32_t Save() override;
    // A time outside the pearl's life (or not a number) is brought into it.
    // Throws CDataError for a row the file does not hold or a place farther
    // than a million pixels (or not a number).
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    bool m_Active = false;
    CImage m_Image;
    CImage m_Glow;
    Engine::Vector2 m_Pos;
    float m_TimeLeft = kLifeTime;
    bool m_Dead = false;
    bool m_Announced = false;
    // Scripts address the pearl by this control's id (the next free one).
    CHintControl m_Control{ -1 };
};

}

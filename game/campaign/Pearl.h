#pragma once

#include <cstdint>

#include "engine/support/Vector2.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"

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
    // Places the pearl and its images (both drawn centred on the point).
    void SetPos(Engine::Vector2 const& position);
    // Counts the life down while active; at 0 the pearl turns inactive and dead.
    void Update(float elapsed);
    void Draw(Engine::Graphics& g);

    int32_t Save() override;
    // Throws CDataError for a row the file does not hold.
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
};

}

#pragma once

#include <cstdint>

#include "game/core/save/SaveObject.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CXmlDataReader;
class CXmlDataWriter;

// The animated water along the bottom of a level's play area: two strips of
// wave frames behind the field and one in front, and the height of the surface
// at any x, where the stream's pieces float. The wave frames are the cels of
// IMAGE_WATER_ANIM, stacked in one column and looked up on every call; without
// that image the water draws nothing and has no surface.
class CWater : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 115;
    static constexpr int32_t kFrameCount = 22;
    static constexpr int32_t kFrameTime = 50;

    CWater() = default;

    // Advances the waves by dt milliseconds.
    void Update(float dt) { m_Time += dt; }
    // The two strips behind the field.
    void Draw(Engine::Graphics* g);
    // The strip in front of the field.
    void DrawFront(Engine::Graphics* g);
    // The screen y of the surface at screen x; -1 without the wave image.
    int32_t GetSurfaceY(int32_t x) const;

    int32_t Save() override;
    // Reads the row into this water; an index outside the rows changes nothing.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    static void RegisterSaveType();

    // Wave amplitude in pixels.
    int32_t m_Amplitude = 4;
    // The water line; the surface lies between m_Y + 10 and m_Y + 2 * m_Amplitude + 10.
    int32_t m_Y = 610;
    // Elapsed water time in milliseconds.
    float m_Time = 0.0f;

private:
    // The wave frame shown at the water time plus the offset.
    int32_t FrameAt(float offset) const;
};

}

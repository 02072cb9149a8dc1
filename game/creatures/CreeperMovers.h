#pragma once

#include <cstdint>
#include <string>

#include "game/creatures/Animal.h"
#include "game/creatures/AnimalComponents.h"

namespace Engine {
class Image;
}

namespace kelvo {

// Crawls along the location's path, turning when it has left the play width;
// a new creeper first drops into the water. From "image speed min_repeat
// max_repeat interactive": a click turns a plain creeper round with a sound,
// an interactive one stops to think when clicked or touched by the mouse.
class CCreeperMover : public CExecuter {
public:
    static constexpr int32_t kTypeId = 7003;

    CCreeperMover(CAnimal* owner, std::string const& text);
    CCreeperMover(CAnimal* owner, CCreeperMover const& other);

    bool Start();
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CImage m_Image{ std::string() };
    float m_Speed = 0.0f;
    int32_t m_MinRepeat = 0;
    int32_t m_MaxRepeat = 0;
    bool m_IsInteractive = false;
    CAnimal::Path const* m_Path = &CAnimal::s_Path;
    float m_Time = 0.0f;
    Engine::Vector2 m_Vel;
    float m_Acc = 0.0f;
    bool m_UnderWater = false;

protected:
    // The crawl's length: a random count of animation passes.
    void StartCrawl();
    // Leaving the play width: turns, stays at the edge and returns true.
    bool TurnAtEdge();
    // The click and mouse reaction and the end of the crawl.
    bool FinishStep();
};

// Crawls along the bonus path, the deeper the higher up the screen; no drop.
class CBonusCreeperMover : public CCreeperMover {
public:
    static constexpr int32_t kTypeId = 7011;

    CBonusCreeperMover(CAnimal* owner, std::string const& text);
    CBonusCreeperMover(CAnimal* owner, CBonusCreeperMover const& other);

    bool Start();
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CAnimal::Path const* m_BonusPath = &CAnimal::s_BonusPath;
};

// Swims in pulsing strokes, rising and sinking once per pass of its animation,
// tilted by its data; shows the hover picture while the mouse is on it. From
// "image hover_image stroke_x stroke_y min_repeat max_repeat tilt". The bonus
// octopus: 0 stopped at an edge, 1 moving.
class CBonusOctopusMover : public CExecuter {
public:
    static constexpr int32_t kTypeId = 7012;
    // Degrees to radians as the octopus turns its tilt.
    static constexpr float kTiltFactor = 0.017444444820284843f;

    CBonusOctopusMover(CAnimal* owner, std::string const& text);
    CBonusOctopusMover(CAnimal* owner, CBonusOctopusMover const& other);

    bool Start();
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CImage m_Image{ std::string() };
    Engine::Image* m_HoverImage = nullptr;
    Engine::Vector2 m_StrokeVel;
    int32_t m_MinRepeat = 0;
    int32_t m_MaxRepeat = 0;
    float m_Tilt = 0.0f;
    int32_t m_State = 1;
    float m_Time = 0.0f;
    float m_CycleTime = 0.0f;
    Engine::Vector2 m_Vel;
    float m_Acc = 0.0f;
    float m_Y = 0.0f;

protected:
    // The strokes of a movement, with the state that means moving: a random
    // count of animation passes; nothing more without animation.
    void StartStrokes(int32_t moving);
    // One step of the strokes; stopped is the state an edge sets.
    bool UpdateStrokes(float dt, int32_t moving, int32_t stopped);
    // The angle for the animal's facing.
    void Tilt();
};

// The octopus of a plain level: 0 falling, 1 stopped at an edge, 2 moving.
class COctopusMover : public CBonusOctopusMover {
public:
    static constexpr int32_t kTypeId = 7007;

    COctopusMover(CAnimal* owner, std::string const& text);
    COctopusMover(CAnimal* owner, COctopusMover const& other);

    bool Start();
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CFishFall m_Fall;
};

}

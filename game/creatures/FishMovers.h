#pragma once

#include <cstdint>
#include <string>

#include "game/creatures/AnimalComponents.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

// What the swimming movers share: timed strokes left or right with a little
// vertical drift inside a height range.
class CSwimMover : public CExecuter {
public:
    CImage m_Image{ std::string() };
    float m_Speed = 0.0f;
    int32_t m_MinRepeat = 0;
    int32_t m_MaxRepeat = 0;
    int32_t m_State = 0;
    float m_Time = 0.0f;
    Engine::Vector2 m_Vel;

protected:
    using CExecuter::CExecuter;

    // The stroke's length: a random count of animation passes.
    void StartStrokeTime();
    // The stroke's vertical drift, kept inside [low, high].
    float DrawDrift(float low, float high) const;
    // The vertical speed that covers the drift over the stroke.
    float DriftSpeed(float dy) const;
};

// The mouse reactions and glow of the fish: the "interactive_animal" and
// "interactive_goldy" constants, taken by their group readers whenever the
// constants load (a missing one is 0).
struct FishConstants {
    float m_AccTime = 0.0f;
    float m_ReactionTime = 0.0f;
    float m_FastK = 0.0f;
    struct Glow {
        float m_Time = 0.0f;
        float m_MinScale = 0.0f;
        float m_MaxScale = 0.0f;
        float m_MinAlpha = 0.0f;
        float m_MaxAlpha = 0.0f;
        float m_MinAngle = 0.0f;
        float m_MaxAngle = 0.0f;
        bool m_Additive = false;
    };
    Glow m_Back;
    Glow m_Front;

    static FishConstants const& Get() { return s_Values; }
    // Enters the two group readers; called once at start-up, before the
    // constants load.
    static void RegisterReaders();

private:
    static FishConstants s_Values;
};

// The fish of a bonus level: swims in the water from the start, never falls.
// From "image speed min_repeat max_repeat on_mouse_move": 0 stops to think
// under the mouse, 1 darts faster for a moment, 2 toggles a golden glow on a
// click. States: 0 stopped at an edge, 1 swimming.
class CBonusFishMover : public CSwimMover {
public:
    static constexpr int32_t kTypeId = 7010;
    static constexpr int32_t kDarting = 2;

    CBonusFishMover(CAnimal* owner, std::string const& text);
    CBonusFishMover(CAnimal* owner, CBonusFishMover const& other);

    bool Start();
    bool Update(float dt);
    // The glow behind and in front of the fish while golden.
    void DrawBehind(Engine::Graphics& g);
    void DrawFront(Engine::Graphics& g);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CImage m_GlowImage{ std::string() };
    CImage m_FocusImage{ std::string() };
    int32_t m_Reaction = 0;
    float m_ReactionTime = 0.0f;
    int32_t m_OnMouseMove = 0;
    bool m_IsGolden = false;

protected:
    // One swimming step with the swimming and stopped states; leaving the
    // play width also ends the golden mode when asked. True while the stroke
    // goes on.
    bool Swim(float dt, int32_t swimming, int32_t stopped, bool edgeEndsGolden);
    // The dart's speed factor for its time left.
    float DartFactor() const;
    // The size pulse of the two glow sprites.
    void PulseGlow();
    // One glow sprite centred on the fish, its opacity pulsing as
    // sin(u * pulseFactor + pulsePhase) over the period.
    void DrawGlow(
        Engine::Graphics& g, CImage& image, FishConstants::Glow const& glow, float pulseFactor, float pulsePhase);
};

// The fish of a plain level: 0 falling, 1 stopped at an edge, 2 swimming; it
// leaves the golden mode at an edge.
class CFishMover : public CBonusFishMover {
public:
    static constexpr int32_t kTypeId = 7005;

    CFishMover(CAnimal* owner, std::string const& text);
    CFishMover(CAnimal* owner, CFishMover const& other);

    bool Start();
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CFishFall m_Fall;
};

// The shark: drops in, swims off screen, comes back along the surface at twice
// its speed eating the floating pieces in front of its mouth, then swims like a
// fish. From "image eat_image speed min_repeat max_repeat". States: 0 falling,
// 1 waiting off screen, 2 swimming, 3 hunting, 4 eating pass.
class CSharkMover : public CSwimMover {
public:
    static constexpr int32_t kTypeId = 7006;
    enum Phase : int32_t { FALLING = 0, WAITING = 1, SWIMMING = 2, HUNTING = 3, EATING = 4 };

    CSharkMover(CAnimal* owner, std::string const& text);
    CSharkMover(CAnimal* owner, CSharkMover const& other);

    bool Start();
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CImage m_EatImage{ std::string() };
    CFishFall m_Fall;

private:
    // How far ahead of the mouth the jaw reaches in one half of its animation;
    // 0 without animation.
    float Reach() const;
    // The pull, jaw and eat bands of the eating pass.
    void Eat(float reach);
    // The turn after leaving the screen; true when it turned.
    bool TurnOffScreen(float reach);
};

}

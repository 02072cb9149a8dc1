#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

class CAnimal;
class CXmlDataReader;
class CXmlDataWriter;

// Truncates towards zero; a value that is not a number gives 0 and one past the
// int range its nearest end.
int32_t TruncToInt(double value);
// The length of one pass of the image's animation; 0 without animation.
int32_t AnimationTime(CImage const& image);

// The drop into the water that the creeper mover and the fall part share. The
// landing x: 30 to 129 pixels to a random side, kept within [30, 770].
float DrawDropTargetX(float x);
// Seconds to climb at velY (negative: up) and come down rise pixels lower
// under 600 pixels per second squared; a target out of reach gives the time
// of the highest point.
float DropFlightTime(float rise, float velY);
// A random height in [low, high] in thousandths of the range; a range whose
// greatest value lies below the least gives its middle.
float DrawHeightBetween(int32_t low, int32_t high);
// The water line of the running level; false without one.
bool FindWaterLine(float& waterLine);
// The animal crosses the water line: it is put on the line, slows to a
// quarter, and is given the deceleration and horizontal speed that bring it to
// its target at a fifth of its entry speed; the splash event is raised.
// Returns the time in the water, at least 1 ms.
float EnterWater(CAnimal& animal, Engine::Vector2& vel, float& acc, float waterLine);

// The blank-separated fields of a component's set-up text, read in order. A
// word is at most 511 characters (a longer one is cut); a field the text
// leaves out reads as the empty word or 0, and so does a number that is not a
// finite one.
class CSetupText {
public:
    static constexpr size_t kMaxWord = 511;

    explicit CSetupText(std::string const& text);

    std::string Word();
    int32_t Int();
    float Float();

private:
    std::string m_Text;
    size_t m_Next = 0;
};

// A part of an animal, run by its kind; it borrows its owner.
class CExecuter : public save::CSaveObject {
public:
    explicit CExecuter(CAnimal* owner)
        : m_Owner(owner)
    {
    }

    CAnimal* m_Owner;
};

// The base of the components that pick the animal's next action.
class CBasicController : public CExecuter {
public:
    using CExecuter::CExecuter;
};

// Picks the next action by weights, from "move turn think" (three integers).
class CCreeperController : public CBasicController {
public:
    static constexpr int32_t kTypeId = 7001;

    CCreeperController(CAnimal* owner, std::string const& text);
    CCreeperController(CAnimal* owner, CCreeperController const& other);

    // Draws a state by the weights until it differs from the running one, at
    // most six times; all weights 0 change nothing. Returns true.
    bool ChooseState();

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    // The weights as consecutive half-open ranges, one per state.
    int32_t m_Total = 0;
    std::array<std::array<int32_t, 2>, 3> m_Ranges{};

protected:
    // The three weights at the start of the text.
    void ReadWeights(std::string const& text);
};

// The weighted choice of a creeper and the vertical bobbing of swimmers, from
// "move turn think amplitude frequency".
class CFishController : public CCreeperController {
public:
    static constexpr int32_t kTypeId = 7002;

    CFishController(CAnimal* owner, std::string const& text);
    CFishController(CAnimal* owner, CFishController const& other);

    // Moves the animal by the change of a sine offset (nothing while it
    // falls). Returns true.
    bool Bob(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    float m_Amplitude = 0.0f;
    float m_Frequency = 0.0f;
    float m_LastDy = 0.0f;
    float m_Time = 0.0f;
    float m_Y = 0.0f;
    bool m_Inited = false;
};

// Turns the animal round: the turn animation forward, the flip, then the same
// animation backward. From "image".
class CRotater : public CExecuter {
public:
    static constexpr int32_t kTypeId = 7008;

    CRotater(CAnimal* owner, std::string const& text);
    CRotater(CAnimal* owner, CRotater const& other);

    bool Start();
    // True while the turn goes on.
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CImage m_Image{ std::string() };
    float m_Time = 0.0f;
    bool m_IsHalfTurn = false;
};

// Stands still: a pause, one pass of the think animation, a pause, repeated.
// From "image min_time max_time max_repeat on_mouse"; on_mouse 1 holds the
// middle frame while the mouse is on the animal, 1 and 2 go on thinking while
// it stays.
class CThinker : public CExecuter {
public:
    static constexpr int32_t kTypeId = 7009;
    enum Phase : int32_t { FIRST_PAUSE = 0, ANIMATION = 1, LAST_PAUSE = 2 };

    CThinker(CAnimal* owner, std::string const& text);
    CThinker(CAnimal* owner, CThinker const& other);

    bool Start();
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    CImage m_Image{ std::string() };
    int32_t m_MinTime = 0;
    int32_t m_MaxTime = 0;
    int32_t m_MaxRepeat = 0;
    int32_t m_OnMouse = 0;
    int32_t m_State = FIRST_PAUSE;
    float m_Time = 0.0f;
    int32_t m_RepLeft = 0;

private:
    // The length of a pause.
    float DrawPause() const;
};

// The drop of a new swimmer into the water: up, over and down, a splash event
// at the water line, then a slowed sinking to a random height of the animal's
// range; an animal wider than 70 pixels falls shrunk and grows back in the
// water. Held by the fish, shark and octopus movers.
class CFishFall : public CExecuter {
public:
    static constexpr int32_t kTypeId = 7004;
    // The widest an animal falls.
    static constexpr float kFallWidth = 70.0f;

    CFishFall(CAnimal* owner, float upperMargin, float lowerMargin);
    CFishFall(CAnimal* owner, CFishFall const& other);

    bool Start();
    // True while the fall goes on; its end clears the animal's m_IsFalling.
    bool Update(float dt);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);

    float m_DUp = 0.0f;
    float m_DDown = 0.0f;
    float m_Acc = 0.0f;
    float m_TargetScale = 0.0f;
    float m_MaxTime = 0.0f;
    float m_Time = 0.0f;
    Engine::Vector2 m_Vel;
    float m_DScale = 0.0f;
    bool m_IsUnderwater = false;
};

}

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/campaign/ElementType.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/HintControl.h"
#include "game/play/effects/ElementEffect.h"
#include "game/play/element/Bonus.h"

struct lua_State;

namespace Engine {
class Graphics;
class MemoryImage;
}

namespace kelvo {

class CLightSource;
class CXmlDataReader;
class CXmlDataWriter;

// One piece of the play field, a value copied between the stream, the cursor
// and the grids. It knows its type, position, rotation step, bonus and kind;
// runs its small animations (move, 60-degree turn, scale, fade, tremble, and
// the type change of a changing piece); draws itself with the scene's lights,
// the depth overlay of bonus levels and its effects; and tells the scripts
// about its life. Copies share the effects and the hint control, whose id names
// the piece to the scripts.
class CElement : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 199;

    // Kinds (m_TypeElement).
    enum Kind : int32_t { PLAIN = 0, CHANGING = 1, RAINBOW = 2, FIRE = 3, WATER = 4 };

    CElement(int32_t type, int32_t bonus, int32_t kind);
    // Copies every field with a bonus of its own and shares the effects and the
    // hint control.
    CElement(CElement const& other);
    // The same, except that the bonus keeps this element as its owner.
    CElement& operator=(CElement const& other);
    ~CElement() override = default;

    // Saving (ElementSave.cpp). Loading a row whose type is not in the
    // catalogue throws CDataError, so the saved game is refused.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    static void RegisterSaveType();

    // Registers "element_class" and "bonus_class" (ElementBindings.cpp).
    static void RegisterLua(lua_State* state);

    void SetPos(Engine::Vector2 const& position);
    void SetPos(float x, float y);
    void MoveBy(Engine::Vector2 const& delta);
    // Moves toward the target at 150 pixels per second.
    void MoveTo(Engine::Vector2 const& target);
    // The next rotation step at once, without animation.
    void RotateStep();
    // Sets the rotation step at once; any integer is taken modulo 6.
    void SetAngle(int32_t angle);
    // A 100-millisecond turn by one step; nothing while one runs.
    void StartRotationForward();
    void StartRotationBackward();
    void StartTremble(bool on);
    // Fades out over the time; drops every effect but the rainbow.
    void fade(int32_t time);
    // Scales from one factor to another; nothing while a scale runs.
    void StartScale(int32_t time, float from, float to);

    void Update(float firstTime, float secondTime);
    void Draw(Engine::Graphics& g);
    // Draws the type's light image lit from the light.
    void DrawLight(Engine::Graphics& g, CLightSource const& light);

    // The drawn angle in radians, the tremble included when the display runs
    // with 3D acceleration.
    float GetDrawAngle() const;
    // Whether the point lies on one of the cells; margin pulls the point that
    // many pixels toward the element's position first.
    bool ContainsPoint(float x, float y, float margin) const;

    void LoadTypeImage();
    // Turns the sprite into a black silhouette for the rainbow to draw over.
    void MakeRainbowImage();
    void AwardScore();
    void AwardBonus();

    void AddBlinkEffect(int32_t time);
    void AddDelayedInsertEffect(float delay);
    void add_blink_effect(float a, float b);
    void AddEffect(element_effects::ElementEffectPtr const& effect) { m_Effects.push_back(effect); }

    // The script events; the id is the hint control's, shared by every copy.
    void FireOnCreate();
    void FireOnDrop();
    void FireOnPickup(bool landed);
    void FireOnInsert(bool inserted);
    int32_t GetHintId() const { return m_HintControl->m_Id; }
    int32_t GetTypeElement() const { return m_TypeElement; }

    // Accessors through the type; those marked "throws" raise "Element without
    // type" when the type index has no record.
    std::array<ElementShape, 6> const& GetShapes() const; // throws
    // -1: the shape of the current rotation step.
    ElementShape const& GetShape(int32_t position) const; // throws
    int32_t GetPositions() const; // throws
    int32_t GetPositionCount() const;
    int32_t GetPositionIndex() const;
    Engine::Image* GetTypeImage() const;
    int32_t get_element_size() const;
    int32_t get_size() const;
    int32_t GetScore() const;
    Engine::Color GetColor() const;
    int32_t GetSinkDepth() const;
    Engine::Vector2 GetGridOffset() const;
    Engine::Vector2 GetImageCenter() const; // throws
    // The image centre, as other pieces of the game call it.
    Engine::Vector2 GetTypeOffset() const { return GetImageCenter(); }
    ElementTypeRecord const& GetTypeRecord() const; // throws
    Engine::Vector2 GetBaseCenter() const; // throws
    Engine::Vector2 GetCenter() const; // throws
    Engine::Vector2 GetCursorCenter() const; // throws
    Engine::Vector2 GetSize() const; // throws
    Engine::Vector2 GetShapeAnchor() const;

    int32_t m_Type = 0;
    Engine::Vector2 m_Pos;
    int32_t m_Angle = 0;
    CBonus m_Bonus;
    CImage m_Image;
    CImage m_DepthImage;
    // The black silhouette of a rainbow piece, shared by its copies.
    std::shared_ptr<Engine::MemoryImage> m_RainbowImage;
    std::vector<element_effects::ElementEffectPtr> m_Effects;
    bool m_IsFading = false;
    int32_t m_FadeTime = 0;
    float m_FadeTimeLeft = 0.0f;
    bool m_IsScaling = false;
    int32_t m_ScaleTime = 0;
    float m_ScaleTimeLeft = 0.0f;
    float m_ScaleFrom = 0.0f;
    float m_ScaleTo = 0.0f;
    bool m_IsRotating = false;
    float m_TimeLeft = 0.0f;
    float m_FAngle = 0.0f;
    int32_t m_RotateSign = 0;
    bool m_IsTremble = false;
    float m_AddAngle = 0.0f;
    float m_TrembleTime = 0.0f;
    float m_TrembleTimeLeft = 0.0f;
    bool m_IsMoving = false;
    Engine::Vector2 m_Speed;
    Engine::Vector2 m_TargetPos;
    int32_t m_TypeElement = PLAIN;
    bool m_StopChange = false;
    int32_t m_UpdateCount = 0;
    std::vector<int32_t> m_GroupTypes;
    int32_t m_Alpha = 255;
    // The piece's control for the hint scripts, with an automatic id; it
    // follows the position, and every copy shares it.
    std::shared_ptr<CHintControl> m_HintControl;

private:
    // Sprites, group pool and effects of a new or loaded element.
    void TakeTypeImages();
    void BuildGroupPool();
    void AttachKindEffects();
    void StartRotation(int32_t sign);
    // Draws a sprite plainly or turned about the image centre, as the element is drawn.
    void DrawSprite(Engine::Graphics& g, CImage& sprite, Engine::Vector2 const& topLeft, float angle,
        Engine::Vector2 const& center);
    void CopyState(CElement const& other);
    // Calls the event script's function with the id and this element, and the
    // flag where the event has one (ElementBindings.cpp).
    void RaiseEvent(char const* name);
    void RaiseEvent(char const* name, bool flag);
};

// Passes an element to a script as an "element_class" reference (ElementBindings.cpp).
void PushScriptObject(lua_State* state, CElement* element);

}

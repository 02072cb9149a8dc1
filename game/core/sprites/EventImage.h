#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "game/core/sprites/Image.h"

namespace kelvo {

class CAction;

// A sprite of the help window's scripted pages that carries timed actions. It
// is drawn at its own draw position, rotated by its angle, and keeps the alpha
// last set unclamped, so that actions start from it.
class CEventImage : public CImage {
public:
    CEventImage(std::string const& id, int32_t layer, Engine::Vector2 const& position, float angle);

    void Draw(Engine::Graphics& g);
    // Runs every action (those appended during the pass too, with the same
    // elapsed time), drops the finished ones, then advances the sprite.
    void Update(float elapsed);
    void AddAction(std::shared_ptr<CAction> action);

    void SetPos(Engine::Vector2 const& position) { m_DrawPos = position; }
    Engine::Vector2 GetPos() const { return m_DrawPos; }
    void SetAngle(float angle) { m_Angle = angle; }
    float GetAngle() const { return m_Angle; }
    // Stores the value as given; the sprite draws it held within 0..255.
    void SetAlpha(int32_t alpha);
    int32_t GetAlpha() const { return m_AlphaValue; }
    int32_t GetLayer() const { return m_Layer; }
    void SetImage(std::string const& id) { ResetImageId(id); }

    // Registers "event_image_class" and the add_*_action functions into the
    // help window's script state, which also has "image_class" (ActionBindings.cpp).
    static void RegisterLua(lua_State* state);

    std::list<std::shared_ptr<CAction>> m_Actions;
    Engine::Vector2 m_DrawPos;
    int32_t m_Layer = 0;
    float m_Angle = 0.0f;
    int32_t m_AlphaValue = 255;
};

// Passes an event image to a script as an "event_image_class" reference.
void PushScriptObject(lua_State* state, CEventImage* image);

}

#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "game/core/sprites/Image.h"

namespace kelvo {

class CAction;
class CEventImage;

// How scripts hold an event image: by the id its owner gave it and the serial
// number of the image made under that id. Every use looks the id up again, so
// a handle to an image that its owner has dropped (even when a newer image has
// taken its id) reads defaults and changes nothing instead of reaching freed
// memory or another image.
struct CEventImageHandle {
    int32_t m_Id = -1;
    uint32_t m_Serial = 0;

    // The image of the handle, or null when the owner no longer has it.
    CEventImage* Find() const;
};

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

    // Registers "event_image_class" (a CEventImageHandle) and the add_*_action
    // functions into the help window's script state, which also has
    // "image_class" (EventImageBindings.cpp). Every member and function acts on
    // the handle's image as found at the call and does nothing without one.
    static void RegisterLua(lua_State* state);

    // Where handles find their images: the owner's lookup by id. Without one,
    // no handle finds an image.
    using ScriptLookup = std::function<CEventImage*(int32_t id)>;
    static void SetScriptLookup(ScriptLookup lookup);

    // The id that the owner finds the image by (-1 for an image no owner keeps)
    // and the serial number that tells it from earlier images of that id.
    int32_t m_ScriptId = -1;
    uint32_t m_ScriptSerial = 0;

    std::list<std::shared_ptr<CAction>> m_Actions;
    Engine::Vector2 m_DrawPos;
    int32_t m_Layer = 0;
    float m_Angle = 0.0f;
    int32_t m_AlphaValue = 255;
};

// Passes an event image to a script as its handle, an "event_image_class".
void PushScriptObject(lua_State* state, CEventImage* image);

}

#pragma once

#include <cstdint>
#include <memory>

#include "engine/support/Vector2.h"
#include "engine/widgets/Widget.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"
#include "game/play/element/Element.h"

struct lua_State;

namespace Engine {
class Graphics;
}

namespace kelvo {

class CXmlDataReader;
class CXmlDataWriter;

// The player's hand on the play field. It follows the mouse, carries at most
// one element (a copy) from the stream or a grid to its target, turns it in
// 60-degree steps, and shows the bonus cursors (medusa, pufferfish, octopus)
// with their pictures and the bonus's remaining stock beside them. A small
// widget of its own, kept in front of every other, draws it over the screen.
//
// The level's click handler decides what a click does and switches the state;
// the play screen owns the cursor, updates it after the level and passes it
// the right clicks and the wheel.
class CCursor : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 12;

    enum State : int32_t {
        FREE = 0,
        ELEMENT_STATE = 1,
        MEDUSA = 2,
        PUFFERFISH = 3,
        OCTOPUS = 4,
        OCTOPUS_ELEMENT = 6,
    };

    // Draws the cursor; it covers the screen's last pixel only, so that it
    // practically never takes the mouse, and draws unclipped.
    class CCursorWidget : public Engine::Widget {
    public:
        explicit CCursorWidget(CCursor* cursor);
        void Draw(Engine::Graphics* g) override;

        CCursor* m_Cursor;
    };

    // Adds the widget to the application's widget manager.
    CCursor();
    // Takes the widget out of the widget manager; the system pointer stays.
    ~CCursor() override;
    CCursor(CCursor const&) = delete;
    CCursor& operator=(CCursor const&) = delete;

    // Switches the state: leaving a bonus cursor for free or element_state
    // plays "SOUND_BONUS_OFF" and brings the system pointer back once the
    // bonus picture's last animation is over; a bonus state hides the pointer
    // and shows its picture. The value 5 is only stored.
    void SetState(int32_t state);
    // Follows the mouse, moves the carried element (kept inside x 0..877, y
    // 0..768) and returns a bonus cursor whose stock ran out to free.
    void Update(float dt, float realDt);
    // Back to free without a sound, the element and picture dropped and
    // turning allowed again.
    void Reset();
    // Cancels a bonus cursor, or turns the carried element one step forward.
    void OnRightClick(int32_t x, int32_t y);
    // Turns the carried element: backward for a delta of 0 or more, forward
    // below; nothing in any other state.
    void OnMouseWheel(int32_t delta);
    // A bonus cursor acted: tells the scripts and plays the picture once.
    void UseBonus();
    // The player's bonus stock slot of the state: medusa 2, pufferfish 0,
    // octopus 3; -1 for every other state.
    int32_t GetBonusType() const;
    void DrawBonusCount(Engine::Graphics& g);
    void DisableRotation(bool disabled) { m_RotationDisabled = disabled; }

    // Where the carried element is drawn for the point: the point clamped so
    // that the element's image box stays inside x 0..877, y 0..768.
    Engine::Vector2 GetElementPos(Engine::Vector2 const& point) const;

    // Saving (CursorSave.cpp). A saved state outside the enumeration loads as free.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    static void RegisterSaveType();

    // Registers "cursor_class" (CursorBindings.cpp); "element_class" must be
    // registered before.
    static void RegisterLua(lua_State* state);

    int32_t m_State = FREE;
    // The picture of a bonus cursor, centred on the position.
    CImage m_Image;
    // The carried element; the empty element (type 0) when none.
    CElement m_Element;
    // The mouse position, refreshed by each update.
    Engine::Vector2 m_Pos;
    // The carried element was taken with the octopus.
    bool m_GetByOctopus = false;
    bool m_RotationDisabled = false;
    std::shared_ptr<CCursorWidget> m_Widget;

private:
    bool IsCarrying() const { return m_State == ELEMENT_STATE || m_State == OCTOPUS_ELEMENT; }
    // Moves the carried element to where the point puts it.
    void PlaceElement(Engine::Vector2 const& point);
    // Tells the tutorial's script the rotation position a turn reaches.
    void ReportRotation(int32_t step);
};

// The bonus stock slot of a cursor state (CCursor::GetBonusType).
int32_t TranslateKindCode(int32_t state);

// Passes the cursor to a script as a "cursor_class" reference (CursorBindings.cpp).
void PushScriptObject(lua_State* state, CCursor* cursor);

}

#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/core/script/Lua.h"

namespace kelvo {

class CHint;

// What every object a hint script may talk about carries: the id scripts use,
// hovering, holding and clicking reported to the event script, the owner's
// position as the anchor of its hint, and the hint the script attached. The
// control lists itself in the registry (CHintManager) while it lives.
class CHintControl {
public:
    // -1 asks for an automatic id (100 upward).
    explicit CHintControl(int32_t id);
    // The copy shares the other's hint and is registered of its own.
    CHintControl(CHintControl const& other);
    // Copies every field, the id included; the registration stays.
    CHintControl& operator=(CHintControl const& other);
    ~CHintControl();

    // The owner's position; a present hint is anchored at it.
    void SetPosition(int32_t x, int32_t y);
    void SetDisabled(bool disabled) { m_Disabled = disabled; }
    void OnMouseEnter();
    void OnMouseLeave();
    void OnMouseMove(int32_t x, int32_t y);
    // Raises "on_widget_click" with the id and the owner's values.
    void OnClick(int32_t x, int32_t y, bool flag);
    // A press on the owner: closes the hint and raises "on_mouse_click" with
    // the id, the position, the play field's cursor and the flag.
    void OnMouseDown(int32_t x, int32_t y, CScriptArg const& cursor, bool flag);
    // Raises "on_mouse_hold" once the mouse has rested for the pause, on every
    // update until a hint is attached, and releases a hint that asks to close.
    void Update(float elapsed);
    // The control owns the hint from now on.
    void SetHint(std::shared_ptr<CHint> hint);
    // What a saved owner keeps of its hint; empty without one.
    void GetHintState(std::string& text) const;
    // A restored owner shows the hint it kept again; an empty text shows none.
    void ShowHint(std::string const& state);

    bool m_Hovered = false;
    float m_Timer = 0.0f;
    bool m_HintShown = false;
    int32_t m_Id = 0;
    Engine::Vector2 m_Pos;
    int32_t m_Pause = 1000;
    bool m_Disabled = false;
    bool m_HoldPinned = false;
    std::shared_ptr<CHint> m_Hint;

private:
    void CloseHint();
    // What a click and a press share: the hover timer restarts, the hint closes.
    void ReleaseForPress();
};

// The registry of every live hint control, in order of registration, and the
// numbered list of every hint the scripts made. Lookups by id take the first
// control with that id.
class CHintManager {
public:
    // Created on first use, destroyed at exit.
    static CHintManager& Instance();

    // Gives the hint to the first control with the id; returns the hint's index.
    int32_t AddHintToControl(int32_t controlId, std::shared_ptr<CHint> hint);
    // Asks the control's hint to close.
    void RemoveHintFromControl(int32_t controlId);
    // (0, 0) for an unknown id.
    Engine::Vector2 GetControlPos(int32_t controlId);
    void SetControlPause(int32_t controlId, int32_t pause);
    // Empty when the index is past the end or the hint is gone; a negative
    // index throws std::out_of_range.
    std::shared_ptr<CHint> GetHint(int32_t index);

    void Register(CHintControl* control) { m_Controls.push_back(control); }
    void Unregister(CHintControl* control);
    // The first control with the id; null for none, after the message box of
    // a missing control when asked.
    CHintControl* Find(int32_t controlId, bool reportMissing);
    int32_t TakeAutomaticId() { return m_NextId++; }

    std::vector<std::weak_ptr<CHint>> m_Hints;
    std::list<CHintControl*> m_Controls;
    int32_t m_NextId = 100;
};

// Every registered control's id in registration order, each followed by a blank.
std::string FormatIdList();

}

/*
 * Times, attaches and releases the hints of hoverable objects. While the mouse is over a control,
 * Update adds up the resting time and raises "on_mouse_hold"; a hint attached during that call
 * arrives through SetHint, for instance from CHintManager::AddHintToControl. Closing takes two
 * steps: the mouse handlers ask the hint to close, and Update drops the pointer once m_Closing is
 * set. The manager lists controls by raw pointer, so construction and destruction must keep that
 * list in step, and it refers to hints weakly, leaving their lifetime to the controls.
 */
#include "game/core/windows/HintControl.h"

#include <algorithm>
#include <stdexcept>

#include <loki/Singleton.h>

#include "engine/app/AppBase.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/script/EventLua.h"
#include "game/core/windows/Hint.h"

namespace kelvo {

CHintControl::CHintControl(int32_t id)
    : m_Id(id == -1 ? CHintManager::Instance().TakeAutomaticId() : id)
{
    CHintManager::Instance().Register(this);
}

CHintControl::CHintControl(CHintControl const& other)
    : m_Hovered(other.m_Hovered)
    , m_Timer(other.m_Timer)
    , m_HintShown(other.m_HintShown)
    , m_Id(other.m_Id)
    , m_Pos(other.m_Pos)
    , m_Pause(other.m_Pause)
    , m_Disabled(other.m_Disabled)
    , m_HoldPinned(other.m_HoldPinned)
    , m_Hint(other.m_Hint)
{
    CHintManager::Instance().Register(this);
}

// The registry holds addresses and Find reads m_Id at each lookup, so the new id takes effect
// without registering again.
CHintControl& CHintControl::operator=(CHintControl const& other)
{
    m_Hovered = other.m_Hovered;
    m_Timer = other.m_Timer;
    m_HintShown = other.m_HintShown;
    m_Id = other.m_Id;
    m_Pos = other.m_Pos;
    m_Pause = other.m_Pause;
    m_Disabled = other.m_Disabled;
    m_HoldPinned = other.m_HoldPinned;
    m_Hint = other.m_Hint;
    return *this;
}

CHintControl::~CHintControl()
{
    // The pointer is emptied before the hint goes, so that a hint's
    // destruction never finds itself still attached.
    std::shared_ptr<CHint> hint = std::move(m_Hint);
    m_Hint.reset();
    hint.reset();
    CHintManager::Instance().Unregister(this);
}

void CHintControl::SetPosition(int32_t x, int32_t y)
{
    m_Pos = Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    if (m_Hint)
        m_Hint->SetAnchor(x, y);
}

// m_Hint stays set until Update sees m_Closing, and until then no new hold event is raised.
void CHintControl::CloseHint()
{
    if (m_Hint)
        m_Hint->RequestClose();
}

void CHintControl::OnMouseEnter()
{
    if (m_Hovered)
        return;
    m_Hovered = true;
    m_Timer = 0.0f;
}

// Of the mouse handlers this one alone clears m_HintShown, so once a hint was attached, the mouse
// has to leave and enter again before the next hold event.
void CHintControl::OnMouseLeave()
{
    if (!m_Hovered)
        return;
    m_Hovered = false;
    m_Timer = 0.0f;
    m_HintShown = false;
    m_HoldPinned = false;
    CloseHint();
}

// A pinned hint, one that came from holding, survives movement until a press or leaving. Otherwise
// each move restarts the rest, and a hint with m_IsPause set is left open.
void CHintControl::OnMouseMove(int32_t x, int32_t y)
{
    if (m_HoldPinned)
        return;
    m_Timer = 0.0f;
    if (m_Hint && !m_Hint->m_IsPause)
        m_Hint->RequestClose();
}

void CHintControl::OnClick(int32_t x, int32_t y, bool flag)
{
    // The old hint is asked to close before the event goes out, so a hint the script attaches in
    // answer does not get that request.
    ReleaseForPress();
    CEventLua::Instance().CallFunction("on_widget_click", { m_Id, x, y, flag });
}

void CHintControl::OnMouseDown(int32_t x, int32_t y, CScriptArg const& cursor, bool flag)
{
    ReleaseForPress();
    CEventLua::Instance().CallFunction("on_mouse_click", { m_Id, x, y, cursor, flag });
}

void CHintControl::ReleaseForPress()
{
    m_Timer = 0.0f;
    CloseHint();
    m_HoldPinned = false;
}

// The elapsed time must be in the unit of m_Pause: with the pause of 1000 and steps of 10, the
// 100th update after the last move raises the event.
void CHintControl::Update(float elapsed)
{
    if (m_Hovered) {
        m_Timer += elapsed;
        if (static_cast<float>(m_Pause) <= m_Timer && !m_HintShown && !m_Hint) {
            Engine::WidgetManager* manager = Engine::gAppBase ? Engine::gAppBase->m_WidgetManager.get() : nullptr;
            int32_t const x = manager ? manager->m_LastMouseX : 0;
            int32_t const y = manager ? manager->m_LastMouseY : 0;
            CEventLua::Instance().CallFunction("on_mouse_hold", { m_Id, x, y, m_Disabled });
            if (m_Hint)
                m_HoldPinned = true;
        }
    }
    if (m_Hint && m_Hint->m_Closing) {
        m_Hint.reset();
        m_HoldPinned = false;
    }
}

// A hint already attached loses this control's reference at once, without a request to close.
void CHintControl::SetHint(std::shared_ptr<CHint> hint)
{
    m_Hint = std::move(hint);
    m_HintShown = true;
}

void CHintControl::GetHintState(std::string& text) const
{
    text.clear();
    if (m_Hint)
        m_Hint->GetStateText(text);
}

void CHintControl::ShowHint(std::string const& state)
{
    if (!state.empty())
        SetHint(std::make_shared<CHint>(state));
}

CHintManager& CHintManager::Instance()
{
    return Loki::SingletonHolder<CHintManager>::Instance();
}

void CHintManager::Unregister(CHintControl* control)
{
    auto found = std::find(m_Controls.begin(), m_Controls.end(), control);
    if (found != m_Controls.end())
        m_Controls.erase(found);
}

CHintControl* CHintManager::Find(int32_t controlId, bool reportMissing)
{
    for (CHintControl* control : m_Controls) {
        if (control->m_Id == controlId)
            return control;
    }
    if (reportMissing && Engine::gAppBase)
        Engine::gAppBase->SystemMsgBox("Control id=" + std::to_string(controlId) + " not found", "Error", 0);
    return nullptr;
}

int32_t CHintManager::AddHintToControl(int32_t controlId, std::shared_ptr<CHint> hint)
{
    int32_t const index = static_cast<int32_t>(m_Hints.size());
    // The entry is a weak reference taken before the move below. Without a matching control an
    // index is still returned, but the hint may already be gone when GetHint asks for it.
    m_Hints.push_back(hint);
    if (CHintControl* control = Find(controlId, true))
        control->SetHint(std::move(hint));
    return index;
}

void CHintManager::RemoveHintFromControl(int32_t controlId)
{
    CHintControl* control = Find(controlId, true);
    if (control && control->m_Hint)
        control->m_Hint->RequestClose();
}

Engine::Vector2 CHintManager::GetControlPos(int32_t controlId)
{
    CHintControl* control = Find(controlId, true);
    return control ? control->m_Pos : Engine::Vector2();
}

void CHintManager::SetControlPause(int32_t controlId, int32_t pause)
{
    if (CHintControl* control = Find(controlId, false))
        control->m_Pause = pause;
}

std::shared_ptr<CHint> CHintManager::GetHint(int32_t index)
{
    // Tested before the cast, which would turn -1 into a huge index and end in the null result
    // instead.
    if (index < 0)
        throw std::out_of_range("hint index " + std::to_string(index));
    if (static_cast<size_t>(index) >= m_Hints.size())
        return nullptr;
    return m_Hints[static_cast<size_t>(index)].lock();
}

std::string FormatIdList()
{
    std::string text;
    for (CHintControl const* control : CHintManager::Instance().m_Controls)
        text += std::to_string(control->m_Id) + " ";
    return text;
}

}

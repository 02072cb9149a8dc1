/*
 * Passes mouse events to all living handlers in the order of their construction. A handler enters
 * the shared list in its constructor and leaves it in its destructor, and the Dispatch functions
 * go through that list with Walk. Button events stop at the first handler that returns true, while
 * moves and drags reach every handler.
 */
#include "game/play/input/EventHandler.h"

#include <algorithm>
#include <vector>

#include <loki/Singleton.h>

#include "engine/app/AppBase.h"

namespace kelvo {

namespace {

    // The system pointer a bonus cursor sets to hide the pointer.
    constexpr int kNoPointer = 11;

}

CEventHandlerList& CEventHandlerList::Instance()
{
    return Loki::SingletonHolder<CEventHandlerList>::Instance();
}

void CEventHandlerList::Add(CEventHandler* handler)
{
    m_Entries.push_back({ handler, m_NextSerial++ });
}

void CEventHandlerList::Remove(CEventHandler* handler)
{
    auto const entry = std::find_if(m_Entries.begin(), m_Entries.end(),
        [handler](Entry const& candidate) { return candidate.m_Handler == handler; });
    if (entry != m_Entries.end())
        m_Entries.erase(entry);
}

// The serial tells apart two handlers that had the same address. If the one with serial 4 is
// destroyed and a new one with serial 9 takes its memory, the old entry no longer matches.
bool CEventHandlerList::IsRegistered(Entry const& entry) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(), [&entry](Entry const& candidate) {
        return candidate.m_Serial == entry.m_Serial && candidate.m_Handler == entry.m_Handler;
    });
}

bool CEventHandlerList::Walk(std::function<bool(CEventHandler&)> const& operation, bool stopAtTrue)
{
    // Handlers may be created or destroyed while an operation runs, which would invalidate
    // iterators into the live list. Working on a copy, the walk skips entries removed meanwhile
    // and leaves new ones for the next event.
    std::vector<Entry> const snapshot(m_Entries.begin(), m_Entries.end());
    for (Entry const& entry : snapshot) {
        if (!IsRegistered(entry))
            continue;
        // The operation stands first in the condition so that it runs whatever stopAtTrue says.
        if (operation(*entry.m_Handler) && stopAtTrue)
            return true;
    }
    return false;
}

CEventHandler::CEventHandler()
{
    CEventHandlerList::Instance().Add(this);
}

CEventHandler::~CEventHandler()
{
    CEventHandlerList::Instance().Remove(this);
}

bool CEventHandler::OnMouseDown(int32_t, int32_t, int32_t, CCursor*)
{
    return false;
}

bool CEventHandler::OnMouseUp(int32_t, int32_t, int32_t, CCursor*)
{
    return false;
}

bool CEventHandler::OnMouseMove(int32_t, int32_t, CCursor*)
{
    return false;
}

bool CEventHandler::OnMouseDrag(int32_t x, int32_t y, CCursor* cursor)
{
    // A handler that overrides only OnMouseMove therefore receives drags as well.
    return OnMouseMove(x, y, cursor);
}

bool CEventHandler::DispatchMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor)
{
    return CEventHandlerList::Instance().Walk(
        [&](CEventHandler& handler) { return handler.OnMouseDown(x, y, clicks, cursor); }, true);
}

bool CEventHandler::DispatchMouseUp(int32_t x, int32_t y, int32_t clicks, CCursor* cursor)
{
    return CEventHandlerList::Instance().Walk(
        [&](CEventHandler& handler) { return handler.OnMouseUp(x, y, clicks, cursor); }, true);
}

void CEventHandler::DispatchMouseMove(int32_t x, int32_t y, CCursor* cursor)
{
    // The pointer is reset before the handlers run, so one of them can choose another for this
    // position. A hidden pointer stays hidden.
    if (Engine::gAppBase && Engine::gAppBase->GetCursor() != kNoPointer)
        Engine::gAppBase->SetCursor(0);
    CEventHandlerList::Instance().Walk(
        [&](CEventHandler& handler) { return handler.OnMouseMove(x, y, cursor); }, false);
}

// Unlike a move, a drag leaves the system pointer as it is.
void CEventHandler::DispatchMouseDrag(int32_t x, int32_t y, CCursor* cursor)
{
    CEventHandlerList::Instance().Walk(
        [&](CEventHandler& handler) { return handler.OnMouseDrag(x, y, cursor); }, false);
}

}

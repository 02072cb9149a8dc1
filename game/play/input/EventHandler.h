#pragma once

#include <cstdint>
#include <functional>
#include <list>

namespace kelvo {

class CCursor;

// A receiver of the play field's mouse input. Constructing one appends it to
// the process-wide handler list, destroying it takes it out again, so the list
// holds exactly the live handlers, oldest first. The play screen hands every
// mouse event to one of the four dispatch operations with its cursor.
class CEventHandler {
public:
    CEventHandler();
    virtual ~CEventHandler();
    CEventHandler(CEventHandler const&) = delete;
    CEventHandler& operator=(CEventHandler const&) = delete;

    // clicks: 1 and 2 a single and a double left click, -1 and -2 the same of
    // the right button, 3 the middle button. True consumes the event.
    virtual bool OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor);
    virtual bool OnMouseUp(int32_t x, int32_t y, int32_t clicks, CCursor* cursor);
    virtual bool OnMouseMove(int32_t x, int32_t y, CCursor* cursor);
    // Treated as a move unless the handler says otherwise.
    virtual bool OnMouseDrag(int32_t x, int32_t y, CCursor* cursor);

    // Offer the event to the handlers oldest first until one consumes it; true
    // when one did.
    static bool DispatchMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor);
    static bool DispatchMouseUp(int32_t x, int32_t y, int32_t clicks, CCursor* cursor);
    // Every handler sees the move. Unless a bonus cursor hides the system
    // pointer (11), the pointer falls back to the standard one (0) first.
    static void DispatchMouseMove(int32_t x, int32_t y, CCursor* cursor);
    // Every handler sees the drag; the pointer is left alone.
    static void DispatchMouseDrag(int32_t x, int32_t y, CCursor* cursor);
};

// The handler list, one for the process (created on first use; a use after it
// was destroyed at exit throws "Dead Reference Detected"). It does not own the
// handlers.
//
// A dispatch walks a snapshot of the list: a handler may create or destroy
// handlers from inside its mouse operation (a click on the level-complete
// effect destroys the level and its handlers). Handlers destroyed meanwhile are
// skipped; handlers created meanwhile see the next event.
class CEventHandlerList {
public:
    static CEventHandlerList& Instance();

    void Add(CEventHandler* handler);
    // Removes the first entry of the handler; nothing when it has none.
    void Remove(CEventHandler* handler);
    bool IsEmpty() const { return m_Entries.empty(); }

    // Calls the operation on every handler of a snapshot that is still
    // registered, oldest first, until one returns true (with stopAtTrue); true
    // when one did.
    bool Walk(std::function<bool(CEventHandler&)> const& operation, bool stopAtTrue);

private:
    // A registration: the handler with a serial of its own, so that a handler
    // destroyed during a dispatch and another built at the same address are
    // told apart.
    struct Entry {
        CEventHandler* m_Handler = nullptr;
        uint64_t m_Serial = 0;
    };

    bool IsRegistered(Entry const& entry) const;

    std::list<Entry> m_Entries;
    uint64_t m_NextSerial = 0;
};

}

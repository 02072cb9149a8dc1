/*
 * Keeps the widget tree: containers list their children back to front by m_ZOrder, and the passes
 * recurse through these lists. Update and draw start at the back, the hit test at the front.
 * Redraw requests climb from child to parent up to the root, which alone compares rectangles and
 * spreads them to overlapping siblings. Adding sets the manager and parent links before the hooks
 * run; removing runs the hooks first and unlinks last, because the redraw request needs the parent
 * link. The update walk keeps its position in a member, so that UnlinkWidget can move it when a
 * hook changes the list.
 */
#include "engine/widgets/WidgetContainer.h"

#include "engine/graphics/Graphics.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"

#include <algorithm>

namespace Engine {

namespace {
    // Which of a and b a depth-first walk of the container meets first.
    enum class Met { Neither, A, B };

    // A child is compared before its own subtree is searched, so a parent is met before its
    // descendants. The container itself is not compared.
    Met WalkFor(WidgetContainer* container, Widget* a, Widget* b)
    {
        for (Widget* child : container->m_Widgets) {
            if (child == a)
                return Met::A;
            if (child == b)
                return Met::B;
            Met met = WalkFor(child, a, b);
            if (met != Met::Neither)
                return met;
        }
        return Met::Neither;
    }
}

// The cursor comes from the new list, since an iterator into other's list cannot be compared with
// this one's. m_Widgets is declared earlier, so it is already built by then.
WidgetContainer::WidgetContainer(WidgetContainer const& other)
    : m_Widgets(other.m_Widgets)
    , m_WidgetManager(other.m_WidgetManager)
    , m_Parent(other.m_Parent)
    , m_UpdateIteratorModified(other.m_UpdateIteratorModified)
    , m_UpdateIterator(m_Widgets.end())
    , m_LastUpdateCount(other.m_LastUpdateCount)
    , m_UpdateCount(other.m_UpdateCount)
    , m_Dirty(other.m_Dirty)
    , m_X(other.m_X)
    , m_Y(other.m_Y)
    , m_Width(other.m_Width)
    , m_Height(other.m_Height)
    , m_Translucent(other.m_Translucent)
    , m_Clip(other.m_Clip)
    , m_FlagsAdd(other.m_FlagsAdd)
    , m_FlagsRemove(other.m_FlagsRemove)
    , m_Priority(other.m_Priority)
    , m_ZOrder(other.m_ZOrder)
{
}

Rect WidgetContainer::GetRect()
{
    return Rect(m_X, m_Y, m_Width, m_Height);
}

bool WidgetContainer::Intersects(WidgetContainer* other)
{
    Rect a = GetRect();
    Rect b = other->GetRect();
    return a.m_X < b.m_X + b.m_Width && b.m_X < a.m_X + a.m_Width && a.m_Y < b.m_Y + b.m_Height
        && b.m_Y < a.m_Y + a.m_Height;
}

void WidgetContainer::AddWidget(Widget* widget)
{
    // Adding a child again changes nothing, not even its place in the order.
    if (HasWidget(widget))
        return;
    InsertWidgetOrdered(m_Widgets.end(), widget);
    widget->m_WidgetManager = m_WidgetManager;
    widget->m_Parent = this;
    if (m_WidgetManager) {
        widget->AddedToManager(m_WidgetManager);
        widget->MarkDirtyFull();
        m_WidgetManager->RehupMouse();
    }
    MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto position = std::find(m_Widgets.begin(), m_Widgets.end(), widget);
    if (position == m_Widgets.end())
        return;
    // The widget must still be in the list and have its parent here: detaching marks it fully
    // dirty, and the root looks it up in the list to find what it covered.
    DetachFromManager(widget);
    widget->m_Parent = nullptr;
    // The hooks run by the detaching may have re-ordered the list.
    position = std::find(m_Widgets.begin(), m_Widgets.end(), widget);
    if (position != m_Widgets.end())
        UnlinkWidget(position);
}

bool WidgetContainer::HasWidget(Widget* widget)
{
    return std::find(m_Widgets.begin(), m_Widgets.end(), widget) != m_Widgets.end();
}

void WidgetContainer::DisableWidget(Widget* widget)
{
}

void WidgetContainer::RemoveAllWidgets(bool doDelete, bool recursive)
{
    // Takes the front child until none is left instead of iterating, as hooks run by RemoveWidget
    // may change the list. A child leaves the tree before it is deleted. With doDelete but not
    // recursive, this method deletes the direct children only.
    while (!m_Widgets.empty()) {
        Widget* child = m_Widgets.front();
        RemoveWidget(child);
        if (recursive)
            child->RemoveAllWidgets(doDelete, recursive);
        if (doDelete)
            delete child;
    }
}

void WidgetContainer::SetFocus(Widget* widget)
{
}

bool WidgetContainer::IsBelow(Widget* a, Widget* b)
{
    // A widget is not below itself: a modal widget keeps the focus it holds.
    if (a == b)
        return false;
    // Also true when b lies inside a, or when only a is found; false when neither is.
    return WalkFor(this, a, b) == Met::A;
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : m_Widgets) {
        // Set before the recursion, so that the child's own MarkDirty returns at once instead of
        // starting an overlap search.
        child->m_Dirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::BringToFront(Widget* widget)
{
    Reorder(widget, Place::Front, nullptr);
}

void WidgetContainer::BringToBack(Widget* widget)
{
    Reorder(widget, Place::Back, nullptr);
}

void WidgetContainer::PutBehind(Widget* widget, Widget* refWidget)
{
    Reorder(widget, Place::Behind, refWidget);
}

void WidgetContainer::PutInFront(Widget* widget, Widget* refWidget)
{
    Reorder(widget, Place::InFront, refWidget);
}

Point WidgetContainer::GetAbsPos()
{
    if (!m_Parent)
        return Point(m_X, m_Y);
    Point parent = m_Parent->GetAbsPos();
    return Point(m_X + parent.m_X, m_Y + parent.m_Y);
}

void WidgetContainer::MarkDirty(Widget* child)
{
    // This also ends the recursion: overlapping widgets that mark each other stop at the one
    // already flagged. DrawAll clears the flag once the child is drawn.
    if (child->m_Dirty)
        return;
    MarkDirty();
    child->m_Dirty = true;
    if (m_Parent)
        return;
    if (child->m_Translucent) {
        MarkDirtyFull(child);
        return;
    }
    auto position = std::find(m_Widgets.begin(), m_Widgets.end(), child);
    if (position == m_Widgets.end())
        return;
    // Drawing the child paints over the siblings in front of it, so they must follow, and each
    // call marks that sibling's own overlaps in turn.
    for (++position; position != m_Widgets.end(); ++position) {
        Widget* widget = *position;
        if (widget->m_Visible && widget->Intersects(child))
            MarkDirty(widget);
    }
}

void WidgetContainer::MarkDirty()
{
    if (m_Parent)
        m_Parent->MarkDirty(static_cast<Widget*>(this));
    else
        m_Dirty = true;
}

void WidgetContainer::MarkDirtyFull(Widget* child)
{
    // Unlike MarkDirty there is no early return for a dirty child: one flagged earlier may not
    // have had the widgets behind it marked.
    MarkDirtyFull();
    child->m_Dirty = true;
    if (m_Parent)
        return;
    auto position = std::find(m_Widgets.begin(), m_Widgets.end(), child);
    if (position == m_Widgets.end())
        return;

    // Behind the child: up to the first widget that hides all of its visible area.
    Rect area = child->GetRect().Intersection(Rect(0, 0, m_Width, m_Height));
    for (auto behind = position; behind != m_Widgets.begin();) {
        Widget* widget = *--behind;
        if (!widget->m_Visible)
            continue;
        // Two corners suffice for rectangles. The far one is the last pixel inside: an area at x
        // 10 and 20 wide ends at 29. Such an opaque widget hides what is behind it there, so the
        // search stops.
        if (!widget->m_SeeThrough && !widget->m_Translucent && widget->Contains(area.m_X, area.m_Y)
            && widget->Contains(area.m_X + area.m_Width - 1, area.m_Y + area.m_Height - 1)) {
            widget->MarkDirty();
            break;
        }
        if (widget->Intersects(child))
            MarkDirty(widget);
    }
    // Starts at the child itself, which is already flagged, so marking it again returns at once.
    for (auto front = position; front != m_Widgets.end(); ++front) {
        Widget* widget = *front;
        if (widget->m_Visible && widget->Intersects(child))
            MarkDirty(widget);
    }
}

void WidgetContainer::MarkDirtyFull()
{
    if (m_Parent)
        m_Parent->MarkDirtyFull(static_cast<Widget*>(this));
    else
        m_Dirty = true;
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : m_Widgets) {
        child->m_WidgetManager = manager;
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : m_Widgets) {
        // The manager comes from the argument because a child detached earlier by
        // DetachFromManager has a null m_WidgetManager by now.
        manager->DisableWidget(child);
        child->RemovedFromManager(manager);
        child->m_WidgetManager = nullptr;
    }
    if (manager->m_PopupWidget && static_cast<WidgetContainer*>(manager->m_PopupWidget) == this)
        manager->m_PopupWidget = nullptr;
}

void WidgetContainer::Update()
{
    ++m_UpdateCount;
}

void WidgetContainer::UpdateAll(ModalFlags* flags)
{
    ScopedFlagsMod modifier(flags, m_FlagsAdd, m_FlagsRemove);
    if (flags->GetFlags() & WIDGETFLAGS_MARK_DIRTY)
        MarkDirty();
    WidgetManager* manager = m_WidgetManager;
    if (!manager)
        return;
    auto passCount = static_cast<uint32_t>(manager->m_UpdateCount);
    // Update runs at most once for a given manager count, even when a re-ordering makes the walk
    // meet the widget twice. The count is stored before the call, so a nested pass does not repeat
    // it either.
    if ((flags->GetFlags() & WIDGETFLAGS_UPDATE) && m_LastUpdateCount != passCount) {
        m_LastUpdateCount = passCount;
        Update();
    }
    ForEachChildInPass(flags, [flags](Widget* child) { child->UpdateAll(flags); });
}

void WidgetContainer::UpdateF(float fraction)
{
}

void WidgetContainer::UpdateAllF(ModalFlags* flags, float fraction)
{
    ScopedFlagsMod modifier(flags, m_FlagsAdd, m_FlagsRemove);
    if (flags->GetFlags() & WIDGETFLAGS_UPDATE)
        UpdateF(fraction);
    ForEachChildInPass(flags, [flags, fraction](Widget* child) { child->UpdateAllF(flags, fraction); });
}

template <typename Visit>
void WidgetContainer::ForEachChildInPass(ModalFlags* flags, Visit const& visit)
{
    // The member cursor lets the visited hooks add, remove and re-order children:
    // a removal moves it on and says so, and the walk then does not step again.
    for (m_UpdateIterator = m_Widgets.begin(); m_UpdateIterator != m_Widgets.end();) {
        m_UpdateIteratorModified = false;
        Widget* child = *m_UpdateIterator;
        // The walk goes back to front, so the modal child and the siblings in front of it run with
        // this set; those behind it were visited earlier.
        if (m_WidgetManager && child == m_WidgetManager->m_BaseModalWidget)
            flags->m_IsOver = true;
        visit(child);
        // The visit may have removed or deleted the child, so it is not touched again. If B of A,
        // B, C removes itself, the cursor already stands on C, and a step would skip it.
        if (!m_UpdateIteratorModified)
            ++m_UpdateIterator;
    }
    // When a hook walks this same container again, the inner walk leaves the cursor at the end and
    // this flag set, so the outer walk finishes instead of stepping past the end.
    m_UpdateIteratorModified = true;
}

void WidgetContainer::Draw(Graphics* g)
{
}

void WidgetContainer::DrawAll(ModalFlags* flags, Graphics* g)
{
    if (m_WidgetManager && m_Priority > m_WidgetManager->m_MinDeferredOverlayPriority)
        m_WidgetManager->FlushDeferredOverlayWidgets(m_Priority);
    ScopedFlagsMod modifier(flags, m_FlagsAdd, m_FlagsRemove);
    if (m_Clip && (flags->GetFlags() & WIDGETFLAGS_CLIP))
        g->ClipRect(0, 0, m_Width, m_Height);
    bool draw = (flags->GetFlags() & WIDGETFLAGS_DRAW) != 0;
    if (m_Widgets.empty()) {
        if (draw)
            Draw(g);
        return;
    }
    if (draw) {
        // The children's contexts are copied from g below; saving keeps state changes made by Draw
        // out of them. A container without children needs no such care.
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget* child : m_Widgets) {
        // A hidden child keeps its m_Dirty flag, as only drawn children are cleared.
        if (!child->m_Visible)
            continue;
        if (m_WidgetManager && child == m_WidgetManager->m_BaseModalWidget)
            flags->m_IsOver = true;
        Graphics childGraphics(*g);
        childGraphics.Translate(child->m_X, child->m_Y);
        child->DrawAll(flags, &childGraphics);
        child->m_Dirty = false;
    }
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : m_Widgets)
        child->SysColorChangedAll();
}

void WidgetContainer::SysColorChanged()
{
}

Widget* WidgetContainer::FindWidgetAt(int x, int y, int32_t flags, bool* found, int* widgetX, int* widgetY)
{
    flags = ApplyFlagsMod(flags, m_FlagsAdd, m_FlagsRemove);
    WidgetManager* manager = m_WidgetManager;
    bool behindModal = false;
    for (auto position = m_Widgets.rbegin(); position != m_Widgets.rend(); ++position) {
        Widget* child = *position;
        int32_t childFlags = ApplyFlagsMod(flags, child->m_FlagsAdd, child->m_FlagsRemove);
        // The manager is not null here, since behindModal is set only through it. It is set after
        // the modal child's own flags are worked out, so only siblings behind that child are
        // affected.
        if (behindModal)
            childFlags = ApplyFlagsMod(childFlags, manager->m_BelowModalFlagsAdd, manager->m_BelowModalFlagsRemove);
        if (manager && child == manager->m_BaseModalWidget)
            behindModal = true;
        if (!(childFlags & WIDGETFLAGS_ALLOW_MOUSE) || !child->m_Visible)
            continue;
        int childX = x - child->m_X;
        int childY = y - child->m_Y;
        bool foundInside = false;
        // Descendants are asked first because they are drawn over the child. A child that fails
        // the test above shuts out its whole subtree.
        Widget* inside = child->FindWidgetAt(childX, childY, childFlags, &foundInside, widgetX, widgetY);
        if (inside || foundInside) {
            *found = true;
            return inside;
        }
        // The inset rectangle is in this container's coordinates, while IsPointVisible takes the
        // point relative to the child: for a child at x 40, x 50 becomes 10.
        if (child->m_MouseVisible && child->GetInsetRect().Contains(x, y) && child->IsPointVisible(childX, childY)) {
            *found = true;
            if (widgetX)
                *widgetX = childX;
            if (widgetY)
                *widgetY = childY;
            return child;
        }
    }
    *found = false;
    return nullptr;
}

void WidgetContainer::DetachFromManager(Widget* widget)
{
    WidgetManager* manager = widget->m_WidgetManager;
    if (!manager)
        return;
    // The subtree goes first. RemovedFromManager below reaches the children again, so a nested
    // widget can get that hook more than once and overrides must bear a repeat.
    for (Widget* child : widget->m_Widgets)
        widget->DetachFromManager(child);
    manager->DisableWidget(widget);
    // The saved states hold plain pointers, which would otherwise go on naming a widget that has
    // left the tree.
    for (SavedModalState& state : manager->m_SavedModalStates) {
        if (state.m_PrevBaseModalWidget == widget)
            state.m_PrevBaseModalWidget = nullptr;
        if (state.m_PrevFocusWidget == widget)
            state.m_PrevFocusWidget = nullptr;
    }
    widget->RemovedFromManager(manager);
    widget->MarkDirtyFull();
    widget->m_WidgetManager = nullptr;
}

// Searches forward from position for a child of equal or higher m_ZOrder, then backward if that is
// not yet the right place. With orders 0, 1, 1, 5 and a new 1, a start at the end steps back over
// 5 and lands in front of its equals; a start at the beginning stops at the first 1 and lands
// behind them.
void WidgetContainer::InsertWidgetOrdered(std::list<Widget*>::iterator position, Widget* widget)
{
    int32_t z = widget->m_ZOrder;
    auto at = std::find_if(position, m_Widgets.end(), [z](Widget* child) { return child->m_ZOrder >= z; });
    if (at != m_Widgets.end() && (at == m_Widgets.begin() || (*at)->m_ZOrder == z)) {
        m_Widgets.insert(at, widget);
        return;
    }
    // Backward from there to the last child that does not lie in front of z.
    while (at != m_Widgets.begin()) {
        auto before = std::prev(at);
        if ((*before)->m_ZOrder <= z) {
            m_Widgets.insert(at, widget);
            return;
        }
        at = before;
    }
    // Reached when the list is empty or every child lies in front of the widget.
    m_Widgets.push_front(widget);
}

void WidgetContainer::UnlinkWidget(std::list<Widget*>::iterator position)
{
    // Erasing a list element leaves iterators to the others valid, so only the cursor's own
    // element needs care.
    if (position == m_UpdateIterator) {
        m_UpdateIterator = m_Widgets.erase(position);
        m_UpdateIteratorModified = true;
    } else {
        m_Widgets.erase(position);
    }
}

void WidgetContainer::Reorder(Widget* widget, Place place, Widget* refWidget)
{
    auto position = std::find(m_Widgets.begin(), m_Widgets.end(), widget);
    if (position == m_Widgets.end())
        return;
    UnlinkWidget(position);
    auto target = m_Widgets.end();
    if (place == Place::Back) {
        target = m_Widgets.begin();
    } else if (place == Place::Behind || place == Place::InFront) {
        // Searched after the unlinking: if refWidget is not a child here or is the widget itself,
        // target is the end, and the widget goes in front of its equals in m_ZOrder.
        target = std::find(m_Widgets.begin(), m_Widgets.end(), refWidget);
        if (place == Place::InFront && target != m_Widgets.end())
            ++target;
    }
    // m_ZOrder wins over the requested place: BringToFront does not lift a widget above a sibling
    // with a higher one.
    InsertWidgetOrdered(target, widget);
    widget->OrderInManagerChanged();
}

}

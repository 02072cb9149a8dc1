#pragma once

#include "engine/support/TRect.h"
#include "engine/widgets/Point.h"
#include "engine/widgets/WidgetFlags.h"

#include <cstdint>
#include <list>

namespace Engine {

class Graphics;
class Widget;
class WidgetManager;

// A node of the widget tree: an ordered list of child widgets, kept sorted by
// m_ZOrder with the back-most first, and the passes that walk it (update,
// fractional update, draw). Children may be added, removed and re-ordered from
// inside a pass: the update cursor keeps the walk on the right child.
//
// Only the root (the widget manager) works out what a dirty widget overlaps;
// every other container passes the request up, so the top-level widget on the
// path is the unit that gets redrawn.
//
// The container does not own its children: removing it or destroying it deletes
// none of them (only RemoveAllWidgets when asked to).
class WidgetContainer {
public:
    WidgetContainer() = default;
    // Takes every field, the child pointers included; the copy's update cursor
    // rests at the end of its own list.
    WidgetContainer(WidgetContainer const& other);
    WidgetContainer& operator=(WidgetContainer const&) = delete;
    virtual ~WidgetContainer() = default;

    virtual Rect GetRect();
    // Overlap with a positive area; rectangles that only touch do not intersect.
    virtual bool Intersects(WidgetContainer* other);
    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    // The manager forgets the widget as focus, hover, pressed and base-modal widget.
    virtual void DisableWidget(Widget* widget);
    virtual void RemoveAllWidgets(bool doDelete = false, bool recursive = false);
    virtual void SetFocus(Widget* widget);
    // Whether a comes before b in a depth-first walk of this subtree.
    virtual bool IsBelow(Widget* a, Widget* b);
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* refWidget);
    virtual void PutInFront(Widget* widget, Widget* refWidget);
    virtual Point GetAbsPos();
    // The child must be drawn again (and, at the root, what lies in front of it).
    virtual void MarkDirty(Widget* child);
    virtual void MarkDirty();
    // The child must be drawn again together with everything it overlaps, behind
    // and in front (it moved, shrank or disappeared).
    virtual void MarkDirtyFull(Widget* child);
    virtual void MarkDirtyFull();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlags* flags);
    virtual void UpdateF(float fraction);
    virtual void UpdateAllF(ModalFlags* flags, float fraction);
    virtual void Draw(Graphics* g);
    // g is already translated to this widget's top-left corner.
    virtual void DrawAll(ModalFlags* flags, Graphics* g);
    virtual void SysColorChangedAll();
    virtual void SysColorChanged();

    // The hit test below this container at (x, y) in its coordinates: the
    // front-most visible widget that allows the mouse there. found tells whether
    // one was found; widgetX and widgetY (when given) receive the point in its
    // coordinates.
    Widget* FindWidgetAt(int x, int y, int32_t flags, bool* found, int* widgetX, int* widgetY);
    // Tells the manager to forget the widget and its subtree and detaches them.
    void DetachFromManager(Widget* widget);
    // Inserts at the sorted place nearest to position.
    void InsertWidgetOrdered(std::list<Widget*>::iterator position, Widget* widget);

    std::list<Widget*> m_Widgets;
    WidgetManager* m_WidgetManager = nullptr;
    WidgetContainer* m_Parent = nullptr;
    bool m_UpdateIteratorModified = false;
    std::list<Widget*>::iterator m_UpdateIterator = m_Widgets.end();
    uint32_t m_LastUpdateCount = 0;
    int32_t m_UpdateCount = 0;
    bool m_Dirty = false;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // Marking it dirty redraws everything under it.
    bool m_Translucent = false;
    bool m_Clip = true;
    int32_t m_FlagsAdd = 0;
    int32_t m_FlagsRemove = 0;
    // Compared with the manager's lowest pending overlay priority by the draw pass.
    int32_t m_Priority = 0;
    int32_t m_ZOrder = 0;

private:
    // Takes the widget out of the list, moving the update cursor past it.
    void UnlinkWidget(std::list<Widget*>::iterator position);
    // The update passes' walk over the children; the base-modal child switches
    // the record to the over flags.
    template <typename Visit>
    void ForEachChildInPass(ModalFlags* flags, Visit const& visit);
    enum class Place { Front, Back, Behind, InFront };
    void Reorder(Widget* widget, Place place, Widget* refWidget);
};

}

#pragma once

#include <cstdint>

namespace Engine {

// The bits of the flag words an update or draw pass carries down the widget tree.
enum WidgetFlags : int32_t {
    WIDGETFLAGS_UPDATE = 1, // the update pass calls Update and UpdateF
    WIDGETFLAGS_MARK_DIRTY = 2, // the update pass marks the widget dirty every time
    WIDGETFLAGS_DRAW = 4, // the draw pass calls Draw
    WIDGETFLAGS_CLIP = 8, // the draw pass clips to the widget (when its m_Clip is set too)
    WIDGETFLAGS_ALLOW_MOUSE = 16, // the hit test may find the widget and its children
    WIDGETFLAGS_ALLOW_FOCUS = 32, // a base-modal change that removes this bit takes the focus away
};

// Flags to add and flags to remove: applied to a word f it gives (f | add) & ~remove.
struct WidgetFlagsMod {
    int32_t m_AddFlags = 0;
    int32_t m_RemoveFlags = 0;
};

constexpr int32_t ApplyFlagsMod(int32_t flags, int32_t add, int32_t remove)
{
    return (flags | add) & ~remove;
}

// The record carried down one update or draw pass: the flags of widgets at or
// in front of the base-modal widget (over) and of those behind it (under).
// m_IsOver switches on when the pass reaches the base-modal widget.
struct ModalFlags {
    int32_t m_OverFlags = 0;
    int32_t m_UnderFlags = 0;
    bool m_IsOver = false;

    int32_t GetFlags() const { return m_IsOver ? m_OverFlags : m_UnderFlags; }
};

// Keeps a pass record's two flag words and puts them back when it goes, after
// the widget's own modifier was applied to them for its subtree.
class ScopedFlagsMod {
public:
    ScopedFlagsMod(ModalFlags* flags, int32_t add, int32_t remove)
        : m_Flags(flags)
        , m_OverFlags(flags->m_OverFlags)
        , m_UnderFlags(flags->m_UnderFlags)
    {
        flags->m_OverFlags = ApplyFlagsMod(flags->m_OverFlags, add, remove);
        flags->m_UnderFlags = ApplyFlagsMod(flags->m_UnderFlags, add, remove);
    }
    ~ScopedFlagsMod()
    {
        m_Flags->m_OverFlags = m_OverFlags;
        m_Flags->m_UnderFlags = m_UnderFlags;
    }
    ScopedFlagsMod(ScopedFlagsMod const&) = delete;
    ScopedFlagsMod& operator=(ScopedFlagsMod const&) = delete;

private:
    ModalFlags* m_Flags;
    int32_t m_OverFlags;
    int32_t m_UnderFlags;
};

}

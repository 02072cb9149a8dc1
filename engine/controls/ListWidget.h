#pragma once

#include "engine/controls/ScrollbarWidget.h"
#include "engine/support/Color.h"
#include "engine/widgets/Widget.h"

#include <string>
#include <vector>

namespace Engine {

class Font;
class Graphics;

// What a list tells its owner.
class ListListener {
public:
    virtual ~ListListener() = default;

    virtual void ListClicked(int id, int index, int clickCount) { }
    // The list left the widget tree.
    virtual void ListClosed(int id) { }
    virtual void ListHiliteChanged(int id, int oldIndex, int newIndex) { }
};

// The engine's list of text lines: one font, one line per row, a highlighted
// line that follows the mouse, a selected line, a colour per line, sorting, and
// an optional scroll bar it follows. Lists linked through m_Parent and m_Child
// are the columns of one table, kept in step line by line. Selecting is left to
// the listener (SetSelectIdx). A list without a font draws no text and has rows
// one pixel high.
//
// Colours: 0 background, 1 outline, 2 text of new lines, 3 text of the
// highlighted line, 4 bar behind the selected line, 5 text of the selected line.
class ListWidget : public Widget, public ScrollListener {
public:
    // The font is borrowed.
    ListWidget(int id, Font* font, ListListener* listener);
    ~ListWidget() override;

    void RemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void OrderInManagerChanged() override;
    void Resize(int x, int y, int width, int height) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    // Five lines a notch.
    void MouseWheel(int delta) override;
    void ScrollPositionChanged(int id, double value) override;

    // This column's line, padded on the left with "0" to m_SortPad characters,
    // with the key of the columns to the right after it (or before it).
    virtual std::string GetSortKey(int index);
    virtual void Sort(bool ascending);
    virtual std::string GetLine(int index);
    // Sorted: before the first line that compares greater. The other columns
    // get "-" at the same index. The index of the new line.
    virtual int AddLine(std::string const& text, bool sorted);
    virtual void SetLine(int index, std::string const& text);
    virtual int GetLineCount();
    // -1 when no line equals the text.
    virtual int FindLine(std::string const& text);
    virtual void SetLineColorByText(std::string const& text, Color const& color);
    virtual void SetLineColor(int index, Color const& color);
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    virtual void SetSelectIdx(int index);
    void SetHiliteIdx(int index, bool notify);

    int32_t m_Id = 0;
    Font* m_Font = nullptr;
    // Followed, not owned.
    ScrollbarWidget* m_ScrollBar = nullptr;
    // 0 left, 1 centred, 2 right.
    int32_t m_Justify = 0;
    std::vector<std::string> m_Lines;
    std::vector<Color> m_LineColors;
    // The first visible line, possibly fractional, and how many lines show.
    double m_Position = 0;
    double m_PageSize = 0;
    int32_t m_HiliteIdx = -1;
    int32_t m_SelectIdx = -1;
    ListListener* m_Listener = nullptr;
    // The columns to the left and to the right in a table.
    ListWidget* m_Parent = nullptr;
    ListWidget* m_Child = nullptr;
    bool m_SortChildFirst = false;
    bool m_DrawOutline = true;
    int32_t m_SortPad = 0;
    // -1: the font's height.
    int32_t m_ItemHeight = -1;
    bool m_HiliteBar = false;
    bool m_HandOverLine = true;

private:
    // Every column of the table, from the first.
    std::vector<ListWidget*> Columns();
    int RowHeight();
};

}

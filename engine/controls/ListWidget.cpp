/*
 * Keeps lines of text with a colour for each and draws the ones the scroll position makes visible.
 * Adding, removing, sorting and recolouring rows run through Columns(), so linked lists stay
 * aligned by index whichever column is called. Scrolling goes round through the bar: the wheel
 * sets the bar's value, the bar clamps it and calls ScrollPositionChanged, and Draw and MouseMove
 * read the stored m_Position. MouseMove sets the highlighted row, which MouseDown then reports as
 * the clicked one.
 */
#include "engine/controls/ListWidget.h"

#include "engine/controls/ControlSupport.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/widgets/WidgetManager.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace Engine {

namespace {
    constexpr int Colors[6][3] = {
        { 255, 255, 255 },
        { 255, 255, 255 },
        { 0, 0, 0 },
        { 0, 192, 0 },
        { 0, 0, 128 },
        { 255, 255, 255 },
    };
    constexpr int Margin = 4;
    constexpr double WheelLines = 5.0;

    // Byte-wise over the shorter length, then the shorter first.
    bool KeyLess(std::string const& a, std::string const& b)
    {
        // memcmp sees only the shared length, so size decides when that part is equal: "ab" sorts
        // before "abc". Digits compare as characters, which puts "10" before "9" unless m_SortPad
        // evens out the lengths.
        size_t length = std::min(a.size(), b.size());
        int order = std::memcmp(a.data(), b.data(), length);
        return order != 0 ? order < 0 : a.size() < b.size();
    }
}

ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : m_Id(id)
    , m_Font(font)
    , m_Listener(listener)
    , m_ItemHeight(font ? font->GetHeight() : -1)
{
    SetColorsRGB(Colors, 6);
}

ListWidget::~ListWidget() = default;

std::vector<ListWidget*> ListWidget::Columns()
{
    // Climbs to the leftmost column first, so a call on a middle column still reaches the whole
    // table; a list without links yields just itself. The links must not form a ring, or these
    // loops would not end.
    ListWidget* root = this;
    while (root->m_Parent)
        root = root->m_Parent;
    std::vector<ListWidget*> columns;
    for (ListWidget* column = root; column; column = column->m_Child)
        columns.push_back(column);
    return columns;
}

int ListWidget::RowHeight()
{
    int height = m_ItemHeight != -1 ? m_ItemHeight : m_Font ? m_Font->GetHeight() : 1;
    // Rows are at least a pixel high, so positions never divide by 0.
    return std::max(1, height);
}

std::string ListWidget::GetLine(int index)
{
    if (index < 0 || index >= GetLineCount())
        return std::string();
    return m_Lines[static_cast<size_t>(index)];
}

void ListWidget::SetLine(int index, std::string const& text)
{
    if (index < 0 || index >= GetLineCount())
        return;
    m_Lines[static_cast<size_t>(index)] = text;
    MarkDirty();
}

int ListWidget::GetLineCount()
{
    return static_cast<int>(m_Lines.size());
}

int ListWidget::FindLine(std::string const& text)
{
    auto found = std::find(m_Lines.begin(), m_Lines.end(), text);
    return found == m_Lines.end() ? -1 : static_cast<int>(found - m_Lines.begin());
}

int ListWidget::AddLine(std::string const& text, bool sorted)
{
    int index = GetLineCount();
    if (sorted) {
        // Looks for the first greater line, so a line equal to existing ones goes after them: "b"
        // added to a, b, b, c gets index 3. The result is sorted only if the lines were in order
        // before.
        auto greater = std::find_if(m_Lines.begin(), m_Lines.end(),
            [&](std::string const& line) { return std::strcmp(line.c_str(), text.c_str()) > 0; });
        index = static_cast<int>(greater - m_Lines.begin());
    }
    Color const color = GetColor(2);
    for (ListWidget* column : Columns()) {
        // A column with fewer lines takes the new one at its end, because inserting beyond end()
        // is undefined.
        auto at = static_cast<ptrdiff_t>(std::min(index, column->GetLineCount()));
        column->m_Lines.insert(column->m_Lines.begin() + at, column == this ? text : std::string("-"));
        column->m_LineColors.insert(column->m_LineColors.begin() + at, color);
        column->MarkDirty();
    }
    // A new maximum can make the bar clamp its value and call back into ScrollPositionChanged, so
    // the lines are changed before it is told.
    if (m_ScrollBar)
        m_ScrollBar->SetMaxValue(GetLineCount());
    return index;
}

void ListWidget::SetLineColor(int index, Color const& color)
{
    if (index < 0 || index >= GetLineCount())
        return;
    for (ListWidget* column : Columns()) {
        if (index < static_cast<int>(column->m_LineColors.size()))
            column->m_LineColors[static_cast<size_t>(index)] = color;
        column->MarkDirty();
    }
}

void ListWidget::SetLineColorByText(std::string const& text, Color const& color)
{
    SetLineColor(FindLine(text), color);
}

void ListWidget::RemoveLine(int index)
{
    if (index != -1) {
        for (ListWidget* column : Columns()) {
            if (index >= 0 && index < column->GetLineCount()) {
                column->m_Lines.erase(column->m_Lines.begin() + index);
                column->m_LineColors.erase(column->m_LineColors.begin() + index);
            }
            column->MarkDirty();
        }
    }
    if (m_ScrollBar)
        m_ScrollBar->SetMaxValue(GetLineCount());
}

void ListWidget::RemoveAll()
{
    for (ListWidget* column : Columns()) {
        column->m_Lines.clear();
        column->m_LineColors.clear();
        // Written directly rather than through SetHiliteIdx, so the listener gets no
        // ListHiliteChanged here.
        column->m_HiliteIdx = -1;
        column->m_SelectIdx = -1;
        column->MarkDirty();
    }
    if (m_ScrollBar)
        m_ScrollBar->SetMaxValue(0);
}

int ListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (m_Font) {
        for (std::string const& line : m_Lines)
            widest = std::max(widest, m_Font->StringWidth(line));
    }
    return widest + 16;
}

int ListWidget::GetOptimalHeight()
{
    return RowHeight() * GetLineCount() + 8;
}

void ListWidget::SetSelectIdx(int index)
{
    for (ListWidget* column : Columns()) {
        column->m_SelectIdx = index;
        column->MarkDirty();
    }
}

void ListWidget::SetHiliteIdx(int index, bool notify)
{
    // The listener hears of real changes only, and nothing is marked dirty here: MouseMove and
    // MouseLeave do that themselves.
    int old = m_HiliteIdx;
    m_HiliteIdx = index;
    if (old != index && notify && m_Listener)
        m_Listener->ListHiliteChanged(m_Id, old, index);
}

std::string ListWidget::GetSortKey(int index)
{
    // With m_SortPad 5 the line "42" becomes "00042", so whole numbers of up to five digits sort
    // by value; longer lines are left whole. The recursion then adds the columns to the right,
    // whose text settles ties between equal lines here, or leads when m_SortChildFirst is set.
    std::string key = GetLine(index);
    if (static_cast<int>(key.size()) < m_SortPad)
        key.insert(0, static_cast<size_t>(m_SortPad) - key.size(), '0');
    if (!m_Child)
        return key;
    std::string childKey = m_Child->GetSortKey(index);
    return m_SortChildFirst ? childKey + key : key + childKey;
}

void ListWidget::Sort(bool ascending)
{
    // Keys are taken before a line moves. The order vector then holds old indexes in their new
    // sequence: c, a, b gives 1, 2, 0, and that sequence is applied to each column.
    int count = GetLineCount();
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(GetSortKey(i));
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal keys in their order, as exchanging neighbours does.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        auto const& keyA = keys[static_cast<size_t>(a)];
        auto const& keyB = keys[static_cast<size_t>(b)];
        // Descending swaps the operands instead of reversing the result, so equal keys keep their
        // order in both directions.
        return ascending ? KeyLess(keyA, keyB) : KeyLess(keyB, keyA);
    });
    for (ListWidget* column : Columns()) {
        std::vector<std::string> lines;
        std::vector<Color> colors;
        for (int index : order) {
            if (index < column->GetLineCount()) {
                lines.push_back(column->m_Lines[static_cast<size_t>(index)]);
                colors.push_back(column->m_LineColors[static_cast<size_t>(index)]);
            }
        }
        column->m_Lines = std::move(lines);
        column->m_LineColors = std::move(colors);
        column->MarkDirty();
    }
}

void ListWidget::ScrollPositionChanged(int id, double value)
{
    // Passed only to the right, so a bar moves the whole table when its listener is the first
    // column.
    if (m_Child)
        m_Child->ScrollPositionChanged(id, value);
    m_Position = value;
    MarkDirty();
}

void ListWidget::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    if (m_Listener)
        m_Listener->ListClosed(m_Id);
}

void ListWidget::OrderInManagerChanged()
{
    if (!m_WidgetManager)
        return;
    if (m_Child)
        m_WidgetManager->PutInFront(m_Child, this);
    if (m_ScrollBar)
        m_WidgetManager->PutInFront(m_ScrollBar, this);
}

void ListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    int h = RowHeight();
    // The page is counted in rows and may be fractional: height 148 with rows of 14 gives 140 / 14
    // = 10. With room for one row or less it is 1.
    m_PageSize = h + 2 * Margin < height ? static_cast<double>(height - 2 * Margin) / h : 1.0;
    if (m_ScrollBar)
        m_ScrollBar->SetPageSize(m_PageSize);
}

void ListWidget::MouseMove(int x, int y)
{
    // The inverse of the y in Draw: with rows of 14 and position 2.5, y 32 gives 28 / 14 + 2.5 =
    // 4.5, so row 4.
    int row = static_cast<int>(static_cast<double>(y - Margin) / RowHeight() + m_Position);
    if (row < 0 || row >= GetLineCount())
        row = -1;
    // Ends early while the mouse stays in one row, which spares a repaint on each move.
    if (row == m_HiliteIdx)
        return;
    for (ListWidget* column : Columns()) {
        column->SetHiliteIdx(row, true);
        column->MarkDirty();
    }
    SetAppCursor(row != -1 && m_HandOverLine ? 1 : 0);
}

void ListWidget::MouseLeave()
{
    for (ListWidget* column : Columns()) {
        column->SetHiliteIdx(-1, true);
        column->MarkDirty();
    }
    SetAppCursor(0);
}

void ListWidget::MouseDown(int x, int y, int button, int clickCount)
{
    if (m_HiliteIdx != -1 && m_Listener)
        m_Listener->ListClicked(m_Id, m_HiliteIdx, clickCount);
}

void ListWidget::MouseWheel(int delta)
{
    if (!m_ScrollBar)
        return;
    if (delta > 0)
        m_ScrollBar->SetValue(m_ScrollBar->m_Value - WheelLines);
    else if (delta < 0)
        m_ScrollBar->SetValue(m_ScrollBar->m_Value + WheelLines);
}

void ListWidget::Draw(Graphics* g)
{
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, m_Width, m_Height);
    int h = RowHeight();
    if (m_Font) {
        int offset = m_ItemHeight == -1 ? 0 : (h - m_Font->GetHeight()) / 2;
        int first = static_cast<int>(m_Position);
        // One row beyond the page covers partly visible ones: position 2.9 with page 10.7 ends at
        // 13.6, and 2 + 10 + 1 reaches row 13.
        int last = std::min(GetLineCount() - 1, first + static_cast<int>(m_PageSize) + 1);
        Graphics bars(*g);
        // Two copies with their own clips: the bar runs the full width, text keeps the side
        // margins, and the outline below is drawn through g itself.
        bars.ClipRect(0, Margin, m_Width, m_Height - 2 * Margin);
        Graphics text(*g);
        text.ClipRect(Margin, Margin, m_Width - 2 * Margin, m_Height - 2 * Margin);
        text.SetFont(m_Font);
        for (int index = std::max(0, first); index <= last; ++index) {
            int y = static_cast<int>((index - m_Position) * h) + Margin;
            bool highlighted = index == m_HiliteIdx;
            bool selected = index == m_SelectIdx;
            if (selected || (highlighted && m_HiliteBar)) {
                bars.SetColor(GetColor(4));
                bars.FillRect(0, y, m_Width, h);
            }
            std::string const& line = m_Lines[static_cast<size_t>(index)];
            // The highlight colour wins over the selected one. The size check covers a colour set
            // with fewer than six entries.
            if (highlighted)
                text.SetColor(GetColor(3));
            else if (selected && m_Colors.size() > 5)
                text.SetColor(GetColor(5));
            else
                text.SetColor(m_LineColors[static_cast<size_t>(index)]);
            int width = m_Font->StringWidth(line);
            int x = m_Justify == 1 ? (m_Width - width) / 2 : m_Justify == 2 ? m_Width - width - Margin : Margin;
            text.DrawString(line, x, m_Font->GetAscent() + y + offset);
        }
    }
    if (m_DrawOutline) {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, m_Width - 1, m_Height - 1);
    }
}

}

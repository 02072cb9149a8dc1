// The scroll bar (range, thumb, paging and stepping repeats) and the list that
// follows it (sorting, linked columns, highlight, page size, wheel).
#include "engine/controls/ListWidget.h"
#include "engine/controls/ScrollbarWidget.h"

#include "engine/graphics/Graphics.h"
#include "tests/engine/controls/ControlTestSupport.h"
#include "tests/support/TestImages.h"

using namespace Engine;
using namespace ControlTests;

namespace {

// The bar is a member while the manager keeps only a pointer to it, so the destructor removes it
// first. Tests that need the mouse routed to the bar or its arrow buttons go through the manager;
// the others call the bar directly.
class ScrollbarTest : public ControlTest {
protected:
    ScrollbarTest()
    {
        // A track of 200 pixels between two 16-pixel buttons.
        m_Bar.ResizeBar(0, 0, 16, 232);
        m_Manager->AddWidget(&m_Bar);
    }
    ~ScrollbarTest() override { m_Manager->RemoveWidget(&m_Bar); }

    ScrollbarWidget m_Bar{ 2, &m_Listener };
};

TEST_F(ScrollbarTest, AFullPageDisablesTheBarAndHidesItWhenAsked)
{
    m_Bar.SetMaxValue(10);
    m_Bar.SetPageSize(10);
    EXPECT_TRUE(m_Bar.m_Disabled);
    EXPECT_TRUE(m_Bar.m_DownButton->m_Disabled);
    // The track is 232 - 2 * 16 = 200 pixels, and with nothing to scroll the thumb fills all of
    // it.
    EXPECT_EQ(m_Bar.GetThumbSize(), 200);
    m_Bar.MouseDown(8, 220, 0, 1);
    EXPECT_EQ(m_Bar.m_Value, 0);
    m_Bar.SetHideWhenUnneeded(true);
    m_Bar.SetMaxValue(10);
    EXPECT_FALSE(m_Bar.m_Visible);
    // One value more than the page is enough to show and enable the bar again.
    m_Bar.SetMaxValue(11);
    EXPECT_TRUE(m_Bar.m_Visible);
    EXPECT_FALSE(m_Bar.m_Disabled);
}

TEST_F(ScrollbarTest, TheValueStaysInItsRangeAndEveryChangeIsReported)
{
    m_Bar.SetMaxValue(100);
    m_Bar.SetPageSize(10);
    // The value is held at 0 and reported although it does not change. Setting the maximum and the
    // page size before it reports nothing, because 0 needs no pulling back.
    m_Bar.SetValue(-5);
    // With a page of 10 the highest value is 90, so 85 stands. The page of 30 below lowers that to
    // 100 - 30 = 70, and the correction is reported like any other change.
    m_Bar.SetValue(85);
    // A larger page pulls the value back so that value + page = maximum.
    m_Bar.SetPageSize(30);
    EXPECT_DOUBLE_EQ(m_Bar.m_Value, 70);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "scroll 0.000", "scroll 85.00", "scroll 70.00" }));
    EXPECT_TRUE(m_Bar.IsAtEnd());
    m_Bar.SetValue(10);
    EXPECT_FALSE(m_Bar.IsAtEnd());
    m_Bar.ScrollToEnd();
    EXPECT_TRUE(m_Bar.IsAtEnd());
}

TEST_F(ScrollbarTest, TheThumbIsAtLeastEightPixelsAndAFullLengthThumbCannotBeDragged)
{
    m_Bar.SetMaxValue(1000);
    m_Bar.SetPageSize(10);
    // In proportion the thumb would be 200 * 10 / 1000 = 2 pixels, so the minimum of 8 applies.
    EXPECT_EQ(m_Bar.GetThumbSize(), 8);
    EXPECT_EQ(m_Bar.GetThumbPosition(), 16);
    m_Bar.SetValue(990);
    // 990 is the last value, 1000 - 10. The thumb then stands at the end of its room, which is the
    // track less the thumb: 200 - 8 = 192.
    EXPECT_EQ(m_Bar.GetThumbPosition(), 16 + 192);

    // A thumb as long as the track: dragging it changes nothing.
    m_Bar.SetMaxValue(10);
    m_Bar.SetPageSize(10);
    // The calls above have already reported changes, so the log is emptied to show that the drag
    // itself adds none.
    m_Listener.m_Log.clear();
    // Here the room is 200 - 200 = 0 pixels, which leaves nothing to convert a position into a
    // value with.
    m_Bar.SetThumbPosition(50);
    EXPECT_TRUE(m_Listener.m_Log.empty());
}

TEST_F(ScrollbarTest, DraggingTheThumbFollowsTheMouse)
{
    m_Bar.SetMaxValue(100);
    m_Bar.SetPageSize(50);
    // Thumb 100 pixels from 16; 100 pixels of room stand for 50 values.
    m_Manager->MouseMove(8, 20);
    // The press at 20 is on the thumb, which covers 16 to 116. The move of 50 pixels is half the
    // room, so the value becomes 25.
    m_Manager->MouseDown(8, 20, 1);
    m_Manager->MouseMove(8, 70);
    m_Manager->MouseUp(8, 70, 1);
    EXPECT_DOUBLE_EQ(m_Bar.m_Value, 25);
}

TEST_F(ScrollbarTest, HoldingOnTheTrackPagesAfterTwentyFiveUpdatesThenEveryFive)
{
    m_Bar.SetMaxValue(100);
    m_Bar.SetPageSize(5);
    m_Manager->MouseMove(8, 200);
    // The thumb is 10 pixels long and at the top, so a press at 200 is on the track below it. The
    // first page comes with the press itself, before any update.
    m_Manager->MouseDown(8, 200, 1);
    std::vector<int> pagedAt;
    double value = m_Bar.m_Value;
    EXPECT_EQ(value, 5);
    for (int update = 1; update <= 60; ++update) {
        m_Bar.Update();
        if (m_Bar.m_Value != value)
            pagedAt.push_back(update);
        value = m_Bar.m_Value;
    }
    // Eight pages after the first bring the value to 45 and the thumb to 106, still short of the
    // mouse at 200, so nothing ends the paging early.
    EXPECT_EQ(pagedAt, (std::vector<int>{ 25, 30, 35, 40, 45, 50, 55, 60 }));

    // It stops once the thumb has passed the mouse.
    m_Manager->MouseUp(8, 200, 1);
    m_Bar.SetValue(0);
    // The press pages to 5, where the thumb covers 26 to 36. The next page, to 10, moves it to 36
    // to 46, which holds the mouse at 40, and the remaining updates must not page further.
    m_Manager->MouseDown(8, 40, 1);
    for (int update = 0; update < 100; ++update)
        m_Bar.Update();
    EXPECT_EQ(m_Bar.m_PagingDirection, 0);
    EXPECT_LE(m_Bar.GetThumbPosition(), 40);
    EXPECT_GT(m_Bar.GetThumbPosition() + m_Bar.GetThumbSize(), 40);
    m_Manager->MouseUp(8, 40, 1);
}

TEST_F(ScrollbarTest, HoldingAnArrowStepsOnceThenAfterTwentyFiveTicks)
{
    m_Bar.SetMaxValue(100);
    m_Bar.SetPageSize(5);
    m_Manager->MouseMove(8, 228);
    m_Manager->MouseDown(8, 228, 1);
    EXPECT_EQ(m_Bar.m_Value, 1);
    // The arrow button counts its own ticks, so it is updated instead of the bar. Two repeats have
    // come by the 26th tick, and with the step at the press the value is 3.
    for (int tick = 0; tick < 26; ++tick)
        m_Bar.m_DownButton->Update();
    EXPECT_EQ(m_Bar.m_Value, 3);
    m_Manager->MouseUp(8, 228, 1);
}

// The id picks the direction: 0 points up, or left on a horizontal bar, and 1 points down.
TEST(ScrollbuttonDrawTest, ArrowsPointAlongTheBar)
{
    // Row by row of a 9 x 9 button: where the arrow's strokes lie.
    auto arrowRows = [](int id, bool horizontal) {
        ScrollbuttonWidget button(id, nullptr, 0);
        button.m_Horizontal = horizontal;
        button.Resize(0, 0, 9, 9);
        auto target = Testing::MakeFilled(9, 9, 0xFFFFFFFF);
        Graphics g(target.get());
        button.Draw(&g);
        std::vector<std::string> rows;
        // The outermost pixels of the button are left out, which gives 7 rows of 7. Only exact
        // black counts as a stroke; any other shade becomes a dot.
        for (int y = 1; y < 8; ++y) {
            std::string row;
            for (int x = 1; x < 8; ++x)
                row += Testing::PixelAt(*target, x, y) == 0xFF000000 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    };
    using Rows = std::vector<std::string>;
    // The strokes start at width / 2 - i - 1, so the apex lies left of the middle.
    EXPECT_EQ(
        arrowRows(0, false), (Rows{ ".......", "..#....", ".###...", "#####..", "######.", ".......", "......." }));
    EXPECT_EQ(
        arrowRows(1, false), (Rows{ ".......", "######.", "#####..", ".###...", "..#....", ".......", "......." }));
    EXPECT_EQ(
        arrowRows(0, true), (Rows{ "...##..", "..###..", ".####..", "..###..", "...##..", "....#..", "......." }));
}

class ListTest : public ControlTest {
protected:
    ListTest()
    {
        m_List.Resize(0, 0, 100, 100);
        m_Manager->AddWidget(&m_List);
    }
    ~ListTest() override { m_Manager->RemoveWidget(&m_List); }

    std::vector<std::string> Lines(ListWidget& list) { return list.m_Lines; }

    // Declared before the list, which takes its address: members are destroyed in reverse order,
    // so the font outlives the list.
    ControlFont m_Font;
    ListWidget m_List{ 6, &m_Font, &m_Listener };
};

TEST_F(ListTest, SortedAddsKeepOrderAndEqualLinesGoAfter)
{
    for (char const* line : { "b", "a", "c" })
        m_List.AddLine(line, true);
    m_List.SetLineColor(0, Color(1, 2, 3));
    // The new "a" goes in behind the equal line, at index 1, so the coloured line keeps index 0.
    // The colours have to move along with the lines for this to hold.
    EXPECT_EQ(m_List.AddLine("a", true), 1);
    EXPECT_EQ(Lines(m_List), (std::vector<std::string>{ "a", "a", "b", "c" }));
    EXPECT_EQ(m_List.m_LineColors[0], Color(1, 2, 3));
    EXPECT_EQ(m_List.FindLine("c"), 3);
    EXPECT_EQ(m_List.FindLine("d"), -1);
    // Indices outside the list change no colour.
    m_List.SetLineColor(-1, Color(9, 9, 9));
    // The list has four lines, so 4 is the first index past the end.
    m_List.SetLineColor(4, Color(9, 9, 9));
    for (Color const& color : m_List.m_LineColors)
        EXPECT_NE(color, Color(9, 9, 9));
}

TEST_F(ListTest, LinkedColumnsStayInStepAndSortByTheirJoinedKeys)
{
    ListWidget right(7, &m_Font, nullptr);
    // The link has to be set from both sides. A line added to either column then gives the other a
    // "-" in the same row, which SetLine fills in later.
    m_List.m_Child = &right;
    right.m_Parent = &m_List;
    right.AddLine("2", false);
    EXPECT_EQ(Lines(m_List), (std::vector<std::string>{ "-" }));
    m_List.SetLine(0, "bob");
    m_List.AddLine("al", false);
    EXPECT_EQ(Lines(right), (std::vector<std::string>{ "2", "-" }));
    right.SetLine(1, "10");

    // Sorted by the right column as numbers padded to three digits.
    right.m_SortPad = 3;
    m_List.m_SortChildFirst = true;
    m_List.Sort(true);
    EXPECT_EQ(Lines(m_List), (std::vector<std::string>{ "bob", "al" }));
    EXPECT_EQ(Lines(right), (std::vector<std::string>{ "2", "10" }));
    m_List.Sort(false);
    EXPECT_EQ(Lines(right), (std::vector<std::string>{ "10", "2" }));

    // Removes the whole row, here the one with "al" and "10".
    m_List.RemoveLine(0);
    EXPECT_EQ(Lines(right), (std::vector<std::string>{ "2" }));
    m_List.RemoveAll();
    EXPECT_TRUE(right.m_Lines.empty());
}

TEST_F(ListTest, PageSizeScrollBarAndWheel)
{
    // Rows of 20 pixels in a list 100 high: (100 - 8) / 20 = 4.6 lines.
    m_List.m_ItemHeight = 20;
    // The two are tied in both directions: the bar reports its scrolling to the list as its
    // listener, and the list hands its page size and line count to the bar.
    ScrollbarWidget bar(1, &m_List);
    m_List.m_ScrollBar = &bar;
    // The size is unchanged, but this call works out the page size anew from the row height set
    // above and passes it to the bar.
    m_List.Resize(0, 0, 100, 100);
    EXPECT_DOUBLE_EQ(m_List.m_PageSize, 4.6);
    EXPECT_DOUBLE_EQ(bar.m_PageSize, 4.6);
    for (int i = 0; i < 20; ++i)
        m_List.AddLine("line", false);
    EXPECT_DOUBLE_EQ(bar.m_MaxValue, 20);
    // A notch down moves five lines. The highest position is 20 - 4.6 = 15.4, so the move is not
    // cut short.
    m_List.MouseWheel(-1);
    EXPECT_DOUBLE_EQ(m_List.m_Position, 5);
    m_List.MouseWheel(1);
    EXPECT_DOUBLE_EQ(m_List.m_Position, 0);
    // Removing no line still brings the bar's maximum to the line count.
    bar.SetMaxValue(99);
    m_List.RemoveLine(-1);
    EXPECT_DOUBLE_EQ(bar.m_MaxValue, 20);
    // The local bar is destroyed before the list, which must not keep a pointer to it.
    m_List.m_ScrollBar = nullptr;
}

TEST_F(ListTest, TheMouseHighlightsTheLineUnderItAndClicksReportIt)
{
    for (char const* line : { "one", "two" })
        m_List.AddLine(line, false);
    // The 4-pixel top margin of an unscrolled list belongs to line 0.
    m_Manager->MouseMove(10, 2);
    EXPECT_EQ(m_List.m_HiliteIdx, 0);
    EXPECT_EQ(m_App.GetCursor(), 1);
    m_Manager->MouseMove(10, 4 + 7 + 1);
    m_Manager->MouseDown(10, 12, 2);
    m_Manager->MouseUp(10, 12, 2);
    // The second line ends at 4 + 2 * 7 = 18, so there is no line here and the cursor goes back.
    // This move and the one out of the list together log a single loss of the highlight.
    m_Manager->MouseMove(10, 60);
    EXPECT_EQ(m_App.GetCursor(), 0);
    m_Manager->MouseMove(200, 200);
    EXPECT_EQ(m_Listener.m_Log, (Log{ "hilite -1>0", "hilite 0>1", "clicked 1 x2", "hilite 1>-1" }));
}

TEST(ListWithoutFontTest, DrawsNoTextAndHasRowsOnePixelHigh)
{
    AppBase app;
    ListWidget list(1, nullptr, nullptr);
    list.Resize(0, 0, 20, 20);
    // Without a font a row counts as one pixel, which also avoids a division by zero: (20 - 8) / 1
    // = 12 lines.
    EXPECT_DOUBLE_EQ(list.m_PageSize, 12);
    list.AddLine("x", false);
    // One row of one pixel plus the margins of 4 above and below.
    EXPECT_EQ(list.GetOptimalHeight(), 9);
    EXPECT_EQ(list.GetOptimalWidth(), 16);
    list.MouseMove(5, 4);
    EXPECT_EQ(list.m_HiliteIdx, 0);
    auto target = Testing::MakeFilled(20, 20, 0xFF000000);
    Graphics g(target.get());
    list.Draw(&g);
    // The target starts black, so the white pixel shows that the background is painted even
    // without a font.
    EXPECT_EQ(Testing::PixelAt(*target, 10, 10), 0xFFFFFFFFu);
}

}

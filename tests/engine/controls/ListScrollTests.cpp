// A list scrolled to a fractional position highlights the line under the
// mouse: the row is the mouse's place in rows plus the scroll position, in
// fractions, before either is cut to a whole row.
#include "engine/controls/ListWidget.h"

#include "tests/engine/controls/ControlTestSupport.h"

using namespace Engine;
using namespace ControlTests;

namespace {

class ListScroll : public ControlTest {
protected:
    ListScroll()
    {
        m_List.Resize(0, 0, 100, 30);
        m_Manager->AddWidget(&m_List);
        for (char const* line : { "one", "two", "three", "four", "five", "six", "seven", "eight" })
            m_List.AddLine(line, false);
    }
    ~ListScroll() override { m_Manager->RemoveWidget(&m_List); }

    ControlFont m_Font;
    ListWidget m_List{ 6, &m_Font, &m_Listener };
};

}

TEST_F(ListScroll, AFractionalPositionHighlightsTheLineUnderTheMouse)
{
    // Rows of 7 pixels below a 4-pixel margin, scrolled by half a row: the
    // second line's upper half is scrolled away, its lower half shows first.
    m_List.ScrollPositionChanged(0, 1.5);
    struct Case {
        int m_Y;
        int m_Line;
    } const cases[] = { { 4 + 1, 1 }, { 4 + 3, 1 }, { 4 + 4, 2 }, { 4 + 10, 2 }, { 4 + 11, 3 } };
    for (Case const& c : cases) {
        m_Manager->MouseMove(10, c.m_Y);
        EXPECT_EQ(m_List.m_HiliteIdx, c.m_Line) << c.m_Y;
    }
}

/*
 * Checks that a container of grids survives a round trip through the save text, and that a damaged
 * text is refused with nothing loaded. BuildLevel fills the fixture's container, SaveText writes
 * it through the global writer and returns the file's text, and LoadText feeds that text, edited
 * or not, through the global reader into a fresh container. The row number Save returns must be
 * handed to Load with the text. Loading also depends on the campaign's level 0, whose layers must
 * still match the saved grids.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "tests/game/play/grid/GridFixture.h"

using kelvo::CElement;
using kelvo::CGrid;

namespace {

class GridSave : public GridFixture {
protected:
    // A second registration would declare the attributes twice: the types
    // are registered once for the whole test program (the application
    // registers the sprites).
    static void SetUpTestSuite()
    {
        // This static function hides the base one and the test framework calls only this one, so
        // the base setup has to be called by hand.
        GridFixture::SetUpTestSuite();
        CElement::RegisterSaveType();
        kelvo::CPearl::RegisterSaveType();
        kelvo::CCampaign::CLevelInfo::ConditionT::RegisterSaveType();
        CGrid::RegisterSaveTypes();
    }

    // Two grids: pieces on the first (one with a fractional cell point), a
    // shown and a waiting pearl on the second, which waits on a condition.
    void BuildLevel()
    {
        Load();
        // The second layer waits for layer 0 to reach 50 percent. The two pieces placed below
        // cover 2 of its 6 cells, about 33 percent, so the grid has to be shown by hand.
        Build({ MakeLayer(0, 0, RowCells(0, 0, 5)), MakeLayer(300, 100, RowCells(1, 0, 5), { { 0, 50 } }) });
        ASSERT_NE(Place(0, 0, 0, 4), nullptr);
        ASSERT_NE(Place(0, 1, 0, 7), nullptr);
        Grid(1).SetVisible(true);
        Grid(1).AddPearl(0.0f);
        Grid(1).AddPearl(0.9f);
        Grid(0).elements[0]->cells[0].cx = 20.75f;
    }

    std::string SaveText(kelvo::CGridContainer& grids, int32_t& row)
    {
        std::string const path = (m_Root / "game.sav").string();
        EXPECT_TRUE(kelvo::save::g_Writer->Open(path, 0, ""));
        row = grids.Save();
        // Closing comes before the read so that the file is complete.
        EXPECT_TRUE(kelvo::save::g_Writer->Close());
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Loads the text as the save file into a new container.
    void LoadText(std::string const& text, kelvo::CGridContainer& grids, int32_t row)
    {
        kelvo::save::g_Reader->LoadText(text, "game.sav");
        grids.Load(row);
    }

    // Changes the first match only. A missing pattern fails the test, as the case would otherwise
    // load an undamaged text.
    static std::string Replace(std::string text, std::string const& from, std::string const& to)
    {
        size_t const at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
};

}

TEST_F(GridSave, TwoGridsComeBackWithPiecesPearlsAndConditions)
{
    BuildLevel();
    int32_t row = -1;
    std::string const text = SaveText(m_Grids, row);
    // Each list item is followed by a space and the list by one more, so the second grid's empty
    // piece list is a single space.
    EXPECT_NE(text.find("elements=\" \""), std::string::npos);

    kelvo::CGridContainer loaded;
    LoadText(text, loaded, row);
    ASSERT_EQ(loaded.grids.size(), 2u);
    for (size_t g = 0; g < 2; ++g) {
        CGrid const& before = Grid(g);
        CGrid const& after = *loaded.grids[g];
        EXPECT_EQ(after.offset, before.offset);
        EXPECT_EQ(after.visible, before.visible);
        EXPECT_EQ(after.alpha, before.alpha);
        EXPECT_EQ(after.complete_percents, before.complete_percents);
        for (size_t k = 0; k < CGrid::kCells; ++k) {
            EXPECT_EQ(after.m_Cells[k].empty, before.m_Cells[k].empty) << k;
            EXPECT_EQ(after.m_Cells[k].in_pattern, before.m_Cells[k].in_pattern) << k;
            EXPECT_EQ(after.m_Cells[k].center, before.m_Cells[k].center) << k;
        }
        EXPECT_EQ(after.pattern_box, before.pattern_box);
    }
    CGrid const& first = *loaded.grids[0];
    ASSERT_EQ(first.elements.size(), 2u);
    EXPECT_EQ(first.elements[1]->element.m_Type, 7);
    // The piece covers down cell (1, 0) in its second position, whose origin is the up cell to the
    // left, hence 0.
    EXPECT_EQ(first.elements[1]->x, 0);
    ASSERT_EQ(first.elements[0]->cells.size(), 1u);
    // Cell points come back truncated.
    EXPECT_EQ(first.elements[0]->cells[0].cx, 20.0f);
    EXPECT_TRUE(first.elements[0]->cells[0].up);

    CGrid const& second = *loaded.grids[1];
    ASSERT_EQ(second.conditions.size(), 1u);
    EXPECT_EQ(second.conditions[0].m_Layer, 0);
    EXPECT_EQ(second.conditions[0].m_Percent, 50);
    ASSERT_EQ(second.pearls.size(), 2u);
    EXPECT_TRUE(second.pearls[0]->pearl.m_Active);
    EXPECT_EQ(second.pearls[0]->x, Grid(1).pearls[0]->x);
    EXPECT_EQ(second.pearls[0]->pearl.m_Pos, Grid(1).pearls[0]->pearl.m_Pos);
    EXPECT_FALSE(second.pearls[1]->pearl.m_Active);
    EXPECT_FLOAT_EQ(second.pearls[1]->min_percent, 0.9f);

    // The rebuilt cell graph still joins the figure.
    kelvo::CGrid& again = *loaded.grids[0];
    EXPECT_FALSE(again.FindPath(again.elements[1]->element, again.elements[0]->element).empty());
}

TEST_F(GridSave, SavesOutsideTheFormatAreRefusedWhole)
{
    BuildLevel();
    int32_t row = -1;
    std::string const text = SaveText(m_Grids, row);
    // 13 is the length of the searched text, so this is the index of the first flag.
    size_t const flags = text.find("empty_cells=\"") + 13;

    struct Case {
        char const* name;
        std::string text;
        char const* message; // a part of the one line that refuses it
    };
    // Each case makes one edit. The first drops a flag and its space, leaving 1599 flags. The
    // pearl case puts a 4 before the column, so 3 would become 43, past the last column, 39.
    Case const cases[] = {
        { "1599 flags", text.substr(0, flags) + text.substr(flags + 2), "grid row 0 has 1599" },
        { "unequal cell lists", Replace(text, "ups=\"1  \"", "ups=\"1 1  \""), "grid_element row 0" },
        { "pearl off the array", Replace(text, "<grid_pearl pearl=\"0\" x=\"", "<grid_pearl pearl=\"0\" x=\"4"),
            "grid_pearl row 0" },
        { "element row missing", Replace(text, "<grid_element element=\"1\"", "<grid_element element=\"9\""),
            "element row 9" },
        { "grid row missing", Replace(text, "grids=\"0 1  \"", "grids=\"0 7  \""), "grid row 7" },
    };
    for (Case const& c : cases) {
        kelvo::CGridContainer loaded;
        try {
            LoadText(c.text, loaded, row);
            ADD_FAILURE() << c.name << " was loaded";
        } catch (kelvo::CDataError const& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
        // In the last case grid row 0 is intact and only the second row is missing, yet the first
        // grid must not stay behind either.
        EXPECT_TRUE(loaded.grids.empty()) << c.name;
    }

    // A level with fewer layers than saved grids refuses the save too.
    kelvo::CCampaign::m_Levels[0].m_Layers.pop_back();
    kelvo::CGridContainer loaded;
    EXPECT_THROW(LoadText(text, loaded, row), kelvo::CDataError);
    EXPECT_TRUE(loaded.grids.empty());
}

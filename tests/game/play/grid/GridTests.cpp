#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/app/Random.h"
#include "game/core/data/DataError.h"
#include "game/play/features/PairEffects.h"
#include "tests/game/play/grid/GridFixture.h"

using kelvo::CElement;
using kelvo::CGrid;

namespace {

class Grids : public GridFixture {
protected:
    // A piece of the point type whose shape anchor lies at (ax, ay) from the grid's offset.
    CElement PointAt(CGrid const& grid, float ax, float ay) const
    {
        CElement piece(kPoint, 0, CElement::PLAIN);
        piece.SetPos(grid.offset.m_X + ax, grid.offset.m_Y + ay - 35.0f);
        return piece;
    }
};

}

TEST_F(Grids, HitTestFindsTheTriangleUnderThePoint)
{
    Load();
    Build({ MakeLayer(100, 50, { { 0, 0 } }) });
    struct Case {
        int32_t dx, dy;
        int32_t column, row; // column -1: no cell
    };
    Case const cases[] = {
        { 20, 1, 0, 0 }, // apex column of up cell 0
        { 39, 1, 1, 0 }, // right of the slanted edge: the down cell
        { 1, 1, -1, 0 }, // left of cell 0's edge
        { 20, -5, 1, 0 }, // just above the array is tested as row 0
        { 20, 40, 0, 1 }, // down cell (0, 1) below the base
        { 20, 700, -1, 0 }, // below the last row
        { 815, 1, 39, 0 }, // the last column
        { 825, 1, -1, 0 }, // right of it
    };
    for (Case const& c : cases) {
        Cell* cell = Grid().GetCellAt(100 + c.dx, 50 + c.dy);
        if (c.column < 0) {
            EXPECT_EQ(cell, nullptr) << c.dx << "," << c.dy;
            continue;
        }
        ASSERT_NE(cell, nullptr) << c.dx << "," << c.dy;
        EXPECT_EQ(cell->column, c.column) << c.dx << "," << c.dy;
        EXPECT_EQ(cell->row, c.row) << c.dx << "," << c.dy;
        EXPECT_EQ(cell->up, (c.column + c.row) % 2 == 0);
    }
    Cell const& down = Grid().GetCell(1, 0);
    EXPECT_EQ(down.center, Engine::Vector2(140.0f, 62.0f));
    EXPECT_EQ(CGrid::GetCellPoint(down), Engine::Vector2(140.0f, 68.0f));
    EXPECT_EQ(CGrid::GetCellPoint(Grid().GetCell(0, 0)), Engine::Vector2(120.0f, 67.0f));
}

TEST_F(Grids, CompletionCountsCoveredCellsOrDestroyedOnes)
{
    Load();
    Build({ MakeLayer(0, 0, RowCells(0, 0, 3)) });
    EXPECT_EQ(Grid().GetCompletePercent(), 0.0f);
    ASSERT_NE(Place(0, 0, 0), nullptr);
    EXPECT_FLOAT_EQ(Grid().GetCompletePercent(), 0.25f);
    ASSERT_NE(Place(0, 1, 0), nullptr);
    EXPECT_FLOAT_EQ(m_Grids.GetCompletePercent(), 0.5f);

    // On a bonus level the piece destroys its cells; nothing is kept.
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = true;
    Build({ MakeLayer(0, 0, RowCells(0, 0, 3)) });
    EXPECT_EQ(Grid().GetCompletePercent(), 0.0f);
    CGrid::grid_element* record = Place(0, 2, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(Grid().elements.empty());
    EXPECT_FALSE(Grid().GetCell(2, 0).in_pattern);
    EXPECT_FLOAT_EQ(Grid().GetCompletePercent(), 0.25f);
    // Beside the level's start effect, the piece fades where it was dropped.
    EXPECT_EQ(std::count_if(m_Level.m_Effects.begin(), m_Level.m_Effects.end(),
                  [](auto const& effect) {
                      return dynamic_cast<kelvo::level_effects::CFadeElementEffect*>(effect.get()) != nullptr;
                  }),
        1);
    // The destroyed cell takes nothing any more.
    EXPECT_EQ(Place(0, 2, 0), nullptr);
}

TEST_F(Grids, ALayerWithoutCellsIsRefused)
{
    Load();
    EXPECT_THROW(Build({ MakeLayer(0, 0, { { 0, 0 } }), MakeLayer(0, 0, {}) }), kelvo::CDataError);
    EXPECT_TRUE(m_Grids.grids.empty());
    // A lone grid without figure reports no completion rather than 0/0.
    CGrid grid;
    for (Cell& cell : grid.m_Cells)
        cell.in_pattern = false;
    grid.UpdateCompletion();
    EXPECT_EQ(grid.complete_percents, 0.0f);
}

TEST_F(Grids, DropsSnapToTheNearestOriginCell)
{
    Load();
    Build({ MakeLayer(100, 100, RowCells(0, 0, 8)) });
    struct Case {
        float ax, ay;
        int32_t column; // -1: no snap
    };
    Case const cases[] = {
        { 30.0f, 35.0f, 2 }, // halfway rounds up
        { 18.0f, 35.0f, 0 }, // odd rounded cell, (0, 0) is nearer; 18.0 still snaps
        { 18.01f, 35.0f, -1 },
        { 40.0f, 35.0f + 15.5f, 2 },
        { 40.0f, 35.0f + 15.6f, -1 },
    };
    for (Case const& c : cases) {
        CElement piece = PointAt(Grid(), c.ax, c.ay);
        CGrid::grid_element* placed = Grid().InsertElement(piece, nullptr, nullptr);
        if (c.column < 0) {
            EXPECT_EQ(placed, nullptr) << c.ax << "," << c.ay;
            continue;
        }
        ASSERT_NE(placed, nullptr) << c.ax << "," << c.ay;
        EXPECT_EQ(placed->x, c.column);
        EXPECT_EQ(placed->y, 0);
        // The stored copy glides to the origin's top-left point; the dropped piece stays.
        EXPECT_EQ(placed->element.m_TargetPos, Engine::Vector2(100.0f + 20.0f * c.column, 100.0f));
        EXPECT_EQ(piece.m_Pos, Engine::Vector2(100.0f + c.ax, 100.0f + c.ay - 35.0f));
        EXPECT_TRUE(Grid().RemoveElement(&placed->element));
    }
}

TEST_F(Grids, AnOddCellTieTakesTheRightNeighbour)
{
    Load();
    // Only column 2 is figure: a tie between (2, 0) and (0, 0) that took the
    // left one would report the drop outside.
    Build({ MakeLayer(0, 0, { { 2, 0 } }) });
    CElement piece = PointAt(Grid(), 20.0f, 35.0f);
    bool outside = true;
    EXPECT_EQ(Grid().InsertElement(piece, nullptr, &outside), nullptr);
    EXPECT_FALSE(outside);
}

TEST_F(Grids, OutsideMeansOutsideEveryVisibleGrid)
{
    Load();
    Build({ MakeLayer(0, 0, RowCells(0, 0, 3)), MakeLayer(400, 0, RowCells(0, 0, 3)),
        MakeLayer(200, 0, RowCells(0, 0, 3), { { 0, 100 } }) });
    ASSERT_FALSE(Grid(2).visible);
    ASSERT_NE(Place(1, 0, 0), nullptr);

    // On grid 1's covered cell: grid 0 says outside, grid 1 does not.
    CElement onCovered = PieceOn(Grid(1).GetCell(0, 0));
    bool outside = true;
    EXPECT_EQ(m_Grids.InsertElement(onCovered, nullptr, &outside), nullptr);
    EXPECT_FALSE(outside);

    // Over the hidden grid only: every visible grid says outside.
    CElement overHidden = PieceOn(Grid(2).GetCell(2, 0));
    EXPECT_EQ(m_Grids.InsertElement(overHidden, nullptr, &outside), nullptr);
    EXPECT_TRUE(outside);
    bool untouched = false;
    EXPECT_EQ(Grid(2).InsertElement(overHidden, nullptr, &untouched), nullptr);
    EXPECT_FALSE(untouched);

    // Left of a grid's offset is outside at once.
    CElement left = PointAt(Grid(1), -1.0f, 35.0f);
    EXPECT_EQ(Grid(1).InsertElement(left, nullptr, &outside), nullptr);
    EXPECT_TRUE(outside);

    // Without a visible grid every drop is outside.
    Build({ MakeLayer(0, 0, RowCells(0, 0, 3), { { 0, 100 } }) });
    CElement piece = PieceOn(Grid().GetCell(0, 0));
    EXPECT_EQ(m_Grids.InsertElement(piece, nullptr, &outside), nullptr);
    EXPECT_TRUE(outside);
}

TEST_F(Grids, RemovalFreesTheCellsOfThatVeryPiece)
{
    Load();
    Build({ MakeLayer(0, 0, { { 0, 0 }, { 0, 1 } }) });
    CElement diamond(kDiamond, 0, CElement::PLAIN);
    diamond.SetPos(0.0f, 0.0f);
    CGrid::grid_element* placed = Grid().InsertElement(diamond, nullptr, nullptr);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->cells.size(), 2u);
    EXPECT_FLOAT_EQ(Grid().complete_percents, 1.0f);
    // A copy is not the placed piece.
    CElement const copy = placed->element;
    EXPECT_FALSE(m_Grids.RemoveElement(&copy));
    EXPECT_TRUE(m_Grids.RemoveElement(&placed->element));
    EXPECT_TRUE(Grid().GetCell(0, 0).empty);
    EXPECT_TRUE(Grid().GetCell(0, 1).empty);
    EXPECT_EQ(Grid().complete_percents, 0.0f);
}

TEST_F(Grids, FitAnywhereKeepsTheStepAndSkipsHiddenGrids)
{
    Load();
    Build({ MakeLayer(0, 0, { { 1, 0 } }), MakeLayer(0, 200, { { 0, 0 }, { 0, 1 } }, { { 0, 100 } }) });
    CElement one(1, 0, CElement::PLAIN);
    one.SetAngle(4);
    // The down cell (1, 0) takes the one-cell piece in its second position.
    EXPECT_TRUE(Grid().IsElementFit(one));
    EXPECT_EQ(one.m_Angle, 4);
    CElement diamond(kDiamond, 0, CElement::PLAIN);
    EXPECT_FALSE(m_Grids.IsElementFit(diamond));
    EXPECT_TRUE(Grid(1).IsElementFit(diamond));
}

TEST_F(Grids, PlacementPercentCountsOriginsOfTheDescribedFigure)
{
    Load();
    Build({ MakeLayer(0, 0, RowCells(0, 0, 3)), MakeLayer(0, 0, { { 0, 0 }, { 0, 1 } }) });
    ASSERT_NE(Place(0, 0, 0), nullptr); // covering changes nothing
    CElement one(1, 0, CElement::PLAIN);
    // Two up and two down cells, two positions: 4 placements per 2 positions.
    EXPECT_EQ(Grid(0).GetPlacementPercent(one), 200);
    // One up origin: its own cell, but not the cell to its right.
    EXPECT_EQ(Grid(1).GetPlacementPercent(one), 50);
    CElement diamond(kDiamond, 0, CElement::PLAIN);
    EXPECT_EQ(Grid(0).GetPlacementPercent(diamond), 0);
    EXPECT_EQ(Grid(1).GetPlacementPercent(diamond), 100);
    EXPECT_EQ(m_Grids.GetPlacementPercent(one), 125);
}

TEST_F(Grids, HiddenGridsAppearOnTheirConditions)
{
    AddConstant("grid_appear", "speed", "100");
    Load();
    Build({ MakeLayer(0, 0, RowCells(0, 0, 3)), MakeLayer(0, 100, RowCells(0, 0, 3), { { 0, 50 } }),
        MakeLayer(0, 200, RowCells(0, 0, 3), { { 0, 0 } }), MakeLayer(0, 300, RowCells(0, 0, 3), { { 7, 50 } }) });
    EXPECT_TRUE(Grid(0).visible);
    EXPECT_EQ(Grid(0).alpha, 255);
    EXPECT_FALSE(Grid(1).visible);
    EXPECT_FALSE(Grid(2).visible);
    EXPECT_EQ(Grid(2).alpha, 0);

    ASSERT_NE(Place(0, 0, 0), nullptr);
    m_Grids.Update(10.0f);
    EXPECT_FALSE(Grid(1).visible);
    // Percent 0 is met at once; a condition on a missing layer counts as met.
    EXPECT_TRUE(Grid(2).visible);
    EXPECT_EQ(Grid(2).alpha, 100);
    EXPECT_TRUE(Grid(3).visible);

    ASSERT_NE(Place(0, 1, 0), nullptr);
    m_Grids.Update(10.0f);
    EXPECT_TRUE(Grid(1).visible);
    m_Grids.Update(10.0f);
    m_Grids.Update(10.0f);
    EXPECT_EQ(Grid(1).alpha, 255);
}

TEST_F(Grids, FullAndEmptyContainers)
{
    Load();
    EXPECT_TRUE(m_Grids.IsFull());
    EXPECT_TRUE(m_Grids.AreAllCellsCovered());
    EXPECT_EQ(m_Grids.GetCompletePercent(), 0.0f);
    Build({ MakeLayer(0, 0, { { 0, 0 } }) });
    ASSERT_NE(Place(0, 0, 0), nullptr);
    EXPECT_TRUE(m_Grids.AreAllCellsCovered());
    // The full flag follows on the next update.
    EXPECT_FALSE(m_Grids.IsFull());
    m_Grids.Update(1.0f);
    EXPECT_TRUE(m_Grids.IsFull());
}

TEST_F(Grids, BlinksPickASeededPieceAfterThePause)
{
    Load();
    kelvo::ReadGridBlinkConstants({ { "blink_time", "400" }, { "max_blink_pause", "300" } });
    EXPECT_EQ(kelvo::g_GridBlink.m_BlinkTime, 400);
    Build({ MakeLayer(0, 0, RowCells(0, 0, 5)) });
    for (int32_t c = 0; c < 5; ++c)
        ASSERT_NE(Place(0, c, 0), nullptr);
    kelvo::SeedRandom(7);
    size_t const expected = static_cast<size_t>(kelvo::Rand()) % 5;
    kelvo::SeedRandom(7);
    std::vector<size_t> before;
    for (auto const& placed : Grid().elements)
        before.push_back(placed->element.m_Effects.size());
    m_Grids.Update(299.0f);
    m_Grids.Update(1.0f);
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(Grid().elements[k]->element.m_Effects.size(), before[k] + (k == expected ? 1 : 0)) << k;
    EXPECT_EQ(Grid().blink_timer, 300.0f);
}

TEST_F(Grids, PearlsWaitShowUpAndAreCollectedOrExpire)
{
    Load();
    Build({ MakeLayer(0, 0, { { 0, 0 } }), MakeLayer(0, 100, RowCells(0, 0, 3)),
        MakeLayer(0, 200, RowCells(0, 0, 3), { { 0, 100 } }) });
    // A full grid keeps its pearl waiting until a cell is free again.
    ASSERT_NE(Place(0, 0, 0), nullptr);
    Grid(0).AddPearl(0.0f);
    ASSERT_EQ(Grid(0).pearls.size(), 1u);
    EXPECT_FALSE(Grid(0).pearls[0]->pearl.m_Active);
    ASSERT_TRUE(Grid(0).RemoveElement(&Grid(0).elements[0]->element));
    EXPECT_TRUE(Grid(0).pearls[0]->pearl.m_Active);

    // Threshold 0 shows at once; covering its cell collects it.
    Grid(1).AddPearl(0.0f);
    kelvo::CGrid::grid_pearl const& pearl = *Grid(1).pearls[0];
    ASSERT_TRUE(pearl.pearl.m_Active);
    EXPECT_EQ(pearl.pearl.m_Pos, Grid(1).GetCell(pearl.x, pearl.y).center);
    bool taken = false;
    ASSERT_NE(Place(1, pearl.x, pearl.y, 1, CElement::PLAIN, &taken), nullptr);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(Grid(1).pearls.empty());
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_Points, 1);

    // A shown pearl dies after its life and goes in the same update.
    m_Grids.Update(9999.0f);
    EXPECT_EQ(Grid(0).pearls.size(), 1u);
    m_Grids.Update(1.0f);
    EXPECT_TRUE(Grid(0).pearls.empty());

    // Only visible grids get pearls.
    for (int32_t i = 0; i < 20; ++i)
        m_Grids.AddPearl(0.9f);
    EXPECT_TRUE(Grid(2).pearls.empty());
    EXPECT_EQ(Grid(0).pearls.size() + Grid(1).pearls.size(), 20u);
}

TEST_F(Grids, WaterPairsJoinOnlyAlongTheFigure)
{
    Load();
    Layer const parts = ReadLayer("parts.txt");
    Build({ parts });
    ASSERT_NE(Place(0, 0, 0, 18, CElement::WATER), nullptr);
    ASSERT_NE(Place(0, 10, 0, 18, CElement::WATER), nullptr);
    EXPECT_TRUE(m_Play.m_Effects.empty());
    // Cover cells between; the path crosses them.
    ASSERT_NE(Place(0, 2, 0), nullptr);
    ASSERT_NE(Place(0, 4, 0, 18, CElement::WATER), nullptr);
    ASSERT_EQ(m_Play.m_Effects.size(), 1u);
    auto const* effect
        = dynamic_cast<kelvo::level_effects::CInsertTwoWaterElementsEffect const*>(m_Play.m_Effects[0].get());
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->m_Path.size(), 5u);
    EXPECT_EQ(effect->m_Path.front(), &Grid().GetCell(0, 0));
    EXPECT_EQ(effect->m_Path.back(), &Grid().GetCell(4, 0));

    // A target in no cell gives no path.
    CElement stray(1, 0, CElement::PLAIN);
    stray.m_TargetPos = Engine::Vector2(-500.0f, -500.0f);
    EXPECT_TRUE(Grid().FindPath(stray, Grid().elements[0]->element).empty());
    EXPECT_TRUE(Grid().FindPath(Grid().elements[0]->element, Grid().elements[0]->element).empty());
}

TEST_F(Grids, TheRingPathGoesAroundTheHole)
{
    Load();
    Build({ ReadLayer("ring.txt") });
    ASSERT_NE(Place(0, 2, 2, 19, CElement::FIRE), nullptr);
    ASSERT_NE(Place(0, 12, 2, 19, CElement::FIRE), nullptr);
    ASSERT_EQ(m_Play.m_Effects.size(), 1u);
    auto const* effect
        = dynamic_cast<kelvo::level_effects::CInsertTwoFireElementsEffect const*>(m_Play.m_Effects[0].get());
    ASSERT_NE(effect, nullptr);
    // Every step shares an edge and stays in the figure.
    for (size_t k = 0; k < effect->m_Path.size(); ++k) {
        EXPECT_TRUE(effect->m_Path[k]->in_pattern);
        if (k == 0)
            continue;
        Cell const& a = *effect->m_Path[k - 1];
        Cell const& b = *effect->m_Path[k];
        bool const rowStep = a.row == b.row && std::abs(a.column - b.column) == 1;
        bool const columnStep = a.column == b.column && std::abs(a.row - b.row) == 1;
        EXPECT_TRUE(rowStep || columnStep) << k;
    }
    EXPECT_EQ(effect->m_Path.front(), &Grid().GetCell(2, 2));
    EXPECT_EQ(effect->m_Path.back(), &Grid().GetCell(12, 2));
}

TEST_F(Grids, CombosGroupTouchingPiecesOfOneType)
{
    Load();
    Build({ MakeLayer(0, 0, RowCells(0, 0, 12)) });
    auto const groupOf = [&](int32_t type) { return m_Grids.GetCombos(Grid().elements.back()->element)[type]; };

    // Two touching pieces of type 5: no group; a third at the chain's end makes one.
    Place(0, 0, 0, 5);
    Place(0, 1, 0, 5);
    EXPECT_TRUE(groupOf(5).empty());
    Place(0, 2, 0, 5);
    EXPECT_EQ(groupOf(5).size(), 3u);

    // A rainbow between two 7s and two 6s joins both pairs.
    Build({ MakeLayer(0, 0, RowCells(0, 0, 12)) });
    Place(0, 0, 0, 7);
    Place(0, 1, 0, 7);
    Place(0, 3, 0, 6);
    Place(0, 4, 0, 6);
    Place(0, 2, 0, 9, CElement::RAINBOW);
    kelvo::CGrid::Combos combos = m_Grids.GetCombos(Grid().elements.back()->element);
    EXPECT_EQ(combos[7].size(), 3u);
    EXPECT_EQ(combos[6].size(), 3u);
    EXPECT_EQ(combos.size(), 18u);

    // Three rainbows alone count as type 0; water never groups.
    Build({ MakeLayer(0, 0, RowCells(0, 0, 12)) });
    Place(0, 0, 0, 3, CElement::RAINBOW);
    Place(0, 1, 0, 4, CElement::RAINBOW);
    Place(0, 2, 0, 5, CElement::RAINBOW);
    EXPECT_EQ(groupOf(0).size(), 3u);
    Place(0, 4, 0, 18, CElement::WATER);
    Place(0, 5, 0, 18, CElement::WATER);
    Place(0, 6, 0, 18, CElement::WATER);
    for (auto const& [type, group] : m_Grids.GetCombos(Grid().elements.back()->element))
        EXPECT_LT(group.size(), 3u) << type;

    // A position that matches no piece gets the empty answer.
    CElement elsewhere(1, 0, CElement::PLAIN);
    elsewhere.SetPos(-1.0f, -1.0f);
    EXPECT_TRUE(m_Grids.GetCombos(elsewhere).empty());
}

TEST_F(Grids, NeighbourhoodQueriesProbeTheFigure)
{
    Load();
    std::vector<std::pair<int32_t, int32_t>> block;
    for (int32_t r = 0; r < 6; ++r) {
        for (int32_t c = 0; c < 12; ++c)
            block.emplace_back(c, r);
    }
    Build({ MakeLayer(0, 0, block) });
    Cell const& inner = Grid().GetCell(5, 3);
    EXPECT_TRUE(m_Grids.GetCellsAroundCorner(inner, 0, false).empty());
    // One ring around a corner inside the figure hits its six cells.
    std::vector<Cell*> const ring = m_Grids.FindFitPositions(inner, 1, false);
    EXPECT_EQ(ring.size(), 6u);
    // At the figure's corner fewer cells answer.
    EXPECT_EQ(m_Grids.GetCellsAroundCorner(Grid().GetCell(11, 5), 1, false).size(), 4u);
    // Covered cells count only when asked for.
    ASSERT_NE(Place(0, ring[0]->column, ring[0]->row), nullptr);
    EXPECT_EQ(Grid().GetCellsAroundCorner(inner, 1, true).size(), 6u);

    std::vector<Cell*> const circle = m_Grids.GetCellsAroundPoint(inner.center, 40.0f);
    EXPECT_EQ(circle.front(), &inner);
    EXPECT_EQ(std::set<Cell*>(circle.begin(), circle.end()).size(), circle.size());
    EXPECT_GT(circle.size(), 6u);
    // A point off the figure still finds the figure cells on its circle.
    std::vector<Cell*> const edge = m_Grids.GetCellsAroundPoint(Engine::Vector2(260.0f, 100.0f), 30.0f);
    EXPECT_FALSE(edge.empty());
    EXPECT_NE(edge.front()->column, 12);
}

TEST_F(Grids, RectangleQueriesUsePiecePositions)
{
    Load();
    Build({ MakeLayer(0, 0, RowCells(0, 0, 5)) });
    ASSERT_NE(Place(0, 0, 0), nullptr);
    ASSERT_NE(Place(0, 3, 0), nullptr);
    // Piece 0 lies at (20, 23), piece 3 at (80, 12).
    EXPECT_EQ(m_Grids.CopyGridElementsInRect(0, 0, 50, 50).size(), 1u);
    EXPECT_EQ(m_Grids.GetElementsInRect(0, 0, 20, 50).size(), 0u);
    EXPECT_EQ(m_Grids.GetElementsInRect(0, 0, 200, 50).size(), 2u);
    EXPECT_EQ(m_Grids.GetCellAt(80, 10, true)->column, 3);
    EXPECT_EQ(m_Grids.GetCellAt(300, 10, true), nullptr);
    EXPECT_NE(m_Grids.GetCellAt(300, 10, false), nullptr);
}

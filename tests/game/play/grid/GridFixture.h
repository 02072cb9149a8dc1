#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/core/app/Application.h"
#include "game/play/Level.h"
#include "game/play/grid/GridContainer.h"
#include "game/screens/Play.h"
#include "tests/game/play/ElementFixture.h"
#include "tests/game/play/grid/OneCellType.h"

// Grids over a catalogue of one-cell pieces. Types 0 to 20 cover one cell and
// have two positions: the up cell of the origin, and the down cell to its
// right, so a piece placed on a cell's centre (turned once for a down cell)
// covers exactly that cell. Type 21 covers the origin cell with its centre at
// (0, 0), so that its position is the shape's top-left point; type 22 covers
// a diamond of two cells (the origin and the cell below it).
class GridFixture : public ElementFixture {
protected:
    using Cell = kelvo::CGrid::Cell;
    using Layer = kelvo::CCampaign::CLevelInfo::LayerT;
    static constexpr int32_t kPoint = 21;
    static constexpr int32_t kDiamond = 22;

    // The grids play their sounds through the game's application. It is made
    // before each test's own application, which then stays the one that holds
    // the test's pictures.
    static void SetUpTestSuite() { kelvo::CApplication::Instance(); }

    GridFixture()
    {
        for (int32_t type = 0; type <= 20; ++type)
            kelvo::g_ElementTypes.push_back(OneCellType());
        kelvo::ElementTypeRecord point;
        point.m_Positions = 1;
        point.m_Shapes[0][0] = 1;
        kelvo::g_ElementTypes.push_back(point);
        kelvo::ElementTypeRecord diamond = point;
        diamond.m_Shapes[0][1] = 1;
        kelvo::g_ElementTypes.push_back(diamond);
        kelvo::g_GridBlink = kelvo::GridBlinkSettings();
    }

    using Cells = std::vector<std::pair<int32_t, int32_t>>;

    // The cells of columns first..last of one row.
    static Cells RowCells(int32_t row, int32_t first, int32_t last)
    {
        Cells cells;
        for (int32_t c = first; c <= last; ++c)
            cells.emplace_back(c, row);
        return cells;
    }

    // A layer at (x, y) whose figure is the cells given as (column, row).
    static Layer MakeLayer(
        int32_t x, int32_t y, Cells const& cells, std::vector<kelvo::CCampaign::CLevelInfo::ConditionT> conditions = {})
    {
        Layer layer;
        layer.x = x;
        layer.y = y;
        for (auto const& [c, r] : cells)
            layer.cells[static_cast<size_t>(c)][static_cast<size_t>(r)] = true;
        layer.conditions = std::move(conditions);
        return layer;
    }

    static Layer ReadLayer(std::string const& name)
    {
        std::ifstream file(std::string(FLOEWARD_TEST_DATA) + "/grids/" + name);
        std::stringstream text;
        text << file.rdbuf();
        std::string line = text.str();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        return kelvo::CCampaign::ParseLayers(line).at(0);
    }

    // Builds the container from the layers; the level record becomes the
    // current level's (index 0), as a saved game expects.
    void Build(std::vector<Layer> layers)
    {
        kelvo::CCampaign::m_Levels.clear();
        kelvo::CCampaign::CLevelInfo level;
        level.m_Layers = std::move(layers);
        kelvo::CCampaign::m_Levels.push_back(level);
        kelvo::CPlayerInfo::Instance().m_LevelNumber = 0;
        m_Grids.Build(kelvo::CCampaign::m_Levels[0]);
    }

    kelvo::CGrid& Grid(size_t index = 0) { return *m_Grids.grids.at(index); }

    // A piece of the type on the cell, turned for a down cell.
    static kelvo::CElement PieceOn(Cell const& cell, int32_t type = 1, int32_t kind = kelvo::CElement::PLAIN)
    {
        kelvo::CElement piece(type, 0, kind);
        piece.SetPos(cell.center);
        if (!cell.up)
            piece.RotateStep();
        return piece;
    }

    kelvo::CGrid::grid_element* Place(size_t grid, int32_t c, int32_t r, int32_t type = 1,
        int32_t kind = kelvo::CElement::PLAIN, bool* pearlTaken = nullptr)
    {
        kelvo::CElement piece = PieceOn(Grid(grid).GetCell(c, r), type, kind);
        return Grid(grid).InsertElement(piece, pearlTaken, nullptr);
    }

    kelvo::CPlay m_Play;
    kelvo::CLevel m_Level{ &m_Play };
    kelvo::CGridContainer m_Grids;
};

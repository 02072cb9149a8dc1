#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/Pearl.h"
#include "game/core/save/SaveObject.h"
#include "game/play/element/Element.h"

namespace Engine {
class Graphics;
class MemoryImage;
}

namespace kelvo {

class CGridGraph;

// One triangular cell of a grid. Up cells have their apex at the top.
struct CGridCell {
    std::array<Engine::Vector2, 3> vertices;
    Engine::Vector2 center;
    bool empty = true;
    bool in_pattern = true;
    bool up = true;
    int32_t column = 0;
    int32_t row = 0;
};

// The grid blink settings, read from the constants group "grid_blink".
struct GridBlinkSettings {
    int32_t m_BlinkTime = 500;
    int32_t m_MaxBlinkPause = 10000;
};
extern GridBlinkSettings g_GridBlink;
void ReadGridBlinkConstants(std::map<std::string, std::string> const& values);

// One figure of triangular cells on the play field that the player covers with
// pieces. Every grid has the same 40 x 20 array of cells (column c, row r is
// entry c * 20 + r; a cell points up when c + r is even; cells are 40 wide and
// 35 high and overlap their row neighbours by half); its layer marks which
// cells make the figure and where the array lies on the screen.
class CGrid : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 111;
    static constexpr int32_t kColumns = 40;
    static constexpr int32_t kRows = 20;
    static constexpr int32_t kCells = kColumns * kRows;

    using Cell = CGridCell;
    using Layer = CCampaign::CLevelInfo::LayerT;
    using Condition = CCampaign::CLevelInfo::ConditionT;

    // A cell that a placed piece covers: its cell point and orientation.
    struct CoveredCell {
        float cx = 0.0f;
        float cy = 0.0f;
        bool up = false;
    };

    // A piece placed in the grid, at the origin cell (x, y) of its shape.
    class grid_element : public save::CSaveObject {
    public:
        static constexpr int32_t kTypeId = 1111;
        grid_element();
        explicit grid_element(CElement const& element);
        grid_element(grid_element const& other) = default;

        int32_t Save() override;
        void Load(int32_t row) override;
        int32_t GetTypeId() const override { return kTypeId; }

        CElement element;
        int32_t x = 0;
        int32_t y = 0;
        std::vector<CoveredCell> cells;
    };

    // A pearl waiting in the grid for its completion threshold, or shown on
    // the cell (x, y).
    class grid_pearl {
    public:
        static constexpr int32_t kTypeId = 1112;
        virtual ~grid_pearl() = default;
        virtual int32_t GetTypeId() const { return kTypeId; }
        virtual int32_t Save();
        virtual void Load(int32_t row);

        CPearl pearl;
        int32_t x = 0;
        int32_t y = 0;
        float min_percent = 0.0f;
    };

    using ElementSet = std::set<grid_element*>;
    using Combos = std::map<int32_t, ElementSet>;

    // The grid's picture of its figure and its fade.
    struct Background {
        float x = 0.0f;
        float y = 0.0f;
        std::unique_ptr<Engine::MemoryImage> image;
        std::array<int32_t, 4> box{};
        float fade_time = 0.0f;
        float fade_left = 0.0f;
    };

    CGrid();
    ~CGrid() override;
    CGrid(CGrid const&) = delete;
    CGrid& operator=(CGrid const&) = delete;

    // Cells and geometry.
    // Drops every piece, pearl and the cell graph and lays the cells out anew
    // (all empty and in the figure, without offset).
    void Reset();
    // Moves every cell by the offset and marks every cell empty.
    void ApplyOffset();
    // The cell whose triangle holds the screen point, in the figure or not.
    Cell* GetCellAt(int32_t x, int32_t y);
    Cell& GetCell(int32_t column, int32_t row) { return m_Cells[static_cast<size_t>(column * kRows + row)]; }
    Cell const& GetCell(int32_t column, int32_t row) const
    {
        return m_Cells[static_cast<size_t>(column * kRows + row)];
    }
    // Whether (column, row) lies in the array and belongs to the figure.
    bool IsFigureCell(int32_t column, int32_t row) const;
    static Engine::Vector2 GetCellPoint(Cell const& cell);
    void UpdateCompletion();
    float GetCompletePercent() const;
    int32_t CountFigureCells() const;

    // Pieces.
    // The placed record, the shared empty record of a bonus level, or none.
    grid_element* InsertElement(CElement& element, bool* pearlTaken, bool* outside);
    bool RemoveElement(CElement const* element);
    bool IsElementFit(CElement& element) const;
    // Whether the shape at origin (c, r) covers only free figure cells;
    // touchesFigure tells whether any entry lies on a figure cell.
    bool ShapeFits(ElementShape const& shape, int32_t c, int32_t r, bool* touchesFigure) const;
    // The first origin (columns, then rows of an up cell) where the shape
    // fits; false when it fits nowhere.
    bool FindShapeFit(ElementShape const& shape, int32_t& c, int32_t& r) const;
    // The cells the shape covers at origin (c, r), in scan order; throws the
    // insertion error when one of them is not a free figure cell.
    std::vector<Cell*> TakeShapeCells(ElementShape const& shape, int32_t c, int32_t r);
    int32_t GetPlacementPercent(CElement const& element) const;
    // The debug fill: a one-cell piece on every free figure cell of a visible
    // grid but the kept ones.
    void DebugFillFreeCells(std::vector<Cell const*> const& kept = {});
    CElement* GetElementAt(int32_t x, int32_t y);
    void CopyElementsInRect(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<CElement>& out) const;
    void GetCoveredCellsInRect(
        int32_t x, int32_t y, int32_t width, int32_t height, std::vector<CoveredCell>& out) const;

    // Pearls.
    void AddPearl(float minPercent);

    // Cell graph and paths.
    void BuildCellGraph();
    CGridGraph const* GetCellGraph() const { return m_CellGraph.get(); }
    // The cells from the earlier piece's cell to the new one's (both included),
    // along edge-sharing figure cells; empty when none joins them.
    std::vector<Cell const*> FindPath(CElement const& from, CElement const& to);

    // Groups of touching pieces.
    ElementSet GetNeighbours(grid_element const& element) const;
    ElementSet GetElementsAtPoints(Engine::Vector2 const& a, Engine::Vector2 const& b, Engine::Vector2 const& c) const;
    Combos GetCombos();

    // Neighbourhood queries.
    std::vector<Cell*> GetCellsAroundCorner(Cell const& cell, int32_t rings, bool includeCovered);
    std::vector<Cell*> GetCellsAroundPoint(Engine::Vector2 const& point, float radius);

    // Drawing and appearance.
    void CreateBackground(Engine::Vector2 const& origin);
    void BuildBackground(Engine::Vector2 const& origin);
    void CutCellFromBackground(int32_t column, int32_t row, bool up);
    void Draw(Engine::Graphics& g);
    void DrawCoveredCells(Engine::Graphics& g) const;
    void SetVisible(bool visible);
    void FadeOut(int32_t time);
    void Update(float elapsed);

    // Saving (GridSave.cpp). A row outside the format throws CDataError.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveTypes();

    std::vector<std::unique_ptr<grid_element>> elements;
    std::vector<std::unique_ptr<grid_pearl>> pearls;
    std::array<Cell, kCells> m_Cells;
    Layer description;
    Engine::Vector2 offset;
    std::vector<Condition> conditions;
    bool is_full = false;
    Background background;
    float complete_percents = 0.0f;
    float blink_timer = 0.0f;
    bool visible = false;
    int32_t alpha = 0;
    std::array<int32_t, 4> pattern_box{};

private:
    void LayOutCells();
    void ReleasePearls();
    void CollectPearls(int32_t column, int32_t row, bool* pearlTaken);
    void JoinPair(grid_element& placed);
    void CollectGroup(grid_element* start, int32_t type);
    void CollectRainbowGroup(grid_element* start);
    Cell const* CellUnderTarget(CElement const& element);
    void DrawFigure(Engine::Graphics& g, int32_t left, int32_t top) const;

    std::unique_ptr<CGridGraph> m_CellGraph;
    Combos m_Groups;
    std::map<int32_t, grid_element*> m_RainbowTypes;
};

}

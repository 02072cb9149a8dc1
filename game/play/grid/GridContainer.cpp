/*
 * Turns the layers of a level into a list of grids and lets the rest of the game treat them as one
 * play field. Build must run first; Update then shows hidden grids as their completion conditions
 * are met. Most calls walk the grids in layer order: lookups stop at the first grid with an
 * answer, while totals and drawing go through them all. The order therefore decides which grid
 * wins where several could answer, and a condition's layer number is an index into the same list.
 */
#include "game/play/grid/GridContainer.h"

#include <string>

#include "engine/support/DebugPrint.h"
#include "game/core/app/Random.h"
#include "game/core/data/DataError.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

// Replaces any earlier grids, so cell and piece pointers taken from them become invalid. On a
// CDataError the container is left empty, not half built.
void CGridContainer::Build(CCampaign::CLevelInfo const& level)
{
    grids.clear();
    for (size_t index = 0; index < level.m_Layers.size(); ++index) {
        CGrid::Layer const& layer = level.m_Layers[index];
        grids.push_back(std::make_unique<CGrid>());
        CGrid& grid = *grids.back();
        // Reset puts every cell into the figure and removes the offset, so it has to come before
        // the layer's cells are written.
        grid.Reset();
        grid.offset = Engine::Vector2(static_cast<float>(layer.x), static_cast<float>(layer.y));
        bool anyCell = false;
        for (int32_t c = 0; c < CGrid::kColumns; ++c) {
            for (int32_t r = 0; r < CGrid::kRows; ++r) {
                bool const open = layer.cells[static_cast<size_t>(c)][static_cast<size_t>(r)];
                grid.GetCell(c, r).in_pattern = open;
                anyCell = anyCell || open;
            }
        }
        // A figure without a cell could never be completed.
        if (!anyCell) {
            grids.clear();
            throw CDataError(
                "Level " + std::to_string(level.m_Number) + ": layer " + std::to_string(index) + " has no open cell");
        }
        grid.description = layer;
        grid.conditions = layer.conditions;
        // A grid without conditions is shown at full alpha from the start. The others stay hidden
        // until Update finds their conditions met.
        if (grid.conditions.empty()) {
            grid.SetVisible(true);
            grid.alpha = 255;
        }
        // The graph joins figure cells, so it is built once in_pattern is final. ApplyOffset moves
        // the cells by the offset on each call, so it runs just once after Reset.
        grid.BuildCellGraph();
        grid.ApplyOffset();
        grid.CreateBackground(grid.offset);
    }
}

void CGridContainer::Update(float elapsed)
{
    // Visibility only goes one way here: a shown grid is not tested again, so it stays shown even
    // if the completion of another grid drops later.
    for (size_t index = 0; index < grids.size(); ++index) {
        if (!grids[index]->visible)
            grids[index]->SetVisible(AreConditionsMet(index));
    }
    for (auto const& grid : grids)
        grid->Update(elapsed);
}

// All conditions must hold, and an empty list counts as met. Completion is a fraction while
// m_Percent is in percent: a condition of 50 is met from 0.5 upwards, the exact value included.
bool CGridContainer::AreConditionsMet(size_t index) const
{
    for (CGrid::Condition const& condition : grids[index]->conditions) {
        // A condition naming a layer the level lacks would keep the grid
        // hidden for ever: it is reported and counted as met.
        if (condition.m_Layer < 0 || static_cast<size_t>(condition.m_Layer) >= grids.size()) {
            // Update repeats this test for each hidden grid, so the flag keeps the message from
            // being printed again and again. Neither Build nor Clear resets it.
            if (!m_ReportedMissingLayer) {
                Engine::DebugPrint(
                    "A grid condition names the layer %d, which the level does not have; it counts as met\n",
                    condition.m_Layer);
                m_ReportedMissingLayer = true;
            }
            continue;
        }
        if (grids[static_cast<size_t>(condition.m_Layer)]->GetCompletePercent()
            < static_cast<float>(condition.m_Percent) / 100.0f)
            return false;
    }
    return true;
}

// Hidden grids count too, so the field is not full while one is still waiting for its conditions.
// Without grids the answer is true.
bool CGridContainer::IsFull() const
{
    for (auto const& grid : grids) {
        if (!grid->is_full)
            return false;
    }
    return true;
}

bool CGridContainer::AreAllCellsCovered() const
{
    for (auto const& grid : grids) {
        for (CGrid::Cell const& cell : grid->m_Cells) {
            if (cell.in_pattern && cell.empty)
                return false;
        }
    }
    return true;
}

float CGridContainer::GetCompletePercent() const
{
    if (grids.empty())
        return 0.0f;
    float sum = 0.0f;
    for (auto const& grid : grids)
        sum += grid->GetCompletePercent();
    return sum / static_cast<float>(grids.size());
}

// Offers the piece to the visible grids in order and stops at the first that takes it. A null
// result means that none did.
CGrid::grid_element* CGridContainer::InsertElement(CElement& element, bool* pearlTaken, bool* outside)
{
    CGrid::grid_element* result = nullptr;
    // A drop counts as outside only when every visible grid says so: one grid
    // reporting it must not throw away a piece that merely missed another.
    bool outsideAll = true;
    bool anyVisible = false;
    for (auto const& grid : grids) {
        if (!grid->visible)
            continue;
        anyVisible = true;
        bool gridOutside = false;
        result = grid->InsertElement(element, pearlTaken, &gridOutside);
        outsideAll = outsideAll && gridOutside;
        if (result)
            break;
    }
    if (outside)
        *outside = !result && (outsideAll || !anyVisible);
    // On a bonus level the result can be the shared empty record, which stands for no placed
    // piece, so no insert event is raised.
    if (CPlayerInfo::Instance().m_IsBonusLevel)
        return result;
    // The event goes to the element in the grid's record, not to the caller's. A FIRE piece takes
    // the other branch even when it was placed.
    if (result && element.m_TypeElement != CElement::FIRE)
        result->element.FireOnInsert(true);
    else
        element.FireOnInsert(false);
    return result;
}

bool CGridContainer::RemoveElement(CElement const* element)
{
    for (auto const& grid : grids) {
        if (grid->RemoveElement(element))
            return true;
    }
    return false;
}

bool CGridContainer::IsElementFit(CElement& element) const
{
    for (auto const& grid : grids) {
        if (grid->visible && grid->IsElementFit(element))
            return true;
    }
    return false;
}

// The integer division drops the fraction: 50 and 25 over two grids give 75 / 2 = 37. Hidden grids
// count as well.
int32_t CGridContainer::GetPlacementPercent(CElement const& element) const
{
    if (grids.empty())
        return 0;
    uint32_t sum = 0;
    for (auto const& grid : grids)
        sum += static_cast<uint32_t>(grid->GetPlacementPercent(element));
    return static_cast<int32_t>(sum / static_cast<uint32_t>(grids.size()));
}

void CGridContainer::DebugFillFreeCells()
{
    for (auto const& grid : grids)
        grid->DebugFillFreeCells();
}

CElement* CGridContainer::GetElementAt(int32_t x, int32_t y)
{
    for (auto const& grid : grids) {
        if (!grid->visible)
            continue;
        if (CElement* element = grid->GetElementAt(x, y))
            return element;
    }
    return nullptr;
}

// Hidden grids are searched too. With layoutOnly, a cell outside one grid's figure does not end
// the search, because the cell array of a later grid may overlap that spot with a figure cell.
CGrid::Cell* CGridContainer::GetCellAt(int32_t x, int32_t y, bool layoutOnly)
{
    for (auto const& grid : grids) {
        CGrid::Cell* cell = grid->GetCellAt(x, y);
        if (cell && (!layoutOnly || cell->in_pattern))
            return cell;
    }
    return nullptr;
}

int32_t CGridContainer::CountRainbowElements() const
{
    int32_t count = 0;
    for (auto const& grid : grids) {
        if (!grid->visible)
            continue;
        for (auto const& placed : grid->elements)
            count += placed->element.m_TypeElement == CElement::RAINBOW ? 1 : 0;
    }
    return count;
}

std::vector<CElement> CGridContainer::CopyGridElementsInRect(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    std::vector<CElement> copies;
    for (auto const& grid : grids) {
        if (grid->visible)
            grid->CopyElementsInRect(x, y, width, height, copies);
    }
    return copies;
}

std::vector<CGrid::CoveredCell> CGridContainer::GetCoveredCellsInRect(
    int32_t x, int32_t y, int32_t width, int32_t height) const
{
    std::vector<CGrid::CoveredCell> cells;
    for (auto const& grid : grids) {
        if (grid->visible)
            grid->GetCoveredCellsInRect(x, y, width, height, cells);
    }
    return cells;
}

void CGridContainer::AddPearl(float minPercent)
{
    std::vector<CGrid*> shown;
    for (auto const& grid : grids) {
        if (grid->visible)
            shown.push_back(grid.get());
    }
    // Without a visible grid the request is dropped, which also keeps the modulo below from
    // dividing by zero.
    if (shown.empty())
        return;
    shown[static_cast<size_t>(Rand()) % shown.size()]->AddPearl(minPercent);
}

// Finds the grid by exact equality of positions, then returns all groups of that grid, not just
// the one around the element. The sets hold plain pointers to pieces the grid owns, so use them
// before pieces are removed.
CGrid::Combos CGridContainer::GetCombos(CElement const& element)
{
    for (auto const& grid : grids) {
        if (!grid->visible)
            continue;
        for (auto const& placed : grid->elements) {
            if (placed->element.m_Pos == element.m_Pos)
                return grid->GetCombos();
        }
    }
    return {};
}

// Cells of different grids are not merged: the first visible grid with a non-empty answer supplies
// the whole result.
std::vector<CGrid::Cell*> CGridContainer::GetCellsAroundCorner(
    CGrid::Cell const& cell, int32_t rings, bool includeCovered)
{
    for (auto const& grid : grids) {
        if (!grid->visible)
            continue;
        std::vector<CGrid::Cell*> cells = grid->GetCellsAroundCorner(cell, rings, includeCovered);
        if (!cells.empty())
            return cells;
    }
    return {};
}

std::vector<CGrid::Cell*> CGridContainer::GetCellsAroundPoint(Engine::Vector2 const& point, float radius)
{
    for (auto const& grid : grids) {
        if (!grid->visible)
            continue;
        std::vector<CGrid::Cell*> cells = grid->GetCellsAroundPoint(point, radius);
        if (!cells.empty())
            return cells;
    }
    return {};
}

void CGridContainer::Draw(Engine::Graphics& g)
{
    for (auto const& grid : grids)
        grid->Draw(g);
}

void CGridContainer::DrawCoveredCells(Engine::Graphics& g) const
{
    for (auto const& grid : grids)
        grid->DrawCoveredCells(g);
}

void CGridContainer::FadeOut(int32_t time)
{
    for (auto const& grid : grids)
        grid->FadeOut(time);
}

void CGridContainer::AddInsertEffects(int32_t firstDelay, int32_t lastDelay)
{
    for (auto const& grid : grids) {
        size_t const count = grid->elements.size();
        if (count == 0)
            continue;
        // Dividing by the count means lastDelay itself is not reached: 0 to 1000 with four pieces
        // gives 0, 250, 500 and 750. Each grid starts again at firstDelay, so the grids run side
        // by side.
        float const step = static_cast<float>(lastDelay - firstDelay) / static_cast<float>(count);
        for (size_t k = 0; k < count; ++k)
            grid->elements[k]->element.AddDelayedInsertEffect(
                static_cast<float>(firstDelay) + static_cast<float>(k) * step);
    }
}

void CGridContainer::Clear()
{
    for (auto const& grid : grids)
        grid->Reset();
    grids.clear();
}

}

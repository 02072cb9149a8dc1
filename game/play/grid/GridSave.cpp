/*
 * Stores the grids as rows of linked tables and rebuilds them from there. Saving works from the
 * leaves upwards: pieces, pearls and conditions write their rows first, because the grid's row
 * lists their row numbers, and the container's row lists those of the grids. Loading follows the
 * numbers downwards and checks each row before it is used. RegisterSaveTypes declares the tables
 * to the reader and the writer from the same column lists that the Save and Load methods follow.
 */
#include <string>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveLists.h"
#include "game/play/grid/GridContainer.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    char const kContainer[] = "grid_container";
    char const kGrid[] = "grid";
    char const kGridElement[] = "grid_element";
    char const kGridPearl[] = "grid_pearl";
    // The columns stand in the order in which the Save methods pass the values and the Load
    // methods read them, so a change here needs the same change in both.
    char const* const kContainerColumns[] = { "grids" };
    char const* const kGridColumns[] = { "elements", "pearls", "offset", "is_full", "empty_cells", "complete_percents",
        "visible", "alpha", "conditions" };
    char const* const kElementColumns[] = { "element", "x", "y", "cxs", "cys", "ups" };
    char const* const kPearlColumns[] = { "pearl", "x", "y", "min_percent" };

    // Without an open writer the Save methods write nothing and return 0.
    bool CanWrite()
    {
        return save::g_Writer && save::g_Writer->IsOpen();
    }

    // A damaged save is refused whole, with one line that names the row.
    [[noreturn]] void Refuse(char const* table, int32_t row, std::string const& problem)
    {
        // Also works without a reader, since RequireRow calls it in that case too.
        std::string const source = save::g_Reader ? save::g_Reader->GetSourceName() : std::string();
        throw CDataError(source + ": saved " + table + " row " + std::to_string(row) + " " + problem);
    }

    void RequireRow(char const* table, int32_t row)
    {
        // The tests run from left to right, so the reader is touched only once it is known to
        // exist. Valid rows are 0 to the row count minus one.
        if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(table))
            Refuse(table, row, "is not in the file");
    }

    std::vector<int32_t> Numbers(std::string const& text)
    {
        std::vector<int32_t> numbers;
        save::ReadIntListField(text, numbers);
        return numbers;
    }

    // The array's length is deduced, so a column added to a list is declared without changing a
    // count.
    template <size_t N>
    void Declare(char const* name, char const* const (&columns)[N], CXmlDataReader& reader)
    {
        reader.DefineTable(name);
        for (char const* column : columns)
            reader.DefineColumn(name, column, "");
    }

    template <size_t N>
    void Declare(char const* name, char const* const (&columns)[N], CXmlDataWriter& writer)
    {
        writer.DefineElement(name);
        for (char const* column : columns)
            writer.DefineAttribute(name, column);
    }

}

int32_t CGrid::grid_element::Save()
{
    if (!CanWrite())
        return 0;
    int32_t const elementRow = element.Save();
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
    std::vector<int32_t> ups;
    // The three lists run in parallel, one entry per covered cell. Coordinates are cut to whole
    // numbers, so 130.7 is saved, and later loaded, as 130.
    for (CoveredCell const& cell : cells) {
        xs.push_back(static_cast<int32_t>(cell.cx));
        ys.push_back(static_cast<int32_t>(cell.cy));
        ups.push_back(cell.up ? 1 : 0);
    }
    return save::g_Writer->WriteRow(
        kGridElement, elementRow, x, y, save::FormatIntList(xs), save::FormatIntList(ys), save::FormatIntList(ups));
}

void CGrid::grid_element::Load(int32_t row)
{
    RequireRow(kGridElement, row);
    int32_t elementRow = 0;
    std::string xs;
    std::string ys;
    std::string ups;
    save::g_Reader->GetRow(kGridElement, row, elementRow, x, y, xs, ys, ups);
    std::vector<int32_t> const cxs = Numbers(xs);
    std::vector<int32_t> const cys = Numbers(ys);
    std::vector<int32_t> const flags = Numbers(ups);
    // The loop below indexes all three lists by the length of the first, so they must be equally
    // long.
    if (cxs.size() != cys.size() || cxs.size() != flags.size())
        Refuse(kGridElement, row,
            "has " + std::to_string(cxs.size()) + " \"cxs\", " + std::to_string(cys.size()) + " \"cys\" and "
                + std::to_string(flags.size()) + " \"ups\"");
    element.Load(elementRow);
    cells.clear();
    for (size_t i = 0; i < cxs.size(); ++i)
        cells.push_back({ static_cast<float>(cxs[i]), static_cast<float>(cys[i]), flags[i] != 0 });
}

int32_t CGrid::grid_pearl::Save()
{
    if (!CanWrite())
        return 0;
    int32_t const pearlRow = pearl.Save();
    return save::g_Writer->WriteRow(kGridPearl, pearlRow, x, y, min_percent);
}

void CGrid::grid_pearl::Load(int32_t row)
{
    RequireRow(kGridPearl, row);
    int32_t pearlRow = 0;
    save::g_Reader->GetRow(kGridPearl, row, pearlRow, x, y, min_percent);
    // A pearl's x and y are a column and a row of the grid, not pixels.
    if (x < 0 || x >= kColumns || y < 0 || y >= kRows)
        Refuse(kGridPearl, row,
            "lies on the cell (" + std::to_string(x) + ", " + std::to_string(y) + "), outside the grid");
    pearl.Load(pearlRow);
}

int32_t CGrid::Save()
{
    if (!CanWrite())
        return 0;
    // The children are saved before the grid's own row because their row numbers are part of it.
    // The lists keep the order of the vectors, and Load restores that order.
    std::vector<int32_t> elementRows;
    for (auto const& placed : elements)
        elementRows.push_back(placed->Save());
    std::vector<int32_t> pearlRows;
    for (auto const& record : pearls)
        pearlRows.push_back(record->Save());
    std::vector<int32_t> conditionRows;
    for (Condition& condition : conditions)
        conditionRows.push_back(condition.Save());
    // One list carries two runs: first the empty flag of every cell, then the in_pattern flag of
    // every cell. With 800 cells, cell 5 has its flags at 5 and 805.
    std::deque<bool> flags;
    for (Cell const& cell : m_Cells)
        flags.push_back(cell.empty);
    for (Cell const& cell : m_Cells)
        flags.push_back(cell.in_pattern);
    return save::g_Writer->WriteRow(kGrid, save::FormatIntList(elementRows), save::FormatIntList(pearlRows), offset,
        is_full, save::FormatFlagList(flags), complete_percents, visible, alpha, save::FormatIntList(conditionRows));
}

// Needs the description to be set beforehand, since CreateBackground at the end reads its cells.
// An exception on the way leaves this grid partly filled; CGridContainer::Load then drops it
// together with its local list.
void CGrid::Load(int32_t row)
{
    Reset();
    RequireRow(kGrid, row);
    std::string elementRows;
    std::string pearlRows;
    std::string flagText;
    std::string conditionRows;
    save::g_Reader->GetRow(kGrid, row, elementRows, pearlRows, offset, is_full, flagText, complete_percents, visible,
        alpha, conditionRows);
    std::vector<int32_t> const flags = Numbers(flagText);
    // Checked before anything is loaded from the other tables, and it keeps the index kCells + k
    // below within the list.
    if (flags.size() != 2 * kCells)
        Refuse(kGrid, row, "has " + std::to_string(flags.size()) + " \"empty_cells\" flags, not 1600");
    for (int32_t number : Numbers(elementRows)) {
        elements.push_back(std::make_unique<grid_element>());
        elements.back()->Load(number);
    }
    for (int32_t number : Numbers(pearlRows)) {
        pearls.push_back(std::make_unique<grid_pearl>());
        pearls.back()->Load(number);
    }
    conditions.clear();
    for (int32_t number : Numbers(conditionRows)) {
        conditions.emplace_back();
        conditions.back().Load(number);
    }
    ApplyOffset();
    for (size_t k = 0; k < static_cast<size_t>(kCells); ++k) {
        m_Cells[k].empty = flags[k] != 0;
        m_Cells[k].in_pattern = flags[kCells + k] != 0;
    }
    // The graph and the background are both derived from in_pattern and are not saved, so they can
    // be built only after the flags are restored.
    BuildCellGraph();
    CreateBackground(offset);
}

int32_t CGridContainer::Save()
{
    if (!CanWrite())
        return 0;
    std::vector<int32_t> rows;
    for (auto const& grid : grids)
        rows.push_back(grid->Save());
    return save::g_Writer->WriteRow(kContainer, save::FormatIntList(rows));
}

void CGridContainer::Load(int32_t row)
{
    grids.clear();
    RequireRow(kContainer, row);
    std::string gridRows;
    save::g_Reader->GetRow(kContainer, row, gridRows);
    std::vector<int32_t> const numbers = Numbers(gridRows);
    // The layers come from the player's current level, so the level index has to be set before the
    // grids are loaded.
    CCampaign::CLevelInfo const* level = CCampaign::GetLevelInfo(CPlayerInfo::Instance().GetLevelIndex());
    // Without level info the count is 0, so any saved grid is refused and the loop below never
    // dereferences the null pointer.
    size_t const layers = level ? level->m_Layers.size() : 0;
    // Fewer grids than layers are accepted: two grids in a level of three layers get layers 0 and
    // 1.
    if (numbers.size() > layers)
        Refuse(kContainer, row,
            "holds " + std::to_string(numbers.size()) + " grids, but the level has " + std::to_string(layers)
                + " layers");
    // The grids are built aside, so that a refused save loads nothing.
    std::vector<std::unique_ptr<CGrid>> loaded;
    for (size_t i = 0; i < numbers.size(); ++i) {
        loaded.push_back(std::make_unique<CGrid>());
        // Grids pair with layers by position, and the layer must be in place before Load uses it.
        loaded.back()->description = level->m_Layers[i];
        loaded.back()->Load(numbers[i]);
    }
    // Reached only when every grid has loaded, so the container never holds part of a save.
    grids = std::move(loaded);
}

// Reader and writer of a type share one column list, which keeps the declared tables the same on
// both sides.
void CGrid::RegisterSaveTypes()
{
    save::RegisterType(
        CGridContainer::kTypeId, nullptr,
        [](CXmlDataReader& reader) { Declare(kContainer, kContainerColumns, reader); },
        [](CXmlDataWriter& writer) { Declare(kContainer, kContainerColumns, writer); });
    save::RegisterType(
        kTypeId, nullptr, [](CXmlDataReader& reader) { Declare(kGrid, kGridColumns, reader); },
        [](CXmlDataWriter& writer) { Declare(kGrid, kGridColumns, writer); });
    save::RegisterType(
        grid_element::kTypeId, nullptr, [](CXmlDataReader& reader) { Declare(kGridElement, kElementColumns, reader); },
        [](CXmlDataWriter& writer) { Declare(kGridElement, kElementColumns, writer); });
    save::RegisterType(
        grid_pearl::kTypeId, nullptr, [](CXmlDataReader& reader) { Declare(kGridPearl, kPearlColumns, reader); },
        [](CXmlDataWriter& writer) { Declare(kGridPearl, kPearlColumns, writer); });
}

}

/*
 * Holds a field of triangular cells with the pieces and pearls on it, and answers what fits, what
 * is covered and which pieces form a combo. A drop goes through InsertElement, which snaps the
 * piece to a cell, tests its shape, covers the cells, collects pearls, looks for a matching water
 * or fire piece and refreshes the completion value, which can in turn release pearls. The empty
 * and in_pattern flags of the cells are the shared state, so a change to them has to be followed
 * by UpdateCompletion. On a bonus level a drop cuts cells out of the figure instead of storing a
 * piece.
 */
#include "game/play/grid/Grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/graphics/MemoryImage.h"
#include "game/core/app/Application.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/Conversions.h"
#include "game/core/script/EventLua.h"
#include "game/play/effects/FieldHost.h"
#include "game/play/grid/GridGraph.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

GridBlinkSettings g_GridBlink;

namespace {

    // A cell is 40 wide but columns step by 20, because upright and inverted triangles interlock:
    // column 2 spans 40 to 80 and column 3 spans 60 to 100. The numbers 20 and 35 are written out
    // again in the cell lookup, the snapping and the neighbour search, so they have to change
    // together.
    constexpr int32_t kColumnStep = 20;
    constexpr int32_t kRowStep = 35;
    // How far a drop may lie from an origin cell and still snap to it.
    constexpr float kSnapX = 18.0f;
    constexpr float kSnapY = 15.5f;
    char const kInsertError[] = "Ошибка при вставке элемента!";
    // Pi as the neighbourhood queries take it.
    constexpr float kPi = 3.1415f;

    // Has to pass before GetCell is given a computed column and row.
    bool InArray(int32_t column, int32_t row)
    {
        return column >= 0 && column < CGrid::kColumns && row >= 0 && row < CGrid::kRows;
    }

    bool IsBonusLevel()
    {
        return CPlayerInfo::Instance().m_IsBonusLevel;
    }

    // The one record that a bonus-level insertion hands back: the grid keeps nothing.
    CGrid::grid_element& SharedEmptyRecord()
    {
        // A caller learns from it only that the drop succeeded: the address is the same for each
        // bonus drop and the record is not in elements, so RemoveElement does not find it.
        static CGrid::grid_element record;
        return record;
    }

    // The probe point at the angle (counter-clockwise on the screen, 0 to the right).
    void Probe(Engine::Vector2 const& centre, float radius, float angle, int32_t& x, int32_t& y)
    {
        float const dx = radius * std::cos(angle);
        float const dy = radius * std::sin(angle);
        x = static_cast<int32_t>(centre.m_X + dx);
        y = static_cast<int32_t>(centre.m_Y - dy);
    }

}

void ReadGridBlinkConstants(std::map<std::string, std::string> const& values)
{
    // A name that is absent leaves its setting as it was, so a partial table is allowed.
    auto const read = [&](char const* name, int32_t& value) {
        auto const found = values.find(name);
        if (found != values.end())
            StringToInt(found->second, value);
    };
    read("blink_time", g_GridBlink.m_BlinkTime);
    read("max_blink_pause", g_GridBlink.m_MaxBlinkPause);
}

CGrid::grid_element::grid_element()
    : element(0, 0, 0)
{
}

CGrid::grid_element::grid_element(CElement const& element)
    : element(element)
{
}

CGrid::CGrid()
    : blink_timer(static_cast<float>(g_GridBlink.m_MaxBlinkPause))
{
    LayOutCells();
}

CGrid::~CGrid() = default;

// Writes each cell afresh in coordinates relative to the grid's corner, free and part of the
// figure. Cell (0, 0) is upright with its apex at (20, 0); cell (1, 0) is inverted, with corners
// (20, 0), (60, 0) and (40, 35).
void CGrid::LayOutCells()
{
    for (int32_t c = 0; c < kColumns; ++c) {
        for (int32_t r = 0; r < kRows; ++r) {
            Cell& cell = GetCell(c, r);
            float const x = static_cast<float>(c * kColumnStep);
            float const y = static_cast<float>(r * kRowStep);
            cell.column = c;
            cell.row = r;
            cell.up = (c + r) % 2 == 0;
            cell.empty = true;
            cell.in_pattern = true;
            if (cell.up) {
                // Index 1 is the apex of an upright cell and index 2 the tip of an inverted one;
                // GetCellPoint and GetCellsAroundCorner rely on this order.
                cell.vertices = { Engine::Vector2(x, y + 35.0f), Engine::Vector2(x + 20.0f, y),
                    Engine::Vector2(x + 40.0f, y + 35.0f) };
                // The centroid, two thirds of the height below the apex: 35 * 2 / 3 is about 23.
                cell.center = Engine::Vector2(x + 20.0f, y + 23.0f);
            } else {
                cell.vertices
                    = { Engine::Vector2(x, y), Engine::Vector2(x + 40.0f, y), Engine::Vector2(x + 20.0f, y + 35.0f) };
                cell.center = Engine::Vector2(x + 20.0f, y + 12.0f);
            }
        }
    }
}

void CGrid::Reset()
{
    // The cells go back to grid-relative coordinates below while offset keeps its value, so
    // ApplyOffset has to run again before positions are compared with the screen.
    m_CellGraph.reset();
    complete_percents = 0.0f;
    is_full = false;
    elements.clear();
    pearls.clear();
    LayOutCells();
}

// Adds the offset to whatever is there, so a second call without LayOutCells in between would
// shift the cells twice. It also frees each cell and therefore belongs before the first piece is
// placed.
void CGrid::ApplyOffset()
{
    for (Cell& cell : m_Cells) {
        for (Engine::Vector2& vertex : cell.vertices) {
            vertex.m_X += offset.m_X;
            vertex.m_Y += offset.m_Y;
        }
        cell.center.m_X += offset.m_X;
        cell.center.m_Y += offset.m_Y;
        cell.empty = true;
    }
}

// Finds the cell by arithmetic rather than by testing triangles. A strip 20 wide is shared by two
// cells of a row, columns k - 1 and k, and the sign of v tells on which side of the slanted edge
// between them the point lies. With no offset, (30, 10) gives row 0, k 1, x0 20, y0 0 and v = 10 -
// 1.73 * 10 = -7.3, so lower is false and the column is 1.
CGrid::Cell* CGrid::GetCellAt(int32_t x, int32_t y)
{
    static double const root3 = std::sqrt(3.0);
    float const lx = static_cast<float>(x) - offset.m_X;
    float const ly = static_cast<float>(y) - offset.m_Y;
    int32_t const row = static_cast<int32_t>(ly / 35.0f);
    int32_t const k = static_cast<int32_t>(lx / 20.0f);
    float const x0 = static_cast<float>(40 * (k / 2) + 20);
    float const y0 = static_cast<float>(row % 2 == 0 ? 35 * row : 35 * (row + 1));
    double const m = (k - row) % 2 == 0 ? root3 : -root3;
    double const v = static_cast<double>(ly - y0) + m * static_cast<double>(lx - x0);
    bool const evenRow = row % 2 == 0;
    bool const lower = k % 2 == 0 ? v < 0.0 : v >= 0.0;
    int32_t const column = lower == evenRow ? k - 1 : k;
    // In strip 0 the left cell would be column -1: the point (2, 2) lies beside the first upright
    // triangle and belongs to no cell.
    if (!InArray(column, row))
        return nullptr;
    return &GetCell(column, row);
}

bool CGrid::IsFigureCell(int32_t column, int32_t row) const
{
    return InArray(column, row) && GetCell(column, row).in_pattern;
}

// Within a row the points of upright and inverted cells differ by just one in y (17 and 18 below
// the row's top), which lets GetElementsAtPoints find side neighbours with a small tolerance.
Engine::Vector2 CGrid::GetCellPoint(Cell const& cell)
{
    if (cell.up)
        return Engine::Vector2(cell.vertices[1].m_X, cell.vertices[1].m_Y + 17.0f);
    return Engine::Vector2(cell.vertices[2].m_X, cell.vertices[2].m_Y - 17.0f);
}

int32_t CGrid::CountFigureCells() const
{
    return static_cast<int32_t>(
        std::count_if(m_Cells.begin(), m_Cells.end(), [](Cell const& cell) { return cell.in_pattern; }));
}

void CGrid::UpdateCompletion()
{
    // complete_percents is a share from 0 to 1: 30 covered cells of 40 give 0.75. It has to be set
    // before ReleasePearls, which compares it with the pearls' thresholds.
    int32_t const figure = CountFigureCells();
    int32_t const covered = static_cast<int32_t>(
        std::count_if(m_Cells.begin(), m_Cells.end(), [](Cell const& cell) { return !cell.empty; }));
    // A figure without cells counts as untouched rather than dividing by zero.
    complete_percents = figure == 0 ? 0.0f : static_cast<float>(static_cast<double>(covered) / figure);
    ReleasePearls();
}

float CGrid::GetCompletePercent() const
{
    if (!IsBonusLevel())
        return complete_percents;
    // Drops shrink the figure here, so progress is the part cut from the described pattern: 100
    // described cells with 75 left give 0.25.
    int32_t described = 0;
    for (auto const& column : description.cells)
        described += static_cast<int32_t>(std::count(column.begin(), column.end(), true));
    if (described == 0)
        return 0.0f;
    return 1.0f - static_cast<float>(CountFigureCells()) / static_cast<float>(described);
}

// Reads the shape as a box of 5 columns (i) by 5 rows (j) with its origin at (c, r). The loop goes
// on after a failure because touchesFigure depends on the remaining entries: a piece hanging over
// the edge does not fit but still touches. The flag is only ever set to true, so the caller has to
// start it at false.
bool CGrid::ShapeFits(ElementShape const& shape, int32_t c, int32_t r, bool* touchesFigure) const
{
    bool fits = true;
    for (int32_t i = 0; i < 5; ++i) {
        for (int32_t j = 0; j < 5; ++j) {
            if (!shape[static_cast<size_t>(i * 5 + j)])
                continue;
            if (!IsFigureCell(c + i, r + j)) {
                fits = false;
                continue;
            }
            if (touchesFigure)
                *touchesFigure = true;
            if (!GetCell(c + i, r + j).empty)
                fits = false;
        }
    }
    return fits;
}

// Gathers pointers and changes no cell; InsertElement then either covers these cells or cuts them
// out.
std::vector<CGrid::Cell*> CGrid::TakeShapeCells(ElementShape const& shape, int32_t c, int32_t r)
{
    std::vector<Cell*> cells;
    for (int32_t i = 0; i < 5; ++i) {
        for (int32_t j = 0; j < 5; ++j) {
            if (!shape[static_cast<size_t>(i * 5 + j)])
                continue;
            // The fit test has made sure of this; a failure is a fault of the grid.
            if (!IsFigureCell(c + i, r + j) || !GetCell(c + i, r + j).empty)
                throw std::runtime_error(kInsertError);
            cells.push_back(&GetCell(c + i, r + j));
        }
    }
    return cells;
}

CGrid::grid_element* CGrid::InsertElement(CElement& element, bool* pearlTaken, bool* outside)
{
    // A hidden grid returns before the flags are written, so pearlTaken and outside keep the
    // caller's values.
    if (!visible)
        return nullptr;
    if (pearlTaken)
        *pearlTaken = false;
    if (outside)
        *outside = false;
    if (element.m_IsRotating)
        return nullptr;
    if (element.m_Pos.m_X < offset.m_X) {
        if (outside)
            *outside = true;
        return nullptr;
    }

    Engine::Vector2 const anchor = element.GetShapeAnchor();
    float const ax = anchor.m_X - offset.m_X;
    float const ay = anchor.m_Y - offset.m_Y;
    // Both round half up; the anchor lies on the bottom edge of the shape's first row.
    float const columns = ax / 20.0f;
    float const rows = ay / 35.0f;
    // The - 1 is there because the anchor lies one row height below the top of its row: ax 55 and
    // ay 38 give column 3 (from 2.75) and row 0 (1.09 rounds to 1, less 1).
    int32_t col = static_cast<int32_t>(std::floor(columns)) + (columns - std::floor(columns) >= 0.5f ? 1 : 0);
    int32_t row = static_cast<int32_t>(std::floor(rows)) - 1 + (rows - std::floor(rows) >= 0.5f ? 1 : 0);
    auto const distance = [&](int32_t c, int32_t r) {
        float const dx = ax - static_cast<float>(20 * c);
        float const dy = ay - static_cast<float>(35 * (r + 1));
        return dx * dx + dy * dy;
    };
    // A shape's origin has to be an upright cell, whose column and row add up to an even number.
    // From an inverted cell the nearest of four neighbours is taken, the earlier one on a tie. For
    // ax 55 and ay 38, cell (3, 0) is odd; (4, 0) lies 25 away across and (2, 0) only 15, so (2,
    // 0) wins.
    if ((col + row) % 2 != 0) {
        std::array<std::array<int32_t, 2>, 4> const candidates
            = { { { col + 1, row }, { col - 1, row }, { col, row + 1 }, { col, row - 1 } } };
        auto best = candidates[0];
        for (auto const& candidate : candidates) {
            if (distance(candidate[0], candidate[1]) < distance(best[0], best[1]))
                best = candidate;
        }
        col = best[0];
        row = best[1];
    }

    ElementShape const& shape = element.GetShape(-1);
    float const dx = ax - static_cast<float>(20 * col);
    float const dy = ay - static_cast<float>(35 * (row + 1));
    bool touches = false;
    // Rounding can leave a gap of 17.5 down, and the move to a neighbour one of 20 across, so a
    // drop about midway between two origins is refused. ShapeFits runs here only to learn whether
    // the piece touches the figure.
    if (std::fabs(dx) > kSnapX || std::fabs(dy) > kSnapY) {
        ShapeFits(shape, col, row, &touches);
        if (outside)
            *outside = !touches;
        return nullptr;
    }
    bool const fits = ShapeFits(shape, col, row, &touches);
    if (outside)
        *outside = !touches;
    if (!fits)
        return nullptr;

    Engine::Vector2 const center = element.GetCenter();
    Engine::Vector2 const gridOffset = element.GetGridOffset();
    Engine::Vector2 const target(offset.m_X + center.m_X + static_cast<float>(20 * col) + gridOffset.m_X,
        offset.m_Y + center.m_Y + static_cast<float>(35 * row) + gridOffset.m_Y);

    std::vector<Cell*> const covered = TakeShapeCells(shape, col, row);
    // Nothing is stored on this path: the cells leave the figure with empty still true, and score,
    // pearls and pairs are not handled. The piece lives on only as a fading effect, if there is a
    // field host.
    if (IsBonusLevel()) {
        for (Cell* cell : covered) {
            cell->in_pattern = false;
            CutCellFromBackground(cell->column, cell->row, cell->up);
        }
        int32_t fadeTime = 0;
        CConstants::Instance().GetInt("bonus_level", "fade_time_element", fadeTime);
        if (CFieldHost* host = CFieldHost::s_Current)
            host->AddEffect(std::make_shared<level_effects::CFadeElementEffect>(element, fadeTime, &target));
        CApplication::Instance().PlaySound("SOUND_DESTROY_CELL_ON_BONUS_LEVEL");
        UpdateCompletion();
        return &SharedEmptyRecord();
    }

    // The grid keeps its own copy in a separately allocated record, so the address stays the same
    // while the vector grows. RemoveElement and the combo sets identify pieces by that address.
    elements.push_back(std::make_unique<grid_element>(element));
    grid_element& placed = *elements.back();
    // Only the stored copy settles; the caller's piece keeps its type.
    if (placed.element.m_TypeElement == CElement::CHANGING)
        placed.element.m_TypeElement = CElement::PLAIN;
    placed.x = col;
    placed.y = row;
    placed.element.MoveTo(target);
    for (Cell* cell : covered) {
        cell->empty = false;
        Engine::Vector2 const point = GetCellPoint(*cell);
        placed.cells.push_back({ point.m_X, point.m_Y, cell->up });
        CollectPearls(cell->column, cell->row, pearlTaken);
    }
    placed.element.AwardScore();
    JoinPair(placed);
    // Comes last, when all the new cells are marked, so a pearl released now cannot land beneath
    // the piece.
    UpdateCompletion();
    return &placed;
}

void CGrid::JoinPair(grid_element& placed)
{
    int32_t const kind = placed.element.m_TypeElement;
    if (kind != CElement::WATER && kind != CElement::FIRE)
        return;
    // Goes through the pieces in placement order and stops at the new one, which InsertElement has
    // put last. The first earlier piece of the same kind that has a path wins, so a drop reports
    // one pair at most.
    for (auto const& other : elements) {
        if (other->element.m_TypeElement != kind)
            continue;
        if (other.get() == &placed)
            return;
        std::vector<Cell const*> path = FindPath(placed.element, other->element);
        if (path.empty())
            continue;
        if (CFieldHost* host = CFieldHost::s_Current)
            host->JoinPair(*this, path, placed.element);
        return;
    }
}

// Matches by address, so it needs a pointer to the grid's own piece, such as one from
// GetElementAt; a copy gives false. On success the record is destroyed and the caller's pointer is
// no longer valid.
bool CGrid::RemoveElement(CElement const* element)
{
    auto const found = std::find_if(
        elements.begin(), elements.end(), [&](auto const& placed) { return &placed->element == element; });
    if (found == elements.end())
        return false;
    grid_element const& placed = **found;
    // Frees the cells by the piece's present shape, so a stored piece must not have been turned
    // since it was placed.
    ElementShape const& shape = placed.element.GetShape(-1);
    for (int32_t i = 0; i < 5; ++i) {
        for (int32_t j = 0; j < 5; ++j) {
            if (shape[static_cast<size_t>(i * 5 + j)] && InArray(placed.x + i, placed.y + j))
                GetCell(placed.x + i, placed.y + j).empty = true;
        }
    }
    elements.erase(found);
    is_full = false;
    UpdateCompletion();
    return true;
}

bool CGrid::IsElementFit(CElement& element) const
{
    bool found = false;
    // Keeps turning after a hit so that the piece has made six steps whatever the answer; stopping
    // early would leave it in the position that fitted.
    for (int32_t turn = 0; turn < 6; ++turn) {
        element.RotateStep();
        if (found)
            continue;
        int32_t c = 0;
        int32_t r = 0;
        found = FindShapeFit(element.GetShape(-1), c, r);
    }
    return found;
}

bool CGrid::FindShapeFit(ElementShape const& shape, int32_t& c, int32_t& r) const
{
    for (c = 0; c < kColumns; ++c) {
        // Starting at c % 2 and stepping by 2 visits upright cells only: column 3 tries rows 1, 3
        // and so on. After a failed search c and r hold loop ends, not a position.
        for (r = c % 2; r < kRows; r += 2) {
            if (ShapeFits(shape, c, r, nullptr))
                return true;
        }
    }
    return false;
}

void CGrid::DebugFillFreeCells(std::vector<Cell const*> const& kept)
{
    for (Cell const& cell : m_Cells) {
        if (!cell.empty || !cell.in_pattern || std::find(kept.begin(), kept.end(), &cell) != kept.end())
            continue;
        CElement piece(20, 0, CElement::PLAIN);
        piece.SetPos(cell.center);
        if (!cell.up)
            piece.RotateStep();
        // The ordinary insertion is used, so score, pearls and completion react as they do to any
        // other drop.
        InsertElement(piece, nullptr, nullptr);
    }
}

// Tests against the described pattern, so pieces already lying there do not matter. The result is
// the mean number of placements per position times 100 and can exceed 100: 9 placements over 6
// positions give 150.
int32_t CGrid::GetPlacementPercent(CElement const& element) const
{
    int32_t const positions = element.GetPositions();
    if (positions <= 0)
        return 0;
    int32_t count = 0;
    for (int32_t p = 0; p < positions; ++p) {
        ElementShape const& shape = element.GetShape(p);
        for (int32_t c = pattern_box[0]; c <= pattern_box[2]; ++c) {
            // Finds the first upright cell of the column: with a top row of 2, column 5 starts at
            // row 3, since 5 + 3 is even.
            int32_t const first = pattern_box[1] + ((pattern_box[1] - c) % 2 != 0 ? 1 : 0);
            for (int32_t r = first; r <= pattern_box[3]; r += 2) {
                bool placeable = true;
                for (int32_t i = 0; i < 5 && placeable; ++i) {
                    for (int32_t j = 0; j < 5 && placeable; ++j) {
                        if (shape[static_cast<size_t>(i * 5 + j)])
                            placeable = InArray(c + i, r + j)
                                && description.cells[static_cast<size_t>(c + i)][static_cast<size_t>(r + j)];
                    }
                }
                if (placeable)
                    ++count;
            }
        }
    }
    return 100 * count / positions;
}

CElement* CGrid::GetElementAt(int32_t x, int32_t y)
{
    // Where pieces overlap at the point, the one placed first is returned. The pointer lasts until
    // that piece is removed.
    for (auto const& placed : elements) {
        if (placed->element.ContainsPoint(static_cast<float>(x), static_cast<float>(y), 0.0f))
            return &placed->element;
    }
    return nullptr;
}

namespace {

    bool PositionInRect(CElement const& element, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        // Goes by the piece's position alone, not by its cells, and leaves out the right and
        // bottom edges: with x 100 and width 50, 149.9 is truncated to 149 and counts, 150 does
        // not. Adjoining rectangles thus do not report a piece twice.
        int32_t const px = static_cast<int32_t>(element.m_Pos.m_X);
        int32_t const py = static_cast<int32_t>(element.m_Pos.m_Y);
        return x <= px && px < x + width && y <= py && py < y + height;
    }

}

void CGrid::CopyElementsInRect(int32_t x, int32_t y, int32_t width, int32_t height, std::vector<CElement>& out) const
{
    // Appends without clearing out, so several rectangles can be gathered into one list.
    // RemoveElement does not accept the copies.
    for (auto const& placed : elements) {
        if (PositionInRect(placed->element, x, y, width, height))
            out.push_back(placed->element);
    }
}

void CGrid::GetCoveredCellsInRect(
    int32_t x, int32_t y, int32_t width, int32_t height, std::vector<CoveredCell>& out) const
{
    for (auto const& placed : elements) {
        if (PositionInRect(placed->element, x, y, width, height))
            out.insert(out.end(), placed->cells.begin(), placed->cells.end());
    }
}

void CGrid::AddPearl(float minPercent)
{
    auto record = std::make_unique<grid_pearl>();
    // -1 asks for a random threshold from 0.20 to 0.69; other values are shares on the scale of
    // complete_percents.
    record->min_percent = minPercent == -1.0f ? static_cast<float>(Rand() % 50 + 20) / 100.0f : minPercent;
    pearls.push_back(std::move(record));
    // Releases the new pearl at once if its threshold is already met, instead of at the next drop.
    UpdateCompletion();
}

void CGrid::ReleasePearls()
{
    int32_t const figure = CountFigureCells();
    int32_t const covered = static_cast<int32_t>(
        std::count_if(m_Cells.begin(), m_Cells.end(), [](Cell const& cell) { return !cell.empty; }));
    int32_t const free = figure - covered;
    for (auto const& record : pearls) {
        if (record->pearl.m_Dead || record->pearl.m_Active)
            continue;
        if (complete_percents < record->min_percent || free <= 0)
            continue;
        // Picks a free cell by number: with k 2 the walk passes two free cells and stops at the
        // third. The test of free above keeps this remainder from dividing by zero.
        int32_t k = Rand() % free;
        for (Cell const& cell : m_Cells) {
            if (!cell.in_pattern || !cell.empty || k-- > 0)
                continue;
            record->x = cell.column;
            record->y = cell.row;
            record->pearl.SetPos(cell.center);
            record->pearl.SetActive(true);
            break;
        }
    }
}

void CGrid::CollectPearls(int32_t column, int32_t row, bool* pearlTaken)
{
    for (auto it = pearls.begin(); it != pearls.end();) {
        grid_pearl const& record = **it;
        if (!record.pearl.m_Active || record.x != column || record.y != row) {
            ++it;
            continue;
        }
        if (pearlTaken)
            *pearlTaken = true;
        // The record reference is dead after the erase and must not be used below. The loop runs
        // on, since several pearls may lie on one cell.
        it = pearls.erase(it);
        CPlayerInfo& player = CPlayerInfo::Instance();
        player.AddPoints(1);
        CEventLua::Instance().CallFunction("on_pearl_count_changed", { 0, player.m_Points, true });
    }
}

void CGrid::SetVisible(bool show)
{
    int32_t percents = 0;
    for (Condition const& condition : conditions)
        percents += condition.m_Percent;
    // Plays only on a real change, whether showing or hiding, and only for a grid whose conditions
    // add up to more than 0.
    if (show != visible && percents > 0)
        CApplication::Instance().PlaySound("SOUND_HIDDEN_GRID_APEAR");
    visible = show;
}

void CGrid::FadeOut(int32_t time)
{
    // fade_time keeps the full length while Update counts fade_left down to 0; a fade_time of 0
    // means that no fade is running.
    background.fade_time = static_cast<float>(time);
    background.fade_left = static_cast<float>(time);
    for (auto const& placed : elements)
        placed->element.fade(time);
}

void CGrid::Update(float elapsed)
{
    int32_t speed = 0;
    CConstants::Instance().GetInt("grid_appear", "speed", speed);
    // speed is a step per call and is not scaled by elapsed.
    if (visible)
        alpha = std::min(255, alpha + speed);
    if (background.fade_time != 0.0f)
        background.fade_left = std::max(0.0f, background.fade_left - elapsed);
    for (auto const& placed : elements)
        placed->element.Update(elapsed, elapsed);
    for (auto const& record : pearls) {
        if (!record->pearl.m_Dead)
            record->pearl.Update(elapsed);
    }
    pearls.erase(std::remove_if(pearls.begin(), pearls.end(), [](auto const& record) { return record->pearl.m_Dead; }),
        pearls.end());
    // A figure without cells counts as full, which is how a bonus grid ends up full once its last
    // cell is cut. The flag is raised only here, so after a drop it lags until the next update.
    is_full
        = std::none_of(m_Cells.begin(), m_Cells.end(), [](Cell const& cell) { return cell.in_pattern && cell.empty; });

    blink_timer -= elapsed;
    // While the grid has no pieces the timer runs on below zero, so a piece placed after a long
    // wait blinks at the next update. The emptiness test also guards the remainder below.
    if (blink_timer <= 0.0f && !elements.empty()) {
        size_t const chosen = static_cast<size_t>(Rand()) % elements.size();
        elements[chosen]->element.AddBlinkEffect(g_GridBlink.m_BlinkTime);
        blink_timer = static_cast<float>(g_GridBlink.m_MaxBlinkPause);
    }
}

CGrid::ElementSet CGrid::GetElementsAtPoints(
    Engine::Vector2 const& a, Engine::Vector2 const& b, Engine::Vector2 const& c) const
{
    ElementSet found;
    auto const near = [](CoveredCell const& cell, Engine::Vector2 const& point) {
        return std::fabs(cell.cx - point.m_X) < 3.0f && std::fabs(cell.cy - point.m_Y) < 3.0f;
    };
    for (auto const& placed : elements) {
        for (CoveredCell const& cell : placed->cells) {
            if (near(cell, a) || near(cell, b) || near(cell, c)) {
                found.insert(placed.get());
                break;
            }
        }
    }
    return found;
}

CGrid::ElementSet CGrid::GetNeighbours(grid_element const& element) const
{
    ElementSet neighbours;
    int32_t const type = element.element.m_Type;
    // The water, fire and one-cell pieces never join a group.
    if (type == 18 || type == 19 || type == 20)
        return neighbours;
    // Probes the cells across the three edges; the third lies below an upright cell and above an
    // inverted one. From the point (20, 17) the probe below is (20, 52) and the cell there has
    // (20, 53), within the tolerance of 3. A piece of several cells finds itself too, which the
    // callers' sets absorb.
    for (CoveredCell const& cell : element.cells) {
        ElementSet const found
            = GetElementsAtPoints(Engine::Vector2(cell.cx - 20.0f, cell.cy), Engine::Vector2(cell.cx + 20.0f, cell.cy),
                Engine::Vector2(cell.cx, cell.up ? cell.cy + 35.0f : cell.cy - 35.0f));
        neighbours.insert(found.begin(), found.end());
    }
    return neighbours;
}

void CGrid::CollectGroup(grid_element* start, int32_t type)
{
    for (grid_element* neighbour : GetNeighbours(*start)) {
        // A rainbow piece joins any type and passes the search on to its own neighbours. The
        // insert result below ends the recursion, as a piece already in the group is not entered
        // again.
        if (neighbour->element.m_TypeElement != CElement::RAINBOW && neighbour->element.m_Type != type)
            continue;
        if (m_Groups[type].insert(neighbour).second)
            CollectGroup(neighbour, type);
    }
}

void CGrid::CollectRainbowGroup(grid_element* start)
{
    for (grid_element* neighbour : GetNeighbours(*start)) {
        if (neighbour->element.m_TypeElement == CElement::RAINBOW) {
            if (m_Groups[0].insert(neighbour).second)
                CollectRainbowGroup(neighbour);
        } else {
            // emplace keeps the first rainbow piece found touching a type. One start per type is
            // enough, since CollectGroup crosses rainbow pieces.
            m_RainbowTypes.emplace(neighbour->element.m_Type, start);
        }
    }
}

CGrid::Combos CGrid::GetCombos()
{
    m_Groups.clear();
    if (!elements.empty()) {
        // The search begins at the piece placed last, so it has to run before another piece is
        // added; groups elsewhere on the grid are not reported.
        grid_element* last = elements.back().get();
        if (last->element.m_TypeElement != CElement::RAINBOW) {
            int32_t const type = last->element.m_Type;
            m_Groups[type].insert(last);
            CollectGroup(last, type);
        } else {
            m_RainbowTypes.clear();
            CollectRainbowGroup(last);
            // If no ordinary piece is touched, the run of rainbow pieces itself stays as group 0.
            // Otherwise one group per touched type is built, and the same rainbow pieces can count
            // in several: between types 3 and 5 they appear under both keys.
            if (!m_RainbowTypes.empty()) {
                m_Groups.clear();
                for (auto const& [type, rainbow] : m_RainbowTypes) {
                    m_Groups[type].insert(rainbow);
                    CollectGroup(rainbow, type);
                }
            }
        }
    }
    // Only groups of three and more score; every ordinary type has an entry.
    for (int32_t type = 0; type <= 17; ++type) {
        ElementSet& group = m_Groups[type];
        if (group.size() < 3)
            group.clear();
    }
    // The sets point at the grid's own records and are valid only until those pieces are removed.
    return m_Groups;
}

std::vector<CGrid::Cell*> CGrid::GetCellsAroundCorner(Cell const& cell, int32_t rings, bool includeCovered)
{
    std::array<Engine::Vector2, 3> const corners = { cell.up ? cell.vertices[2] : cell.vertices[0], cell.vertices[1],
        cell.up ? cell.vertices[0] : cell.vertices[2] };
    std::array<std::vector<Cell*>, 3> lists;
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        for (int32_t k = 0; k < rings; ++k) {
            // Ring 0 has radius 20 and 6 probes, ring 1 has radius 60 and 18. Starting half a step
            // off the horizontal keeps the probes away from the edges that run sideways through
            // the corner.
            float const radius = static_cast<float>(20 + 40 * k);
            int32_t const probes = 6 + 12 * k;
            float const step = 2.0f * kPi / static_cast<float>(probes);
            float const start = cell.up ? kPi - step / 2.0f : -step / 2.0f;
            for (int32_t j = 0; j < probes; ++j) {
                int32_t x = 0;
                int32_t y = 0;
                Probe(corners[corner], radius, start + static_cast<float>(j) * step, x, y);
                Cell* found = GetCellAt(x, y);
                if (found && found->in_pattern && (found->empty || includeCovered))
                    lists[corner].push_back(found);
            }
        }
    }
    size_t best = 0;
    for (size_t corner = 1; corner < lists.size(); ++corner) {
        // A strict comparison, so on a tie the earlier corner stays: for an upright cell the
        // bottom right, then the apex.
        if (lists[corner].size() > lists[best].size())
            best = corner;
    }
    return lists[best];
}

std::vector<CGrid::Cell*> CGrid::GetCellsAroundPoint(Engine::Vector2 const& point, float radius)
{
    std::vector<Cell*> cells;
    auto const take = [&](Cell* cell) {
        // With a small radius several probes hit the same cell, so repeats are dropped here.
        // Covered cells are taken too.
        if (cell && cell->in_pattern && std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.push_back(cell);
    };
    take(GetCellAt(static_cast<int32_t>(point.m_X), static_cast<int32_t>(point.m_Y)));
    for (int32_t i = 0; i < 12; ++i) {
        int32_t x = 0;
        int32_t y = 0;
        // Goes clockwise from the top in steps of 30 degrees, so the result starts with the cell
        // under the point, if it is a figure cell, followed by the ring in that order.
        Probe(point, radius, kPi / 2.0f - static_cast<float>(i) * 2.0f * kPi / 12.0f, x, y);
        take(GetCellAt(x, y));
    }
    return cells;
}

}

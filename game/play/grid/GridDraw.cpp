/*
 * Renders a grid's figure once into an off-screen picture and puts that picture under the pieces
 * and pearls on each Draw call. CreateBackground measures the level's pattern and hands over to
 * BuildBackground, which draws the cells that are in the figure, adds the glow and records in
 * background.box the cell range the picture covers. CutCellFromBackground later edits that
 * finished picture in place and finds its pixels through the same box, so it needs a built
 * picture. The cell grid steps 20 pixels per column and 35 per row, and these numbers have to
 * agree in all of the methods.
 */
#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/sprites/Image.h"
#include "game/play/grid/Grid.h"
#include "game/play/grid/GridGlow.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // The fill of an up and a down cell and the six edges, each drawn at the
    // cell's top-left point: 1-3 the base, right and left edge of an up cell,
    // 4-6 the top, right and left edge of a down cell.
    Engine::Image* TriangleImage(bool up)
    {
        return FindImageResource(up ? "IMAGE_GRID_TRI_UP" : "IMAGE_GRID_TRI_DOWN");
    }

    // Takes the edge numbers 1 to 6 only; the number minus one indexes the table without a check.
    Engine::Image* EdgeImage(int32_t edge)
    {
        static char const* const ids[] = { "IMAGE_GRID_TRI_EDGE01", "IMAGE_GRID_TRI_EDGE02", "IMAGE_GRID_TRI_EDGE03",
            "IMAGE_GRID_TRI_EDGE04", "IMAGE_GRID_TRI_EDGE05", "IMAGE_GRID_TRI_EDGE06" };
        return FindImageResource(ids[edge - 1]);
    }

    // A missing image resource is skipped here, so the rest of the figure still gets drawn.
    void DrawIf(Engine::Graphics& g, Engine::Image* image, int32_t x, int32_t y)
    {
        if (image)
            g.DrawImage(image, x, y);
    }

}

void CGrid::CreateBackground(Engine::Vector2 const& origin)
{
    // The box starts inverted, so the first cell found sets all four sides. Cells (3, 2) and (5,
    // 4) give {3, 2, 5, 4}. It comes from the level's description, while background.box comes from
    // the in_pattern flags, which a loaded save can set differently.
    pattern_box = { kColumns, kRows, 0, 0 };
    for (int32_t c = 0; c < kColumns; ++c) {
        for (int32_t r = 0; r < kRows; ++r) {
            if (!description.cells[static_cast<size_t>(c)][static_cast<size_t>(r)])
                continue;
            pattern_box = { std::min(pattern_box[0], c), std::min(pattern_box[1], r), std::max(pattern_box[2], c),
                std::max(pattern_box[3], r) };
        }
    }
    BuildBackground(origin);
}

void CGrid::DrawFigure(Engine::Graphics& g, int32_t left, int32_t top) const
{
    for (int32_t c = 0; c < kColumns; ++c) {
        for (int32_t r = 0; r < kRows; ++r) {
            Cell const& cell = GetCell(c, r);
            if (!cell.in_pattern)
                continue;
            // The added 1 leaves a margin of one step on the left and at the top, which gives the
            // glow room. With left = 3 and top = 2, cell (3, 2) lands at (20, 35) and cell (4, 2)
            // at (40, 35).
            int32_t const x = (c - left + 1) * 20;
            int32_t const y = (r - top + 1) * 35;
            DrawIf(g, TriangleImage(cell.up), x, y);
            // The right and left edges follow the first one in both sets, so +1 and +2 serve up
            // cells (1, 2, 3) and down cells (4, 5, 6) alike.
            int32_t const first = cell.up ? 1 : 4;
            // An edge is drawn only where the neighbour is not in the figure, so the outline has
            // no inner lines. An up cell shares its base with the cell below, a down cell its top
            // with the cell above. At the rim of the grid this asks about coordinates such as row
            // -1, which IsFigureCell has to accept.
            if (!IsFigureCell(c, cell.up ? r + 1 : r - 1))
                DrawIf(g, EdgeImage(first), x, y);
            if (!IsFigureCell(c + 1, r))
                DrawIf(g, EdgeImage(first + 1), x, y);
            if (!IsFigureCell(c - 1, r))
                DrawIf(g, EdgeImage(first + 2), x, y);
        }
    }
}

void CGrid::BuildBackground(Engine::Vector2 const& origin)
{
    // The old picture goes first, so a figure that has lost all its cells ends with no picture
    // instead of a stale one.
    background.image.reset();
    std::array<int32_t, 4> box = { kColumns, kRows, 0, 0 };
    for (Cell const& cell : m_Cells) {
        if (cell.in_pattern)
            box = { std::min(box[0], cell.column), std::min(box[1], cell.row), std::max(box[2], cell.column),
                std::max(box[3], cell.row) };
    }
    background.box = box;
    // A figure without cells has no picture (its box would be inverted).
    if (box[0] > box[2])
        return;
    // Columns 3 to 5 in a single row give (5 - 3 + 4) * 20 = 120 by (0 + 3) * 35 = 105 pixels.
    int32_t const width = (box[2] - box[0] + 4) * 20;
    int32_t const height = (box[3] - box[1] + 3) * 35;
    // Subtracting one step cancels the margin that DrawFigure adds, so cell (c, r) appears on
    // screen at origin + (20c, 35r) whatever the box is.
    background.x = origin.m_X - 20.0f + 20.0f * static_cast<float>(box[0]);
    background.y = origin.m_Y - 35.0f + 35.0f * static_cast<float>(box[1]);
    background.image = std::make_unique<Engine::MemoryImage>();
    background.image->Create(width, height);
    // The figure gets its own picture because the glow reads the figure's alpha while writing to
    // the background, and the sharp figure must then lie on top of the glow.
    Engine::MemoryImage figure;
    figure.Create(width, height);
    {
        Engine::Graphics g(&figure);
        DrawFigure(g, box[0], box[1]);
    }
    // On a bonus level the picture holds the bare figure without a glow.
    if (!CPlayerInfo::Instance().m_IsBonusLevel) {
        MakeGlow(figure.GetBits(), width, height, background.image->GetBits());
        background.image->MarkBitsChanged();
    }
    Engine::Graphics g(background.image.get());
    g.DrawImage(&figure, 0, 0);
}

void CGrid::CutCellFromBackground(int32_t column, int32_t row, bool up)
{
    Engine::MemoryImage* picture = background.image.get();
    Engine::Image* triangle = TriangleImage(up);
    if (!picture || !triangle)
        return;
    int32_t const x0 = (column - background.box[0] + 1) * 20;
    int32_t const y0 = (row - background.box[1] + 1) * 35;
    // This small picture is the mask of the hole: the triangle with all three of its edges, so
    // that edge pixels reaching beyond the fill are cut out too.
    Engine::MemoryImage cell;
    cell.Create(triangle->GetWidth(), triangle->GetHeight());
    {
        Engine::Graphics g(&cell);
        g.DrawImage(triangle, 0, 0);
        for (int32_t edge = up ? 1 : 4; edge <= (up ? 3 : 6); ++edge)
            DrawIf(g, EdgeImage(edge), 0, 0);
    }
    Engine::ARGB const* cellBits = cell.GetBits();
    Engine::ARGB* bits = picture->GetBits();
    for (int32_t y = 0; y < cell.GetHeight(); ++y) {
        for (int32_t x = 0; x < cell.GetWidth(); ++x) {
            int32_t const px = x0 + x;
            int32_t const py = y0 + y;
            // Only pixels the mask touches are cleared, since the bounding rectangle of a triangle
            // also covers parts of its neighbours. The bounds test keeps the write inside the
            // picture.
            if ((cellBits[y * cell.GetWidth() + x] >> 24) == 0 || px < 0 || py < 0 || px >= picture->GetWidth()
                || py >= picture->GetHeight())
                continue;
            // Clears the alpha byte and keeps the colour, which removes fill, edge and glow at
            // once.
            bits[py * picture->GetWidth() + px] &= 0x00FFFFFFu;
        }
    }
    picture->MarkBitsChanged();
    // The neighbours still in the figure get their edge along the hole.
    Engine::Graphics g(picture);
    // Each neighbour has the opposite orientation, so it takes its edge from the other set: the
    // down cell below an up cell gets its top edge (4), the one to the left its right edge (5),
    // the one to the right its left edge (6).
    if (up) {
        if (IsFigureCell(column, row + 1))
            DrawIf(g, EdgeImage(4), x0, y0 + 35);
        if (IsFigureCell(column - 1, row))
            DrawIf(g, EdgeImage(5), x0 - 20, y0);
        if (IsFigureCell(column + 1, row))
            DrawIf(g, EdgeImage(6), x0 + 20, y0);
    } else {
        if (IsFigureCell(column, row - 1))
            DrawIf(g, EdgeImage(1), x0, y0 - 35);
        if (IsFigureCell(column - 1, row))
            DrawIf(g, EdgeImage(2), x0 - 20, y0);
        if (IsFigureCell(column + 1, row))
            DrawIf(g, EdgeImage(3), x0 + 20, y0);
    }
}

void CGrid::Draw(Engine::Graphics& g)
{
    if (!visible)
        return;
    g.PushState();
    g.SetTintImages(true);
    Engine::Color const saved = g.GetColor();
    int32_t shown = alpha;
    // A running or finished fade replaces the appearing opacity.
    if (background.fade_time != 0.0f)
        shown
            = std::clamp(static_cast<int32_t>(std::ceil(background.fade_left * 255.0f / background.fade_time)), 0, 255);
    g.SetColor(Engine::Color(255, 255, 255, shown));
    if (background.image)
        g.DrawImage(background.image.get(), static_cast<int32_t>(background.x), static_cast<int32_t>(background.y));
    // The opacity applies to the background picture alone; colour and tinting are put back before
    // the pieces and pearls draw themselves, pearls last and so on top.
    g.SetColor(saved);
    g.SetTintImages(false);
    for (auto const& placed : elements)
        placed->element.Draw(g);
    for (auto const& record : pearls)
        record->pearl.Draw(g);
    g.PopState();
}

void CGrid::DrawCoveredCells(Engine::Graphics& g) const
{
    g.PushState();
    g.SetTintImages(true);
    // Half-transparent black darkens the figure cells that are no longer empty.
    g.SetColor(Engine::Color(0, 0, 0, 128));
    for (Cell const& cell : m_Cells) {
        Engine::Image* triangle = TriangleImage(cell.up);
        if (cell.empty || !cell.in_pattern || !triangle)
            continue;
        // The centre of the triangle's bounding box.
        float const cy = cell.center.m_Y + (cell.up ? -5.0f : 5.0f);
        g.DrawImage(triangle, static_cast<int32_t>(cell.center.m_X) - triangle->GetWidth() / 2,
            static_cast<int32_t>(cy) - triangle->GetHeight() / 2);
    }
    g.PopState();
}

}

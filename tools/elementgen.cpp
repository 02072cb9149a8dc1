// elementgen: draws the element types and writes their rows.
//
//     elementgen <data folder>
//
// From one list of lattice cells per type it works out the six rotated shapes
// and everything the "element" rows hold (centres, cursor centres, sizes, image
// centre), draws each type's picture and its eight-cel light picture, and the
// shared effect pictures (depth colour, stars, rainbow). It then turns every
// picture with the engine's own rotated draw and fails when a turned picture is
// not opaque at exactly its shape's cell centres. The output is the same bytes
// on every run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/Image.h"
#include "engine/graphics/imagefile/PngCodec.h"

namespace {

using Cell = std::pair<int, int>;

struct TypeDesc {
    std::vector<Cell> m_Cells;
    int m_Group;
    std::array<int, 3> m_Color;
};

// Type 0 is the two-cell piece the crab leaves; 18 water, 19 fire, 20 one cell.
std::vector<TypeDesc> const kTypes = {
    { { { 0, 0 }, { 1, 0 } }, 1, { 200, 220, 240 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 } }, 2, { 120, 200, 250 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } }, 2, { 100, 180, 240 } },
    { { { 2, 0 }, { 1, 1 }, { 2, 1 }, { 3, 1 } }, 3, { 150, 230, 200 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 } }, 2, { 80, 160, 230 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } }, 3, { 120, 220, 180 } },
    { { { 0, 0 }, { 0, 1 }, { 1, 1 } }, 4, { 230, 230, 160 } },
    { { { 0, 0 }, { 1, 0 }, { 0, 1 } }, 4, { 240, 220, 140 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 } }, 4, { 240, 200, 120 } },
    { { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 } }, 4, { 230, 190, 110 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 } }, 5, { 220, 160, 220 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 2, 1 } }, 5, { 200, 150, 230 } },
    { { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }, 3, { 100, 210, 160 } },
    { { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 2 } }, 4, { 220, 180, 100 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 4, 1 } }, 5, { 180, 140, 230 } },
    { { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 } }, 5, { 210, 140, 200 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 0, 1 }, { 1, 1 } }, 5, { 190, 130, 210 } },
    { { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 3, 1 } }, 5, { 170, 120, 220 } },
    { { { 0, 0 }, { 1, 0 } }, 1, { 60, 120, 250 } },
    { { { 0, 0 }, { 1, 0 } }, 1, { 250, 120, 40 } },
    { { { 0, 0 } }, 1, { 230, 240, 250 } },
};

// The drawn angle of rotation step s, as the element draws it.
constexpr double kStepAngle = -1.0471667;
constexpr int kMargin = 2;

struct Point {
    double x = 0;
    double y = 0;
};

bool PointsUp(Cell const& cell)
{
    return (cell.first + cell.second) % 2 == 0;
}

std::array<Point, 3> Vertices(Cell const& cell)
{
    double const x = 20.0 * cell.first;
    double const y = 35.0 * cell.second;
    if (PointsUp(cell))
        return { Point{ x + 20, y }, Point{ x, y + 35 }, Point{ x + 40, y + 35 } };
    return { Point{ x, y }, Point{ x + 40, y }, Point{ x + 20, y + 35 } };
}

Point Centroid(Cell const& cell)
{
    return { 20.0 * cell.first + 20.0, 35.0 * cell.second + (PointsUp(cell) ? 35.0 * 2 / 3 : 35.0 / 3) };
}

bool InTriangle(Point const& p, std::array<Point, 3> const& t)
{
    auto const side = [](Point const& a, Point const& b, Point const& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    double const d1 = side(t[0], t[1], p);
    double const d2 = side(t[1], t[2], p);
    double const d3 = side(t[2], t[0], p);
    bool const negative = d1 < 0 || d2 < 0 || d3 < 0;
    bool const positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

Point Turn(Point const& p, Point const& pivot, double angle)
{
    double const dx = p.x - pivot.x;
    double const dy = p.y - pivot.y;
    return { pivot.x + dx * std::cos(angle) - dy * std::sin(angle),
        pivot.y + dx * std::sin(angle) + dy * std::cos(angle) };
}

// One rotation step worked out: its cells in a 5 x 5 frame and where the
// element's position lies in that frame.
struct Step {
    std::set<Cell> m_Cells;
    Point m_Center;
    Point m_CursorCenter;
    Point m_Size;
};

struct TypeLayout {
    std::array<Step, 6> m_Steps;
    Point m_Origin; // the picture's top-left in shape frame 0
    int m_Width = 0;
    int m_Height = 0;
    Point m_ImageCenter;
};

// The lattice vertex (20k, 35j) with k + j odd nearest to the shape's middle:
// turning the lattice by 60 degrees about a vertex maps it onto itself.
Point Pivot(std::vector<Cell> const& cells)
{
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (Cell const& cell : cells) {
        for (Point const& v : Vertices(cell)) {
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
    }
    Point const middle{ (minX + maxX) / 2, (minY + maxY) / 2 };
    Point best;
    double bestDistance = 1e18;
    for (int j = -2; j <= 8; ++j) {
        for (int k = -2; k <= 14; ++k) {
            if ((k + j) % 2 == 0)
                continue;
            Point const p{ 20.0 * k, 35.0 * j };
            double const distance = std::hypot(p.x - middle.x, p.y - middle.y);
            if (distance < bestDistance - 1e-9) {
                bestDistance = distance;
                best = p;
            }
        }
    }
    return best;
}

Cell NearestCell(Point const& p)
{
    Cell best{ 0, 0 };
    double bestDistance = 1e18;
    for (int y = -12; y <= 12; ++y) {
        for (int x = -20; x <= 20; ++x) {
            Point const c = Centroid({ x, y });
            double const distance = std::hypot(c.x - p.x, c.y - p.y);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = { x, y };
            }
        }
    }
    return best;
}

[[noreturn]] void Fail(int type, std::string const& what)
{
    std::fprintf(stderr, "elementgen: type %d: %s\n", type, what.c_str());
    std::exit(1);
}

// A one-cell type (the level's debug fill) turns about the centre a grid
// gives an up cell, 23 pixels below its apex: turned by an odd step its
// picture is the down triangle whose top edge lies 12 pixels above that point,
// where a grid puts a down cell's centre. So an element set at a cell's
// centre, turned once on a down cell, covers exactly that cell.
constexpr Point kUpCellCentre{ 20, 23 };
constexpr Point kDownCellCentre{ 40, 12 };
Cell const kDownCell{ 1, 0 };

TypeLayout Layout(int type, TypeDesc const& desc)
{
    TypeLayout layout;
    bool const oneCell = desc.m_Cells.size() == 1;
    if (oneCell && desc.m_Cells[0] != Cell{ 0, 0 })
        Fail(type, "a one-cell type is the up cell 0,0");
    Point const pivot = oneCell ? kUpCellCentre : Pivot(desc.m_Cells);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (Cell const& cell : desc.m_Cells) {
        for (Point const& v : Vertices(cell)) {
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
    }
    layout.m_Origin = { minX - kMargin, minY - kMargin };
    layout.m_Width = static_cast<int>(maxX - minX) + 2 * kMargin;
    layout.m_Height = static_cast<int>(maxY - minY) + 2 * kMargin;
    layout.m_ImageCenter = { pivot.x - layout.m_Origin.x, pivot.y - layout.m_Origin.y };

    for (int s = 0; s < 6; ++s) {
        double const angle = s * kStepAngle;
        std::set<Cell> turned;
        // Where the element's position lies among the turned cells.
        Point position = pivot;
        if (oneCell && s % 2 != 0) {
            turned.insert(kDownCell);
            position = kDownCellCentre;
        }
        double bMinX = 1e9, bMinY = 1e9, bMaxX = -1e9, bMaxY = -1e9;
        for (Cell const& cell : desc.m_Cells) {
            if (!oneCell || s % 2 == 0)
                turned.insert(NearestCell(Turn(Centroid(cell), pivot, -angle)));
            for (Point const& v : Vertices(cell)) {
                Point const t = Turn(v, pivot, -angle);
                bMinX = std::min(bMinX, t.x);
                bMinY = std::min(bMinY, t.y);
                bMaxX = std::max(bMaxX, t.x);
                bMaxY = std::max(bMaxY, t.y);
            }
        }
        if (turned.size() != desc.m_Cells.size())
            Fail(type, "step " + std::to_string(s) + " merges cells");
        // Move the cells into the 5 x 5 frame by a shift that keeps which way
        // each triangle points (an even sum of the two shifts): the first
        // that fits, top rows and left columns first.
        auto const fits = [&turned](int dx, int dy) {
            return std::all_of(turned.begin(), turned.end(), [dx, dy](Cell const& cell) {
                return cell.first + dx >= 0 && cell.first + dx <= 4 && cell.second + dy >= 0 && cell.second + dy <= 4;
            });
        };
        int dx = 0;
        int dy = 0;
        bool found = false;
        for (int y = -12; y <= 12 && !found; ++y) {
            for (int x = -20; x <= 20 && !found; ++x) {
                if ((x + y) % 2 == 0 && fits(x, y)) {
                    dx = x;
                    dy = y;
                    found = fits(x, y);
                }
            }
        }
        if (!found)
            Fail(type, "step " + std::to_string(s) + " does not fit 5 x 5 cells");
        Step& step = layout.m_Steps[static_cast<size_t>(s)];
        for (Cell const& cell : turned)
            step.m_Cells.insert({ cell.first + dx, cell.second + dy });
        step.m_Center = { position.x + 20.0 * dx, position.y + 35.0 * dy };
        step.m_CursorCenter = { std::round(pivot.x - bMinX), std::round(pivot.y - bMinY) };
        step.m_Size = { std::round(bMaxX - bMinX), std::round(bMaxY - bMinY) };
    }
    return layout;
}

uint32_t Argb(int a, int r, int g, int b)
{
    auto const c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// The picture: every cell a triangle in the type's colour, lighter toward its
// top, with a darker rim.
std::unique_ptr<ImageLib::Image> DrawPicture(TypeDesc const& desc, TypeLayout const& layout)
{
    auto image = std::make_unique<ImageLib::Image>(layout.m_Width, layout.m_Height);
    for (int py = 0; py < layout.m_Height; ++py) {
        for (int px = 0; px < layout.m_Width; ++px) {
            Point const p{ layout.m_Origin.x + px + 0.5, layout.m_Origin.y + py + 0.5 };
            uint32_t pixel = 0;
            for (Cell const& cell : desc.m_Cells) {
                std::array<Point, 3> const t = Vertices(cell);
                if (!InTriangle(p, t))
                    continue;
                Point const c = Centroid(cell);
                double const distance = std::hypot(p.x - c.x, p.y - c.y);
                int const shade = static_cast<int>(30 - (p.y - 35.0 * cell.second) * 0.8);
                int const rim = distance > 9.5 ? -40 : 0;
                pixel = Argb(
                    255, desc.m_Color[0] + shade + rim, desc.m_Color[1] + shade + rim, desc.m_Color[2] + shade + rim);
                break;
            }
            image->GetBits()[py * layout.m_Width + px] = pixel;
        }
    }
    return image;
}

// Eight cels of white light on the silhouette, each brightest on the side
// that faces its direction (cel k at 45 (k + 1) degrees).
std::unique_ptr<ImageLib::Image> DrawLight(ImageLib::Image const& picture, TypeLayout const& layout)
{
    int const w = layout.m_Width;
    int const h = layout.m_Height;
    auto image = std::make_unique<ImageLib::Image>(8 * w, h);
    for (int k = 0; k < 8; ++k) {
        double const direction = (45.0 * (k + 1) + 90.0) * 3.141592653589793 / 180.0;
        double const ux = std::cos(direction);
        double const uy = std::sin(direction);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint32_t const source = picture.GetBits()[y * w + x];
                double const along = ((x - w / 2.0) * ux + (y - h / 2.0) * uy) / (std::max(w, h) / 2.0);
                int const alpha = source >> 24 ? static_cast<int>(std::clamp(along, 0.0, 1.0) * 200) : 0;
                image->GetBits()[y * 8 * w + k * w + x] = Argb(alpha, 255, 255, 255);
            }
        }
    }
    return image;
}

// Turns the picture by each step's angle with the engine and checks it is
// opaque at exactly the cell centres of that step's shape.
void Verify(int type, ImageLib::Image const& picture, TypeLayout const& layout)
{
    auto sprite = std::make_unique<Engine::MemoryImage>(nullptr);
    sprite->SetBits(const_cast<uint32_t*>(picture.GetBits()), layout.m_Width, layout.m_Height, true);
    int const size = 400;
    Point const position{ 200, 200 };
    for (int s = 0; s < 6; ++s) {
        auto canvas = std::make_unique<Engine::MemoryImage>(nullptr);
        std::vector<uint32_t> blank(static_cast<size_t>(size) * size, 0);
        canvas->SetBits(blank.data(), size, size, true);
        {
            Engine::Graphics g(canvas.get());
            int const x = static_cast<int>(position.x - layout.m_ImageCenter.x);
            int const y = static_cast<int>(position.y - layout.m_ImageCenter.y);
            if (s == 0)
                g.DrawImage(sprite.get(), x, y);
            else
                g.DrawImageRotatedAround(sprite.get(), x, y, s * kStepAngle, static_cast<int>(layout.m_ImageCenter.x),
                    static_cast<int>(layout.m_ImageCenter.y));
        }
        Step const& step = layout.m_Steps[static_cast<size_t>(s)];
        Point const frame{ position.x - step.m_Center.x, position.y - step.m_Center.y };
        uint32_t const* bits = canvas->GetBits();
        for (int cy = -1; cy <= 5; ++cy) {
            for (int cx = -2; cx <= 6; ++cx) {
                Point const c = Centroid({ cx, cy });
                int const px = static_cast<int>(frame.x + c.x);
                int const py = static_cast<int>(frame.y + c.y);
                bool const opaque = (bits[py * size + px] >> 24) >= 128;
                if (opaque != (step.m_Cells.count({ cx, cy }) != 0))
                    Fail(type,
                        "step " + std::to_string(s) + ": the turned picture " + (opaque ? "covers" : "misses")
                            + " cell " + std::to_string(cx) + "," + std::to_string(cy));
            }
        }
    }
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string PointText(Point const& p)
{
    return Number(p.x) + " " + Number(p.y);
}

std::string ShapeText(std::set<Cell> const& cells)
{
    std::string text;
    for (int y = 0; y < 5; ++y) {
        if (y > 0)
            text += ' ';
        for (int x = 0; x < 5; ++x)
            text += cells.count({ x, y }) ? '1' : '0';
    }
    return text;
}

void Write(std::string const& path, ImageLib::Image const& image)
{
    if (!ImageLib::WritePNG(path.c_str(), &image)) {
        std::fprintf(stderr, "elementgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// The depth colour over the largest piece: blue, denser toward the bottom.
std::unique_ptr<ImageLib::Image> DrawDepth()
{
    auto image = std::make_unique<ImageLib::Image>(128, 180);
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 128; ++x)
            image->GetBits()[y * 128 + x] = Argb(80 + y * 120 / 180, 20, 60, 120);
    }
    return image;
}

// Six 16 x 16 cels of a four-pointed star that flares up and dies away.
std::unique_ptr<ImageLib::Image> DrawStars()
{
    int const cel = 16;
    auto image = std::make_unique<ImageLib::Image>(6 * cel, cel);
    for (int k = 0; k < 6; ++k) {
        double const size = 1.0 + 6.0 * std::sin((k + 0.5) / 6.0 * 3.141592653589793);
        for (int y = 0; y < cel; ++y) {
            for (int x = 0; x < cel; ++x) {
                double const dx = std::fabs(x + 0.5 - cel / 2.0);
                double const dy = std::fabs(y + 0.5 - cel / 2.0);
                double const ray = std::min(dx, dy) * 3.0 + std::max(dx, dy);
                int const alpha = static_cast<int>(std::clamp(1.0 - ray / (size * 1.6), 0.0, 1.0) * 255);
                image->GetBits()[y * 6 * cel + k * cel + x] = Argb(alpha, 255, 255, 255);
            }
        }
    }
    return image;
}

// Four cels of diagonal rainbow bands, each moved a quarter band on.
std::unique_ptr<ImageLib::Image> DrawRainbow()
{
    int const w = 128;
    int const h = 180;
    auto image = std::make_unique<ImageLib::Image>(4 * w, h);
    for (int k = 0; k < 4; ++k) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double const hue = std::fmod((x + y) / 96.0 + k / 4.0, 1.0) * 6.0;
                double const f = hue - std::floor(hue);
                int const sector = static_cast<int>(hue);
                int const up = static_cast<int>(f * 255);
                int const down = 255 - up;
                int const rgb[6][3] = { { 255, up, 0 }, { down, 255, 0 }, { 0, 255, up }, { 0, down, 255 },
                    { up, 0, 255 }, { 255, 0, down } };
                image->GetBits()[y * 4 * w + k * w + x] = Argb(255, rgb[sector][0], rgb[sector][1], rgb[sector][2]);
            }
        }
    }
    return image;
}

// The grid pictures, each 40 x 35 in the frame of a cell's top-left point,
// where a grid draws them: the translucent fill of an up and a down cell, and
// each of their three edges as a light line along it.
// Edge numbers: 1-3 base, right and left edge of the up cell; 4-6 top, right
// and left edge of the down cell.
double DistanceToSegment(Point const& p, Point const& a, Point const& b)
{
    double const dx = b.x - a.x;
    double const dy = b.y - a.y;
    double const t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    double const ex = a.x + t * dx - p.x;
    double const ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

std::array<Point, 3> GridTriangle(bool up)
{
    if (up)
        return { Point{ 0, 35 }, Point{ 20, 0 }, Point{ 40, 35 } };
    return { Point{ 0, 0 }, Point{ 40, 0 }, Point{ 20, 35 } };
}

std::unique_ptr<ImageLib::Image> DrawGridFill(bool up)
{
    auto image = std::make_unique<ImageLib::Image>(40, 35);
    std::array<Point, 3> const t = GridTriangle(up);
    for (int y = 0; y < 35; ++y) {
        for (int x = 0; x < 40; ++x) {
            Point const p{ x + 0.5, y + 0.5 };
            if (InTriangle(p, t))
                image->GetBits()[y * 40 + x] = Argb(70 + y, 150, 200, 235);
        }
    }
    return image;
}

std::unique_ptr<ImageLib::Image> DrawGridEdge(int edge)
{
    bool const up = edge <= 3;
    std::array<Point, 3> const t = GridTriangle(up);
    // The two corners of each edge, in the order of the edge numbers.
    std::array<std::array<Point, 2>, 3> const edges = up
        ? std::array<std::array<Point, 2>, 3>{ { { t[0], t[2] }, { t[1], t[2] }, { t[0], t[1] } } }
        : std::array<std::array<Point, 2>, 3>{ { { t[0], t[1] }, { t[1], t[2] }, { t[0], t[2] } } };
    std::array<Point, 2> const& line = edges[static_cast<size_t>((edge - 1) % 3)];
    auto image = std::make_unique<ImageLib::Image>(40, 35);
    for (int y = 0; y < 35; ++y) {
        for (int x = 0; x < 40; ++x) {
            double const d = DistanceToSegment(Point{ x + 0.5, y + 0.5 }, line[0], line[1]);
            int const alpha = static_cast<int>(std::clamp(1.6 - d, 0.0, 1.0) * 230);
            if (alpha > 0)
                image->GetBits()[y * 40 + x] = Argb(alpha, 235, 250, 255);
        }
    }
    return image;
}

// A pearl 20 pixels across, white with a pink sheen, and its 48-pixel glow.
std::unique_ptr<ImageLib::Image> DrawPearl(bool glow)
{
    int const size = glow ? 48 : 20;
    auto image = std::make_unique<ImageLib::Image>(size, size);
    double const r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double const dx = x + 0.5 - r;
            double const dy = y + 0.5 - r;
            double const d = std::sqrt(dx * dx + dy * dy) / r;
            if (d >= 1.0)
                continue;
            if (glow) {
                // Four soft rays, so that the turning glow shows.
                double const rays = 0.6 + 0.4 * std::fabs(std::cos(2.0 * std::atan2(dy, dx)));
                image->GetBits()[y * size + x] = Argb(static_cast<int>((1.0 - d) * rays * 200), 255, 240, 250);
            } else {
                double const shine = std::clamp(1.0 - std::hypot(dx + r / 3, dy + r / 3) / r, 0.0, 1.0);
                int const alpha = static_cast<int>(std::clamp((1.0 - d) * 8.0, 0.0, 1.0) * 255);
                image->GetBits()[y * size + x] = Argb(alpha, 225 + static_cast<int>(30 * shine),
                    205 + static_cast<int>(50 * shine), 220 + static_cast<int>(35 * shine));
            }
        }
    }
    return image;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: elementgen <data folder>\n");
        return 2;
    }
    std::string const data = argv[1];
    std::string const images = data + "/images/elements/";
    std::string rows = "<?xml version=\"1.0\"?>\n<data>\n";
    for (size_t type = 0; type < kTypes.size(); ++type) {
        TypeDesc const& desc = kTypes[type];
        TypeLayout const layout = Layout(static_cast<int>(type), desc);
        std::unique_ptr<ImageLib::Image> const picture = DrawPicture(desc, layout);
        Verify(static_cast<int>(type), *picture, layout);
        char name[48];
        std::snprintf(name, sizeof(name), "element_%02zu", type);
        Write(images + name + ".png", *picture);
        Write(images + name + "_light.png", *DrawLight(*picture, layout));

        char id[48];
        std::snprintf(id, sizeof(id), "IMAGE_ELEMENT_%02zu", type);
        rows += "\t<element image=\"" + std::string(id) + "\"";
        for (int s = 0; s < 6; ++s)
            rows += " grid" + std::to_string(s + 1) + "=\"" + ShapeText(layout.m_Steps[s].m_Cells) + "\"";
        for (int s = 0; s < 6; ++s)
            rows += " center" + std::to_string(s + 1) + "=\"" + PointText(layout.m_Steps[s].m_Center) + "\"";
        for (int s = 0; s < 6; ++s)
            rows += " _center" + std::to_string(s + 1) + "=\"" + PointText(layout.m_Steps[s].m_CursorCenter) + "\"";
        for (int s = 0; s < 6; ++s)
            rows += " size" + std::to_string(s + 1) + "=\"" + PointText(layout.m_Steps[s].m_Size) + "\"";
        rows += " image_center=\"" + PointText(layout.m_ImageCenter) + "\" positions=\"6\"";
        rows += " score=\"" + std::to_string(10 * desc.m_Cells.size()) + "\" sink_depth=\"12\"";
        rows += " group=\"" + std::to_string(desc.m_Group) + "\" color=\"" + std::to_string(desc.m_Color[0]) + " "
            + std::to_string(desc.m_Color[1]) + " " + std::to_string(desc.m_Color[2]) + "\"/>\n";
    }
    rows += "</data>\n";
    Write(images + "depth_alfa.png", *DrawDepth());
    Write(images + "stars.png", *DrawStars());
    Write(images + "rainbow.png", *DrawRainbow());
    std::string const grid = data + "/images/grid/";
    Write(grid + "tri_up.png", *DrawGridFill(true));
    Write(grid + "tri_down.png", *DrawGridFill(false));
    for (int edge = 1; edge <= 6; ++edge)
        Write(grid + "tri_edge0" + std::to_string(edge) + ".png", *DrawGridEdge(edge));
    Write(grid + "pearl.png", *DrawPearl(false));
    Write(grid + "pearl_glow.png", *DrawPearl(true));
    std::ofstream(data + "/properties/data.xml", std::ios::binary) << rows;
    std::printf("elementgen: %zu element types\n", kTypes.size());
    return 0;
}

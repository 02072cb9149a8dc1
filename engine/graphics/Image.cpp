/*
 * Copies an image's size, cel grid and animation, finds cels in the grid, and gives the drawing
 * primitives their default bodies. Most of these are empty; DrawRect and FillSpans break their
 * shape into FillRect calls, so a derived class that overrides FillRect gets both.
 */
#include "engine/graphics/Image.h"

#include "engine/graphics/Graphics.h"

namespace Engine {

// Members missing from this list start at their defaults from the class, so a new field that
// copies should keep must be added here.
Image::Image(Image const& other)
    : m_Width(other.m_Width)
    , m_Height(other.m_Height)
    , m_NumRows(other.m_NumRows)
    , m_NumCols(other.m_NumCols)
{
    if (other.m_Animation)
        m_Animation = std::make_unique<CelAnimation>(*other.m_Animation);
}

Image::~Image() = default;

// With 4 columns of 40 by 20 cels, cel 6 is column 2 of row 1, at (80, 20). The column count must
// not be 0, and cel is not checked against the grid.
Rect Image::GetCelRect(int cel) const
{
    int celWidth = GetCelWidth();
    int celHeight = GetCelHeight();
    return Rect((cel % m_NumCols) * celWidth, (cel / m_NumCols) * celHeight, celWidth, celHeight);
}

int Image::GetAnimCel(int time) const
{
    return m_Animation ? m_Animation->GetCel(time) : 0;
}

void Image::CopyAttributes(Image const& other)
{
    m_NumRows = other.m_NumRows;
    m_NumCols = other.m_NumCols;
    // Drops the old animation even when the other image has none. Width and height stay, so the
    // new grid divides this image's own size.
    m_Animation.reset();
    if (other.m_Animation)
        m_Animation = std::make_unique<CelAnimation>(*other.m_Animation);
}

std::unique_ptr<Graphics> Image::NewGraphics()
{
    return std::make_unique<Graphics>(this);
}

bool Image::FillPolygon3D(int const*, int, Rect const*, Color const&, int, int, int, bool)
{
    return false;
}

void Image::FillRect(Rect const&, Color const&, int)
{
}

// The sides start one pixel down and stop short of the bottom row, so with a positive width and
// height no pixel is filled twice, which would show in a translucent colour. Rect(10, 20, 5, 3)
// gives rows at y 20 and 23, 6 wide, and columns at x 10 and 15, 2 high.
void Image::DrawRect(Rect const& rect, Color const& color, int drawMode)
{
    FillRect(Rect(rect.m_X, rect.m_Y, rect.m_Width + 1, 1), color, drawMode);
    FillRect(Rect(rect.m_X, rect.m_Y + rect.m_Height, rect.m_Width + 1, 1), color, drawMode);
    FillRect(Rect(rect.m_X, rect.m_Y + 1, 1, rect.m_Height - 1), color, drawMode);
    FillRect(Rect(rect.m_X + rect.m_Width, rect.m_Y + 1, 1, rect.m_Height - 1), color, drawMode);
}

void Image::ClearRect(Rect const&)
{
}

void Image::DrawLine(double, double, double, double, Color const&, int)
{
}

void Image::DrawLineAntialiased(double, double, double, double, Color const&, int)
{
}

void Image::FillSpans(Span const* spans, int spanCount, Color const& color, int drawMode)
{
    for (int i = 0; i < spanCount; ++i)
        FillRect(Rect(spans[i].m_X, spans[i].m_Y, spans[i].m_Width, 1), color, drawMode);
}

void Image::FillSpansWithCoverage(Span const*, int, Color const&, int, uint8_t const*, int, int, int, int)
{
}

void Image::Blt(Image*, int, int, Rect const&, Color const&, int)
{
}

void Image::BltF(Image*, float, float, Rect const&, Rect const&, Color const&, int)
{
}

void Image::BltRotated(Image*, float, float, Rect const&, Rect const&, Color const&, int, double, float, float)
{
}

void Image::StretchBlt(Image*, Rect const&, Rect const&, Rect const&, Color const&, int, bool)
{
}

void Image::BltMatrix(Image*, float, float, Matrix3x3 const&, Rect const&, Color const&, int, Rect const&, bool)
{
}

void Image::BltTrianglesTex(
    Image*, TriangleVertex const (*)[3], int, Rect const&, Color const&, int, float, float, bool)
{
}

void Image::BltMirror(Image*, int, int, Rect const&, Color const&, int)
{
}

void Image::StretchBltMirror(Image*, Rect const&, Rect const&, Rect const&, Color const&, int, bool)
{
}

}

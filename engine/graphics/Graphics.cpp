/*
 * Turns drawing calls in a caller's local coordinates into pixel operations on one destination
 * image. A call adds the current translation, applies the clip, picks colour or tint, and hands
 * the result to the image's fill, line and blit methods. Plain blits are cut to the clip here,
 * while stretched, rotated, matrix and triangle draws carry the clip along for the image to apply.
 * The state lives in the GraphicsState base, so it can be stacked by PushState and PopState or
 * copied into a second Graphics. The clip is held in destination pixels and the translation is
 * read at each draw, so the order of Translate and ClipRect matters.
 */
#include "engine/graphics/Graphics.h"

#include "engine/graphics/AffineTransform.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageBoxLayout.h"
#include "engine/graphics/Matrix3x3.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/PictureCache.h"

#include <cmath>

namespace Engine {

// Takes the place of a null destination, so that the drawing methods can use m_DestImage without
// testing it.
Image Graphics::s_NoTargetImage;
// While no check is installed, IsOn3DPath answers false for all images.
bool (*Graphics::s_Check3D)(Image* image) = nullptr;

namespace {
    // An integer coordinate plus a float translation, truncated toward zero.
    int Translated(int value, float translation)
    {
        // The sum is made in double, which holds both operands exactly; a float sum would lose
        // whole pixels for large coordinates. Truncation makes 10 with -10.5 land on 0, as 10 with
        // -9.5 does.
        return static_cast<int>(static_cast<double>(value) + static_cast<double>(translation));
    }

    bool IsOn3DPath(Image* image)
    {
        return Graphics::s_Check3D && Graphics::s_Check3D(image);
    }
}

Graphics::Graphics(Image* destImage)
{
    // The clip below is sized from m_DestImage, so the target must be settled first.
    m_DestImage = destImage ? destImage : &s_NoTargetImage;
    m_Is3D = destImage ? IsOn3DPath(destImage) : false;
    m_ClipRect = Rect(0, 0, m_DestImage->GetWidth(), m_DestImage->GetHeight());
}

// Copies the GraphicsState part alone. The copy draws on the same image, and narrowing its clip or
// moving its translation leaves the source as it was, which DrawImageBox relies on.
Graphics::Graphics(Graphics const& other)
    : GraphicsState(other)
{
}

std::unique_ptr<Graphics> Graphics::Clone() const
{
    return std::make_unique<Graphics>(*this);
}

void Graphics::PushState()
{
    m_StateStack.push_back(*this);
}

void Graphics::PopState()
{
    // A pop without a matching push leaves the state unchanged.
    if (m_StateStack.empty())
        return;
    // Copy before removing: back() refers into the stack, and pop_back ends that element's life.
    CopyFrom(m_StateStack.back());
    m_StateStack.pop_back();
}

void Graphics::Translate(int dx, int dy)
{
    // Moves accumulate and affect later calls only. A clip already set stays where it is, because
    // it was translated when it was made.
    m_TransX += dx;
    m_TransY += dy;
}

void Graphics::ClipRect(int x, int y, int width, int height)
{
    // Intersecting means the clip can only shrink; PopState is the way back to a wider one. With a
    // clip of 0 to 100 and a translation of 10, a request for x 80, width 50 leaves 90 to 100.
    m_ClipRect = m_ClipRect.Intersection(Rect(Translated(x, m_TransX), Translated(y, m_TransY), width, height));
}

Color const& Graphics::Tint() const
{
    // Image draws take m_Color only when tinting is on. Fills, lines and text use m_Color
    // directly, whatever this flag says.
    return m_TintImages ? m_Color : Color::White;
}

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (m_Color.m_Alpha == 0)
        return;
    Rect rect = Rect(Translated(x, m_TransX), Translated(y, m_TransY), width, height).Intersection(m_ClipRect);
    m_DestImage->FillRect(rect, m_Color, m_DrawMode);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (m_Color.m_Alpha == 0)
        return;
    // The far edges lie at x + width and y + height, so the outline touches one more column and
    // row than its size: width 10 from x 0 covers columns 0 to 10.
    Rect outline(Translated(x, m_TransX), Translated(y, m_TransY), width + 1, height + 1);
    // Equality holds only when the clip cuts nothing off, so the image can draw the outline in one
    // go.
    if (outline.Intersection(m_ClipRect) == outline) {
        m_DestImage->DrawRect(Rect(outline.m_X, outline.m_Y, width, height), m_Color, m_DrawMode);
        return;
    }
    // The strips start from the untranslated x and y because FillRect translates and clips by
    // itself. The top and bottom strips own the corners and the sides run between them: with
    // height 5, rows 0 and 5 are full and the sides take rows 1 to 4. A corner drawn twice would
    // show with a translucent colour.
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    // The ends stay in double and keep the fraction of the translation, unlike rectangles, which
    // go through Translated.
    double startX = x1 + static_cast<double>(m_TransX);
    double startY = y1 + static_cast<double>(m_TransY);
    double endX = x2 + static_cast<double>(m_TransX);
    double endY = y2 + static_cast<double>(m_TransY);
    // ClipLine moves the end points in place, so the image receives the visible part only.
    if (ClipLine(startX, startY, endX, endY))
        m_DestImage->DrawLine(startX, startY, endX, endY, m_Color, m_DrawMode);
}

namespace {
    // One axis of the line clip: orders the end points (u1, v1) and (u2, v2) by
    // u and cuts the segment to low <= u <= high - 1, moving v along the line.
    // False when nothing is left.
    bool ClipLineAxis(double& u1, double& v1, double& u2, double& v2, double low, double high)
    {
        // The tests below rely on u1 being the smaller end. Each v travels with its u, so the line
        // itself is unchanged.
        if (u2 < u1) {
            std::swap(u1, u2);
            std::swap(v1, v2);
        }
        if (u1 < low) {
            if (u2 < low)
                return false;
            // Here u1 < low <= u2, so the divisor is above zero. From (-10, 0) to (10, 20) with
            // low 0, v1 grows by 10 * 20 / 20 and the segment starts at (0, 10).
            v1 += (low - u1) * (v2 - v1) / (u2 - u1);
            u1 = low;
        }
        if (u2 >= high) {
            if (u1 >= high)
                return false;
            // Here u1 < high <= u2, so again no division by zero; a segment with equal u values is
            // either kept or rejected before it gets this far. The end goes to high - 1, the last
            // pixel inside: from (0, 0) to (199, 199) with high 100, it becomes (99, 99).
            v2 += (high - 1 - u2) * (v2 - v1) / (u2 - u1);
            u2 = high - 1;
        }
        return true;
    }
}

bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    // Left and right first, then top and bottom on what is left; the result
    // runs from top to bottom.
    double ax = x1, ay = y1, bx = x2, by = y2;
    // The second call swaps the roles of x and y and works on what the first one left, so its cuts
    // move x along the already shortened line.
    if (!ClipLineAxis(ax, ay, bx, by, m_ClipRect.m_X, m_ClipRect.m_X + m_ClipRect.m_Width)
        || !ClipLineAxis(ay, ax, by, bx, m_ClipRect.m_Y, m_ClipRect.m_Y + m_ClipRect.m_Height))
        return false;
    // Written only on success, so a rejected line leaves the caller's end points as they were.
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

void Graphics::DrawImage(Image* image, int x, int y)
{
    // A one-to-one blit cannot scale, so the whole image goes on as a region. x and y are passed
    // untranslated, since DrawImageRegion adds the translation.
    if (m_ScaleX != 1.0f || m_ScaleY != 1.0f) {
        DrawImageRegion(image, x, y, Rect(0, 0, image->GetWidth(), image->GetHeight()));
        return;
    }
    int destX = Translated(x, m_TransX);
    int destY = Translated(y, m_TransY);
    Rect dest = Rect(destX, destY, image->GetWidth(), image->GetHeight()).Intersection(m_ClipRect);
    if (dest.m_Width < 1 || dest.m_Height < 1)
        return;
    // The source starts as far in as the clip cut off at the left and top: an image at x -5 with a
    // clip from 0 is drawn at 0 from its column 5.
    m_DestImage->Blt(image, dest.m_X, dest.m_Y, Rect(dest.m_X - destX, dest.m_Y - destY, dest.m_Width, dest.m_Height),
        Tint(), m_DrawMode);
}

void Graphics::DrawImageRegion(Image* image, int x, int y, Rect const& srcRect)
{
    // A region reaching past the image's right or bottom edge is dropped whole, not trimmed.
    if (srcRect.m_X + srcRect.m_Width > image->GetWidth() || srcRect.m_Y + srcRect.m_Height > image->GetHeight())
        return;
    int destX = Translated(x, m_TransX);
    int destY = Translated(y, m_TransY);
    if (m_ScaleX == 1.0f && m_ScaleY == 1.0f) {
        Rect dest = Rect(destX, destY, srcRect.m_Width, srcRect.m_Height).Intersection(m_ClipRect);
        if (dest.m_Width < 1 || dest.m_Height < 1)
            return;
        Rect src(srcRect.m_X + dest.m_X - destX, srcRect.m_Y + dest.m_Y - destY, dest.m_Width, dest.m_Height);
        m_DestImage->Blt(image, dest.m_X, dest.m_Y, src, Tint(), m_DrawMode);
        return;
    }
    // Each product is rounded to float before it is rounded to whole pixels.
    float scaledWidth = srcRect.m_Width * m_ScaleX;
    float scaledHeight = srcRect.m_Height * m_ScaleY;
    // Scaling works on the distance from the scale origin, which is added back below: origin 100,
    // scale 2 and destX 110 give 20, then 120.
    float scaledX = (destX - m_ScaleOriginX) * m_ScaleX;
    float scaledY = (destY - m_ScaleOriginY) * m_ScaleY;
    Rect dest(static_cast<int>(std::floor(scaledX) + m_ScaleOriginX),
        static_cast<int>(std::floor(scaledY) + m_ScaleOriginY), static_cast<int>(std::ceil(scaledWidth)),
        static_cast<int>(std::ceil(scaledHeight)));
    // The position was rounded down and the size up, so a width of 2.5 takes 3 pixels. The clip is
    // passed separately because cutting dest here would squeeze the full source into the smaller
    // area.
    m_DestImage->StretchBlt(image, dest, srcRect, m_ClipRect, Tint(), m_DrawMode, m_FastStretch);
}

void Graphics::DrawImageRegionMirrored(Image* image, int x, int y, Rect const& srcRect, bool mirror)
{
    if (!mirror) {
        DrawImageRegion(image, x, y, srcRect);
        return;
    }
    if (srcRect.m_X + srcRect.m_Width > image->GetWidth() || srcRect.m_Y + srcRect.m_Height > image->GetHeight())
        return;
    int destX = Translated(x, m_TransX);
    int destY = Translated(y, m_TransY);
    Rect dest = Rect(destX, destY, srcRect.m_Width, srcRect.m_Height).Intersection(m_ClipRect);
    if (dest.m_Width < 1 || dest.m_Height < 1)
        return;
    // Keep the source columns that stay visible once mirrored.
    Rect src(srcRect.m_X + srcRect.m_Width - (dest.m_X - destX) - dest.m_Width, srcRect.m_Y + (dest.m_Y - destY),
        dest.m_Width, dest.m_Height);
    // Mirroring swaps which side the clip removes. A source 10 wide at destX -3 with a clip from 0
    // keeps 7 columns: 0 + 10 - 3 - 7 = 0, so columns 0 to 6 are drawn and the rightmost three are
    // lost.
    m_DestImage->BltMirror(image, dest.m_X, dest.m_Y, src, Tint(), m_DrawMode);
}

void Graphics::DrawImageF(Image* image, float x, float y, Rect const& srcRect)
{
    // The position keeps its fraction, so the clip cannot be applied here in whole source pixels
    // and goes along instead.
    m_DestImage->BltF(image, m_TransX + x, m_TransY + y, srcRect, m_ClipRect, Tint(), m_DrawMode);
}

void Graphics::DrawImageStretched(Image* image, int x, int y, int width, int height)
{
    // The caller's size decides the result; the state's scale factors are not applied.
    Rect dest(Translated(x, m_TransX), Translated(y, m_TransY), width, height);
    m_DestImage->StretchBlt(
        image, dest, Rect(0, 0, image->GetWidth(), image->GetHeight()), m_ClipRect, Tint(), m_DrawMode, m_FastStretch);
}

void Graphics::DrawImageToRect(Image* image, Rect const& destRect, Rect const& srcRect)
{
    DrawImageToRectMirrored(image, destRect, srcRect, false);
}

void Graphics::DrawImageToRectMirrored(Image* image, Rect const& destRect, Rect const& srcRect, bool mirror)
{
    Rect dest(
        Translated(destRect.m_X, m_TransX), Translated(destRect.m_Y, m_TransY), destRect.m_Width, destRect.m_Height);
    if (mirror)
        m_DestImage->StretchBltMirror(image, dest, srcRect, m_ClipRect, Tint(), m_DrawMode, m_FastStretch);
    else
        m_DestImage->StretchBlt(image, dest, srcRect, m_ClipRect, Tint(), m_DrawMode, m_FastStretch);
}

void Graphics::DrawImageRotatedF(
    Image* image, float x, float y, double angle, float centerX, float centerY, Rect const* srcRect)
{
    // A null srcRect stands for the whole image.
    Rect src = srcRect ? *srcRect : Rect(0, 0, image->GetWidth(), image->GetHeight());
    m_DestImage->BltRotated(
        image, m_TransX + x, m_TransY + y, src, m_ClipRect, Tint(), m_DrawMode, angle, centerX, centerY);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, Rect const* srcRect)
{
    // The centre is measured from the source rectangle's corner, not the image's. Integer halving
    // puts it at 2 for a width of 5.
    int centerX = srcRect ? srcRect->m_Width / 2 : image->GetWidth() / 2;
    int centerY = srcRect ? srcRect->m_Height / 2 : image->GetHeight() / 2;
    DrawImageRotatedAround(image, x, y, angle, centerX, centerY, srcRect);
}

void Graphics::DrawImageRotatedAround(
    Image* image, int x, int y, double angle, int centerX, int centerY, Rect const* srcRect)
{
    // The arguments are whole numbers here, but DrawImageRotatedF still adds the float
    // translation, so the result may lie between pixels.
    DrawImageRotatedF(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(centerX),
        static_cast<float>(centerY), srcRect);
}

void Graphics::DrawImageMatrix(Image* image, Matrix3x3 const& matrix, Rect const& srcRect, float x, float y)
{
    m_DestImage->BltMatrix(
        image, m_TransX + x, m_TransY + y, matrix, m_ClipRect, Tint(), m_DrawMode, srcRect, m_LinearFilter);
}

void Graphics::DrawImageTransformedF(
    Image* image, AffineTransform const& transform, Rect const& srcRect, float x, float y, bool floatPositions)
{
    // x and y name where the middle of srcRect goes, not its corner; the unrotated branches
    // subtract these halves to find the corner.
    float halfWidth = srcRect.m_Width * 0.5f;
    float halfHeight = srcRect.m_Height * 0.5f;
    // The order of the tests matters: the matrix form takes precedence, and the later branches
    // handle simpler cases with cheaper draws.
    if (transform.m_IsComplex || (floatPositions && IsOn3DPath(m_DestImage))) {
        AffineTransform matrixForm = transform;
        DrawImageMatrix(image, matrixForm.GetMatrix(), srcRect, x, y);
    } else if (transform.m_HasRotation) {
        // The shift made before the rotation is expressed by moving the pivot the opposite way.
        // With width 40, a first shift of 5 and x 100, the centre is 15 and posX is 85.5; cut to
        // 85, the pivot lands on 100.
        float centerX = halfWidth - transform.m_Trans1X;
        float centerY = halfHeight - transform.m_Trans1Y;
        float posX = x + transform.m_Trans2X - centerX + 0.5f;
        float posY = y + transform.m_Trans2Y - centerY + 0.5f;
        if (floatPositions)
            DrawImageRotatedF(image, posX, posY, transform.m_Angle, centerX, centerY, &srcRect);
        else
            DrawImageRotatedAround(image, static_cast<int>(posX), static_cast<int>(posY), transform.m_Angle,
                static_cast<int>(centerX), static_cast<int>(centerY), &srcRect);
    } else if (transform.m_HasScale) {
        // A pure horizontal flip keeps the size, so it needs no resampling.
        if (transform.m_ScaleX == -1.0f && transform.m_ScaleY == 1.0f) {
            DrawImageRegionMirrored(image,
                static_cast<int>(transform.m_Trans1X + x + transform.m_Trans2X - halfWidth + 0.5f),
                static_cast<int>(transform.m_Trans1Y + y + transform.m_Trans2Y - halfHeight + 0.5f), srcRect, true);
        } else {
            bool mirror = transform.m_ScaleX == -1.0f;
            // Scaling both halves keeps the picture centred: half width 20 at scale 2 gives 40, so
            // x 100 yields a destination from 60 to 140.
            float halfScaledWidth = transform.m_ScaleX * halfWidth;
            float halfScaledHeight = transform.m_ScaleY * halfHeight;
            Rect dest(static_cast<int>(x + transform.m_Trans2X - halfScaledWidth),
                static_cast<int>(y + transform.m_Trans2Y - halfScaledHeight), static_cast<int>(halfScaledWidth * 2),
                static_cast<int>(halfScaledHeight * 2));
            DrawImageToRectMirrored(image, dest, srcRect, mirror);
        }
    } else {
        // The added 0.5 makes the cast to int round to the nearest pixel for positions from zero
        // up.
        float posX = transform.m_Trans1X + x + transform.m_Trans2X - halfWidth + 0.5f;
        float posY = transform.m_Trans1Y + y + transform.m_Trans2Y - halfHeight + 0.5f;
        if (floatPositions)
            DrawImageF(image, posX, posY, srcRect);
        else
            DrawImageRegion(image, static_cast<int>(posX), static_cast<int>(posY), srcRect);
    }
}

void Graphics::DrawImageTransformed(
    Image* image, AffineTransform const& transform, Rect const& srcRect, float x, float y)
{
    DrawImageTransformedF(image, transform, srcRect, x, y, false);
}

void Graphics::DrawTrianglesTextured(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount)
{
    // The vertices are left untouched; the translation is handed over for the image to add.
    m_DestImage->BltTrianglesTex(
        texture, triangles, triangleCount, m_ClipRect, Tint(), m_DrawMode, m_TransX, m_TransY, m_LinearFilter);
}

void Graphics::DrawImageCel(Image* image, int x, int y, int column, int row)
{
    // A cel outside the grid draws nothing, which also covers bad indexes from DrawImageCelIndex.
    if (column < 0 || row < 0 || column >= image->m_NumCols || row >= image->m_NumRows)
        return;
    int celWidth = image->GetCelWidth();
    int celHeight = image->GetCelHeight();
    DrawImageRegion(image, x, y, Rect(column * celWidth, row * celHeight, celWidth, celHeight));
}

void Graphics::DrawImageCelIndex(Image* image, int x, int y, int cel)
{
    // Cels count along each row first: with 4 columns, cel 7 is column 3 of row 1. m_NumCols must
    // not be zero.
    DrawImageCel(image, x, y, cel % image->m_NumCols, cel / image->m_NumCols);
}

void Graphics::DrawImageBox(Rect const& srcRect, Rect const& destRect, Image* image)
{
    if (srcRect.m_Width < 1 || srcRect.m_Height < 1)
        return;
    ImageBoxLayout layout(srcRect, destRect);
    // The box's picture draws as its tiles drawn one by one on the software
    // path at scale 1 with a whole translation, where every tile lands on
    // whole pixels as it would alone.
    bool picturesDrawAsTiles = !m_Is3D && m_ScaleX == 1.0f && m_ScaleY == 1.0f && m_TransX == std::trunc(m_TransX)
        && m_TransY == std::trunc(m_TransY);
    if (picturesDrawAsTiles && layout.TilesAreApart() && image->HoldsRect(srcRect)) {
        // The tiles cut by their clips, in the box.
        std::vector<PicturePiece> pieces;
        // Each piece records its place relative to the box and its source corner moved by what the
        // clip cut off at the left and top. Tiles cut to nothing are left out.
        layout.ForEachTile([&](ImageBoxLayout::Part part, int x, int y, Rect const& src) {
            Rect tile = Rect(x, y, src.m_Width, src.m_Height).Intersection(layout.Clip(part));
            if (tile.m_Width > 0 && tile.m_Height > 0)
                pieces.push_back(
                    PicturePiece{ Rect(tile.m_X - destRect.m_X, tile.m_Y - destRect.m_Y, tile.m_Width, tile.m_Height),
                        src.m_X + tile.m_X - x, src.m_Y + tile.m_Y - y });
        });
        // A null picture falls through to drawing tile by tile.
        if (auto picture = PictureCache::Shared().Picture(image, pieces, destRect.m_Width, destRect.m_Height)) {
            // DrawImage below sees only the cached picture, so the source image is marked here.
            image->m_Drawn = true;
            DrawImage(picture.get(), destRect.m_X, destRect.m_Y);
            return;
        }
    }
    // The last tiles overhang and are cut by the narrowed clips.
    Graphics edges(*this);
    // Separate copies let each part hold its own clip while ForEachTile runs, and this object's
    // clip stays as the caller set it.
    Graphics sides(*this);
    Graphics centre(*this);
    // Indexed by ImageBoxLayout::Part, so the order here must match the enum's values; the part at
    // index 0 draws with the unnarrowed clip.
    Graphics* parts[] = { this, &edges, &sides, &centre };
    for (auto part : { ImageBoxLayout::EDGES, ImageBoxLayout::SIDES, ImageBoxLayout::CENTRE }) {
        Rect clip = layout.Clip(part);
        parts[part]->ClipRect(clip.m_X, clip.m_Y, clip.m_Width, clip.m_Height);
    }
    layout.ForEachTile([&](ImageBoxLayout::Part part, int x, int y, Rect const& src) {
        parts[part]->DrawImageRegion(image, x, y, src);
    });
}

void Graphics::DrawImageBoxWhole(Rect const& destRect, Image* image)
{
    DrawImageBox(Rect(0, 0, image->GetWidth(), image->GetHeight()), destRect, image);
}

void Graphics::DrawString(std::string const& text, int x, int y)
{
    // Without a font nothing is drawn. x and y go on untranslated, together with this object that
    // holds the translation.
    if (m_Font)
        m_Font->DrawString(this, x, y, text, m_Color, m_ClipRect);
}

}

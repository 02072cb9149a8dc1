#pragma once

#include "engine/graphics/DrawMode.h"
#include "engine/graphics/TriangleVertex.h"
#include "engine/support/Color.h"
#include "engine/support/TRect.h"

#include <list>
#include <memory>
#include <string>

namespace Engine {

class AffineTransform;
class Font;
class Image;
class Matrix3x3;

// The copyable drawing state of a context: target, translation, image scale,
// clip rectangle, colour, font, draw mode and flags.
class GraphicsState {
public:
    void CopyFrom(GraphicsState const& other) { *this = other; }

    Image* m_DestImage = nullptr;
    float m_TransX = 0.0f;
    float m_TransY = 0.0f;
    // Images are scaled about the origin unless both are exactly 1.
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    // In target pixels, after translation.
    float m_ScaleOriginX = 0.0f;
    float m_ScaleOriginY = 0.0f;
    Rect m_ClipRect;
    Color m_Color{ 0, 0, 0, 255 };
    Font* m_Font = nullptr; // borrowed
    int m_DrawMode = DRAWMODE_NORMAL;
    // Images are modulated by m_Color; otherwise by opaque white.
    bool m_TintImages = false;
    bool m_FastStretch = false;
    bool m_ColorCodes = true;
    bool m_LinearFilter = false;
    // The target is a display image on the 3D path.
    bool m_Is3D = false;
};

// The drawing context every draw of the program goes through. It translates
// and clips coordinates, picks the colour and hands the work to one operation
// of the target image, or to the font for text; it never touches pixels.
// Positions are in the caller's untranslated coordinates; an integer position
// plus the float translation is truncated toward zero.
class Graphics : public GraphicsState {
public:
    // Draws on the target, or on a harmless empty image without one.
    explicit Graphics(Image* destImage = nullptr);
    // Copies the state; the copy's stack of saved states starts empty.
    Graphics(Graphics const& other);
    Graphics& operator=(Graphics const&) = delete;
    virtual ~Graphics() = default;

    std::unique_ptr<Graphics> Clone() const;
    void PushState();
    // Restores the last pushed state; nothing when none is saved.
    void PopState();

    void Translate(int dx, int dy);
    // Narrows the clip rectangle; clips only ever shrink.
    void ClipRect(int x, int y, int width, int height);
    void SetColor(Color const& color) { m_Color = color; }
    Color& GetColor() { return m_Color; }
    void SetFont(Font* font) { m_Font = font; }
    Font* GetFont() const { return m_Font; }
    void SetDrawMode(int drawMode) { m_DrawMode = drawMode; }
    int GetDrawMode() const { return m_DrawMode; }
    void SetTintImages(bool tintImages) { m_TintImages = tintImages; }
    bool GetTintImages() const { return m_TintImages; }
    void SetFastStretch(bool fastStretch) { m_FastStretch = fastStretch; }
    void SetLinearFilter(bool linearFilter) { m_LinearFilter = linearFilter; }

    void FillRect(int x, int y, int width, int height);
    // An outline covering width + 1 by height + 1 pixels.
    void DrawRect(int x, int y, int width, int height);
    void DrawLine(int x1, int y1, int x2, int y2);
    // Clips the line to the clip rectangle; false when nothing is left. The
    // endpoints may come back exchanged.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;

    void DrawImage(Image* image, int x, int y);
    // Draws nothing when the source rectangle runs past the image.
    void DrawImageRegion(Image* image, int x, int y, Rect const& srcRect);
    void DrawImageRegionMirrored(Image* image, int x, int y, Rect const& srcRect, bool mirror);
    void DrawImageF(Image* image, float x, float y, Rect const& srcRect);
    void DrawImageStretched(Image* image, int x, int y, int width, int height);
    void DrawImageToRect(Image* image, Rect const& destRect, Rect const& srcRect);
    void DrawImageToRectMirrored(Image* image, Rect const& destRect, Rect const& srcRect, bool mirror);
    // Turned by angle radians about (centerX, centerY) relative to the source
    // rectangle's top-left at (x, y); the whole image without a source rectangle.
    void DrawImageRotatedF(
        Image* image, float x, float y, double angle, float centerX, float centerY, Rect const* srcRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double angle, Rect const* srcRect = nullptr);
    void DrawImageRotatedAround(
        Image* image, int x, int y, double angle, int centerX, int centerY, Rect const* srcRect = nullptr);
    void DrawImageMatrix(Image* image, Matrix3x3 const& matrix, Rect const& srcRect, float x, float y);
    // The transform acts about the centre of the source rectangle; (x, y) is added afterwards.
    void DrawImageTransformedF(
        Image* image, AffineTransform const& transform, Rect const& srcRect, float x, float y, bool floatPositions);
    void DrawImageTransformed(Image* image, AffineTransform const& transform, Rect const& srcRect, float x, float y);
    void DrawTrianglesTextured(Image* texture, TriangleVertex const (*triangles)[3], int triangleCount);
    void DrawImageCel(Image* image, int x, int y, int column, int row);
    void DrawImageCelIndex(Image* image, int x, int y, int cel);
    // A nine-part box: corners as they are, edges and centre tiled; a box
    // drawn again at its size is blitted from its picture (PictureCache).
    void DrawImageBox(Rect const& srcRect, Rect const& destRect, Image* image);
    void DrawImageBoxWhole(Rect const& destRect, Image* image);

    // Text through the current font; nothing without one.
    void DrawString(std::string const& text, int x, int y);
    // Draws (or only measures) characters start .. start + count - 1 with colour
    // codes, justified within width (0 centre, 1 right, else left); returns
    // their width. oldColor -1 stands for the current colour.
    int DrawColorCodedString(std::string const& text, int x, int y, int width, int justification, bool draw = true,
        int start = 0, int count = -1, int oldColor = -1);
    // As DrawColorCodedString, cut at maxChars; -1 without drawing when nothing is left.
    int DrawColorCodedStringLimited(std::string const& text, int x, int y, int width, int justification, bool draw,
        int start, int count, int oldColor, int maxChars);
    // Word-wraps the text into the rectangle's width; returns the block's height.
    int DrawWrappedText(Rect const& rect, std::string const& text, int lineSpacing = -1, int justification = -1,
        int* outMaxWidth = nullptr, int maxChars = -1, int* inOutLastWidth = nullptr);
    int GetWrappedTextHeight(int width, std::string const& text, int lineSpacing = -1, int* outMaxWidth = nullptr);

    // Whether an image is a display image on the 3D path. The display sets it;
    // until then no image is.
    static bool (*s_Check3D)(Image* image);

    // The empty image a context without target draws on.
    static Image s_NoTargetImage;

private:
    Color const& Tint() const;

    std::list<GraphicsState> m_StateStack;
};

}

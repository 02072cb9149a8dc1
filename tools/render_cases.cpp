// render_cases <folder>: draws the software drawing cases (fills, lines, blit
// modes and tints, stretches, rotations, textured triangles, a nine-part box,
// colour-coded and wrapped text) and writes each as <folder>/<case>.png.
// render_cases --compare <folder>: draws them again and compares each pixel for
// pixel with the PNG of the same name there; exit 1 when any differs.
#include "engine/graphics/AffineTransform.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/ImageCompare.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "tests/engine/graphics/TestFont.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A sprite with an opaque body, a soft edge and transparent corners.
std::unique_ptr<MemoryImage> MakeSprite(int size)
{
    auto sprite = std::make_unique<MemoryImage>(nullptr);
    // The vector is sized in size_t, with one zeroed ARGB word per pixel, stored row by row. The
    // loops then index it as y * size + x.
    std::vector<ARGB> pixels(static_cast<size_t>(size) * size);
    // The centre falls between pixels when size is even: 11.5 for 24, so the sprite is symmetric
    // about its middle.
    double centre = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double distance = std::hypot(x - centre, y - centre) / (size / 2.0);
            // Distance is a share of the half size. Below 0.6 the sprite is opaque; from there to
            // 1.0 alpha falls in a straight line to zero. With size 24, the corner (0, 0) lies at
            // about 1.36 and gets 0, while (0, 11) lies at about 0.96 and gets 25.
            uint32_t alpha = distance < 0.6 ? 255 : distance < 1.0 ? uint32_t((1.0 - distance) / 0.4 * 255) : 0;
            // Red grows to the right and green downward, so a mirrored or turned sprite is told
            // from an upright one. The divisor means size must be at least 2.
            uint32_t red = uint32_t(255 * x / (size - 1));
            uint32_t green = uint32_t(255 * y / (size - 1));
            // Blue alternates in a checkerboard of 4 by 4 pixel squares, which gives hard inner
            // edges for the stretches and rotations to resample.
            uint32_t blue = (x / 4 + y / 4) % 2 ? 255 : 40;
            pixels[y * size + x] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    sprite->SetBits(pixels.data(), size, size, true);
    return sprite;
}

// A backdrop of stripes, opaque, so the blits show how they blend.
std::unique_ptr<MemoryImage> MakeCanvas(int width, int height)
{
    auto canvas = std::make_unique<MemoryImage>(nullptr);
    std::vector<ARGB> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = ((x + y) / 8) % 2 ? 0xFF304050 : 0xFF605040;
    canvas->SetBits(pixels.data(), width, height, true);
    return canvas;
}

struct RenderCase {
    // Also the stem of the PNG's name, so a renamed case needs its stored picture renamed with it.
    char const* m_Name;
    // Gets the canvas as well as the Graphics drawing on it, for calls made on the image directly.
    std::function<void(Graphics&, MemoryImage&)> m_Draw;
};

std::vector<RenderCase> Cases()
{
    // Static because the returned closures hold only a raw pointer to the sprite and run after
    // this function has returned. All cases share this one sprite, so a case that changed it would
    // alter the pictures drawn after it.
    static std::unique_ptr<MemoryImage> sprite = MakeSprite(24);
    static Testing::TestFont font;
    MemoryImage* s = sprite.get();
    Rect whole(0, 0, 24, 24);
    return {
        { "fills",
            [](Graphics& g, MemoryImage&) {
                g.SetColor(Color(255, 0, 0, 255));
                g.FillRect(4, 4, 30, 20);
                // Half-transparent and laid partly over the opaque red, so the picture holds
                // blends over both the red and the stripes.
                g.SetColor(Color(0, 255, 0, 128));
                g.FillRect(20, 14, 30, 20);
                g.SetColor(Color(0, 0, 255, 60));
                g.FillRect(10, 26, 50, 30);
                g.SetColor(Color(255, 255, 255, 255));
                g.DrawRect(2, 2, 60, 58);
            } },
        { "lines",
            [](Graphics& g, MemoryImage& canvas) {
                g.SetColor(Color(255, 255, 0, 255));
                g.DrawLine(2, 2, 60, 30);
                g.DrawLine(2, 60, 30, 4);
                g.SetColor(Color(0, 255, 255, 120));
                g.DrawLine(5, 40, 62, 50);
                g.SetDrawMode(DRAWMODE_ADDITIVE);
                g.SetColor(Color(200, 60, 60, 200));
                g.DrawLine(10, 62, 62, 10);
                // Back to normal before the white lines, which would otherwise be drawn additively
                // too.
                g.SetDrawMode(DRAWMODE_NORMAL);
                g.SetColor(Color(255, 255, 255, 255));
                g.DrawLine(0, 20, 63, 20);
                g.DrawLine(32, 0, 32, 63);
                canvas.DrawLineAntialiased(3.5, 8.25, 58.75, 27.5, Color(255, 128, 0, 255), DRAWMODE_NORMAL);
            } },
        { "blits",
            [s, whole](Graphics& g, MemoryImage&) {
                g.DrawImage(s, 4, 4);
                g.SetDrawMode(DRAWMODE_ADDITIVE);
                g.DrawImage(s, 34, 4);
                g.SetDrawMode(DRAWMODE_NORMAL);
                // Tinting starts only here, so the two blits above are the untinted references.
                // The mode, tint and colour set from here on carry over to the mirrored blit at
                // the end.
                g.SetTintImages(true);
                g.SetColor(Color(128, 128, 128, 255));
                g.DrawImage(s, 4, 34);
                g.SetColor(Color(255, 80, 20, 160));
                g.DrawImage(s, 34, 34);
                g.SetDrawMode(DRAWMODE_ADDITIVE);
                g.DrawImageRegionMirrored(s, 20, 20, whole, true);
            } },
        { "stretch",
            [s](Graphics& g, MemoryImage&) {
                g.SetFastStretch(true);
                g.DrawImageStretched(s, 2, 2, 40, 28);
                g.DrawImageStretched(s, 44, 2, 18, 12);
                // The same sprite is enlarged and shrunk again without fast stretching, so both
                // settings are covered in both directions.
                g.SetFastStretch(false);
                g.DrawImageStretched(s, 2, 32, 40, 30);
                g.DrawImageStretched(s, 44, 44, 17, 13);
                g.DrawImageToRectMirrored(s, Rect(44, 16, 18, 26), Rect(0, 0, 24, 24), true);
            } },
        { "rotate",
            [s](Graphics& g, MemoryImage&) {
                double const angles[4] = { 0.0, 0.4, 3.14159265 / 2, 2.5 };
                for (int i = 0; i < 4; ++i)
                    g.DrawImageRotated(s, 6 + (i % 2) * 30, 6 + (i / 2) * 30, angles[i]);
                g.SetDrawMode(DRAWMODE_ADDITIVE);
                g.DrawImageRotatedF(s, 20.5f, 20.25f, 0.8, 12.0f, 12.0f);
            } },
        { "transformed",
            [s, whole](Graphics& g, MemoryImage&) {
                AffineTransform matrix;
                // The scale is uneven, so swapping it with the rotation would give another matrix
                // and another picture.
                matrix.Scale(1.5f, 0.75f);
                matrix.Rotate(0.6f);
                g.DrawImageTransformed(s, matrix, whole, 20, 20);
                g.SetLinearFilter(true);
                g.DrawImageTransformed(s, matrix, whole, 44, 44);
                g.SetLinearFilter(false);
                // Each vertex is x, y, u, v and colour. The two triangles share the edge from (30,
                // 40) to (4, 62) and together cover one rectangle with the whole texture, so a gap
                // or overlap along the seam would show.
                TriangleVertex triangles[2][3] = {
                    { { 4, 40, 0, 0, 0xFFFF0000 }, { 30, 40, 1, 0, 0xFF00FF00 }, { 4, 62, 0, 1, 0xFF0000FF } },
                    { { 30, 40, 1, 0, 0 }, { 30, 62, 1, 1, 0 }, { 4, 62, 0, 1, 0 } },
                };
                g.DrawTrianglesTextured(s, triangles, 2);
            } },
        { "box",
            [s](Graphics& g, MemoryImage&) {
                // The three targets are larger than the 24 by 24 source, narrower but taller, and
                // smaller both ways.
                g.DrawImageBox(Rect(0, 0, 24, 24), Rect(2, 2, 60, 30), s);
                g.DrawImageBox(Rect(0, 0, 24, 24), Rect(8, 36, 17, 26), s);
                g.DrawImageBox(Rect(0, 0, 24, 24), Rect(40, 40, 12, 12), s);
            } },
        { "text",
            [](Graphics& g, MemoryImage&) {
                // The font is a static local, so the lambda uses it without capturing it.
                g.SetFont(&font);
                g.SetColor(Color(255, 255, 255, 255));
                g.DrawColorCodedString("^FF4040^red ^40FF40^green ^^ ^oldclr^old", 2, 8, 60, -1);
                g.SetColor(Color(255, 255, 128, 255));
                g.DrawWrappedText(
                    Rect(2, 14, 60, 48), "word wrap ^80C0FF^into a narrow box^oldclr^ with\nnewlines", -1, 0);
            } },
    };
}

std::unique_ptr<ImageLib::Image> ToFileImage(MemoryImage& image)
{
    auto file = std::make_unique<ImageLib::Image>(image.m_Width, image.m_Height);
    // Copies the pixels as one block without conversion, which relies on both images storing
    // 32-bit pixels in the same channel order with no padding between rows.
    std::memcpy(file->GetBits(), image.GetBits(), sizeof(uint32_t) * image.m_Width * image.m_Height);
    return file;
}

}

int main(int argc, char** argv)
{
    bool compare = argc == 3 && std::strcmp(argv[1], "--compare") == 0;
    if (!(argc == 2 || compare)) {
        std::fprintf(stderr, "usage: render_cases <folder> | render_cases --compare <folder>\n");
        return 2;
    }
    std::string folder = argv[argc - 1];
    int failures = 0;
    for (RenderCase const& renderCase : Cases()) {
        // A fresh canvas and Graphics for each case keep a draw mode, tint or colour left set by
        // one from reaching the next.
        auto canvas = MakeCanvas(64, 64);
        Graphics graphics(canvas.get());
        renderCase.m_Draw(graphics, *canvas);
        std::unique_ptr<ImageLib::Image> picture = ToFileImage(*canvas);
        std::string path = folder + "/" + renderCase.m_Name + ".png";
        if (!compare) {
            // A failed write ends the run at once, whereas comparing goes on through the remaining
            // cases and reports each failure.
            if (!ImageLib::WritePNG(path.c_str(), picture.get())) {
                std::fprintf(stderr, "%s: cannot write\n", path.c_str());
                return 1;
            }
            continue;
        }
        std::unique_ptr<ImageLib::Image> golden = ImageLib::LoadImageFile(path.c_str(), false);
        if (!golden) {
            std::fprintf(stderr, "%s: cannot load\n", path.c_str());
            ++failures;
            continue;
        }
        // The fresh drawing goes first, so m_FirstA is its pixel and m_FirstB the stored one.
        ImageLib::ImageDifference difference = ImageLib::CompareImages(*picture, *golden, 0);
        if (!difference.AreEqual()) {
            std::fprintf(stderr, "%s: %lld pixels differ, first at %d,%d (%08X, golden %08X)\n", path.c_str(),
                static_cast<long long>(difference.m_DifferingPixels), difference.m_FirstX, difference.m_FirstY,
                difference.m_FirstA, difference.m_FirstB);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

// Pictures of pieces that lie apart: a box drawn from its picture gives the
// pixels of its tiles drawn one by one, on any background and in each target;
// a picture is made on the second request, follows changes of its image, goes
// with it and makes room for newer ones.
#include "tests/support/TestDisplay.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageBoxLayout.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/PictureCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Pixels of every alpha class: transparent, opaque and partial.
std::vector<uint32_t> RandomPixels(std::mt19937& random, size_t count)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t& p : pixels) {
        uint32_t alphas[] = { 0, 255, 1 + static_cast<uint32_t>(random() % 254) };
        p = alphas[random() % 3] << 24 | (random() & 0xFFFFFF);
    }
    return pixels;
}

// The box as the drawing context draws it without a picture: tile by tile,
// each part's tiles cut by its clip.
void DrawTiles(Graphics& g, Rect const& srcRect, Rect const& destRect, Image* image)
{
    ImageBoxLayout layout(srcRect, destRect);
    layout.ForEachTile([&](ImageBoxLayout::Part part, int x, int y, Rect const& src) {
        Graphics tile(g);
        if (part != ImageBoxLayout::CORNERS) {
            Rect clip = layout.Clip(part);
            tile.ClipRect(clip.m_X, clip.m_Y, clip.m_Width, clip.m_Height);
        }
        tile.DrawImageRegion(image, x, y, src);
    });
}

// A picture of the whole image at its size, in one piece.
std::vector<PicturePiece> Whole(int width, int height)
{
    return { PicturePiece{ Rect(0, 0, width, height), 0, 0 } };
}

struct BoxCase {
    Rect m_Src;
    Rect m_Dest;
};

// Boxes of two corners each way and larger, from the whole image or a part
// of it, with middles of one texel and more.
BoxCase const kBoxes[] = {
    { Rect(0, 0, 12, 9), Rect(3, 2, 40, 31) },
    { Rect(0, 0, 12, 9), Rect(10, 5, 8, 6) },
    { Rect(2, 1, 9, 7), Rect(-5, 20, 37, 15) },
    { Rect(0, 0, 7, 9), Rect(30, 1, 11, 44) },
};

struct Style {
    Color m_Color;
    int m_DrawMode;
};

Style const kStyles[] = {
    { Color::White, DRAWMODE_NORMAL },
    { Color(255, 255, 255, 150), DRAWMODE_NORMAL },
    { Color(200, 120, 40, 255), DRAWMODE_NORMAL },
    { Color(90, 200, 160, 120), DRAWMODE_ADDITIVE },
};

// Draws every box in every style from its picture and tile by tile onto the
// same random background, translated by whole pixels and clipped, and
// expects the same target pixels; pixels() reads the target, fill() sets it.
template <typename Read, typename Fill>
void ExpectPicturesDrawAsTiles(Image& target, Image& source, Read pixels, Fill fill, char const* what)
{
    std::mt19937 random(77);
    for (BoxCase const& box : kBoxes)
        for (Style const& style : kStyles) {
            auto background = RandomPixels(random, static_cast<size_t>(target.GetWidth()) * target.GetHeight());
            auto draw = [&](bool tiles) {
                fill(background);
                Graphics g(&target);
                g.Translate(2, 3);
                g.ClipRect(0, 0, 45, 40);
                g.SetColor(style.m_Color);
                g.SetTintImages(true);
                g.SetDrawMode(style.m_DrawMode);
                if (tiles)
                    DrawTiles(g, box.m_Src, box.m_Dest, &source);
                else
                    g.DrawImageBox(box.m_Src, box.m_Dest, &source);
                return pixels();
            };
            // The first draw asks for the picture, which the second is drawn from.
            auto byTiles = draw(false);
            ASSERT_EQ(byTiles, draw(true));
            size_t before = PictureCache::Shared().PixelCount();
            ASSERT_EQ(draw(false), byTiles) << what << " box " << (&box - kBoxes) << " style " << (&style - kStyles);
            ASSERT_EQ(PictureCache::Shared().PixelCount(), before) << "drawn from the picture asked for";
        }
}

class PictureCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseOffscreenVideo(); }

    std::mt19937 m_Random{ 1234 };
};

TEST_F(PictureCacheTest, BoxPicturesDrawAsTheirTilesOnMemoryImages)
{
    auto texels = RandomPixels(m_Random, 12 * 9);
    for (bool palettised : { false, true }) {
        MemoryImage source(nullptr);
        source.SetBits(texels.data(), 12, 9, true);
        ASSERT_TRUE(!palettised || source.PaletteReduce());
        MemoryImage target(nullptr);
        target.Create(50, 48);
        ExpectPicturesDrawAsTiles(
            target, source,
            [&] {
                ARGB const* bits = target.GetBits();
                return std::vector<uint32_t>(bits, bits + 50 * 48);
            },
            [&](std::vector<uint32_t> const& pixels) { target.SetBits(pixels.data(), 50, 48, true); },
            palettised ? "memory, palettised" : "memory");
    }
}

TEST_F(PictureCacheTest, BoxPicturesDrawAsTheirTilesOnTheScreen)
{
    auto texels = RandomPixels(m_Random, 12 * 9);
    for (TestMode mode : { TestMode::FullScreen565, TestMode::FullScreen555, TestMode::Windowed8888 }) {
        TestDisplay test(50, 48, mode);
        plat::Surface& surface = *test.Display().m_DrawSurface;
        for (bool palettised : { false, true }) {
            auto source = test.MakeImage(12, 9, texels.data());
            ASSERT_TRUE(!palettised || source->PaletteReduce());
            ExpectPicturesDrawAsTiles(
                test.Screen(), *source,
                [&] {
                    std::vector<uint32_t> out;
                    for (int y = 0; y < 48; ++y)
                        for (int x = 0; x < 50; ++x)
                            out.push_back(SurfacePixel(surface, x, y));
                    return out;
                },
                [&](std::vector<uint32_t> const& pixels) {
                    for (int y = 0; y < 48; ++y)
                        for (int x = 0; x < 50; ++x)
                            SetSurfacePixel(surface, x, y, pixels[static_cast<size_t>(y) * 50 + x] & 0xFFFFFF);
                },
                ModeName(mode));
        }
    }
}

TEST_F(PictureCacheTest, PictureIsMadeOnTheSecondRequestAndFollowsItsImage)
{
    auto texels = RandomPixels(m_Random, 12 * 9);
    PictureCache cache;
    MemoryImage image(nullptr);
    image.SetBits(texels.data(), 12, 9, true);
    auto pieces = Whole(12, 9);
    EXPECT_FALSE(cache.Picture(&image, pieces, 12, 9));
    auto first = cache.Picture(&image, pieces, 12, 9);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.Picture(&image, pieces, 12, 9), first);
    EXPECT_EQ(first->GetBits()[0], texels[0]);

    // A changed pixel reaches the picture once the change is marked.
    image.GetBits()[0] = 0xFF123456;
    image.MarkBitsChanged();
    auto changed = cache.Picture(&image, pieces, 12, 9);
    ASSERT_TRUE(changed);
    EXPECT_NE(changed, first);
    EXPECT_EQ(changed->GetBits()[0], 0xFF123456u);

    // Other pieces or another size are a request of their own; the picture
    // is transparent where no piece lies.
    std::vector<PicturePiece> moved{ PicturePiece{ Rect(2, 1, 12, 9), 0, 0 } };
    EXPECT_FALSE(cache.Picture(&image, moved, 14, 10));
    auto apart = cache.Picture(&image, moved, 14, 10);
    ASSERT_TRUE(apart);
    EXPECT_EQ(apart->GetBits()[0], 0u);
    EXPECT_EQ(apart->GetBits()[14 + 2], 0xFF123456u);
    EXPECT_EQ(cache.PixelCount(), size_t(12 * 9 + 14 * 10));
    cache.Forget(&image);
    EXPECT_EQ(cache.PixelCount(), 0u);

    // The shared cache lets an image's pictures go with the image.
    size_t before = PictureCache::Shared().PixelCount();
    auto owned = std::make_unique<MemoryImage>(nullptr);
    owned->SetBits(texels.data(), 12, 9, true);
    MemoryImage target(nullptr);
    target.Create(40, 40);
    Graphics g(&target);
    for (int i = 0; i < 2; ++i)
        g.DrawImageBox(Rect(0, 0, 12, 9), Rect(0, 0, 25, 25), owned.get());
    EXPECT_EQ(PictureCache::Shared().PixelCount(), before + 25 * 25);
    owned.reset();
    EXPECT_EQ(PictureCache::Shared().PixelCount(), before);
}

TEST_F(PictureCacheTest, LeastRecentlyDrawnPicturesMakeRoom)
{
    auto texels = RandomPixels(m_Random, 12 * 9);
    PictureCache cache(250);
    MemoryImage image(nullptr);
    image.SetBits(texels.data(), 12, 9, true);
    auto pieces = Whole(12, 9);
    cache.Picture(&image, pieces, 12, 9);
    auto a = cache.Picture(&image, pieces, 12, 9);
    ASSERT_TRUE(a);
    cache.Picture(&image, pieces, 12, 10);
    EXPECT_EQ(cache.Picture(&image, pieces, 12, 9), a);
    // A third request pushes out the second, asked for least recently.
    cache.Picture(&image, pieces, 13, 9);
    EXPECT_EQ(cache.PixelCount(), size_t(12 * 9 + 13 * 9));
    EXPECT_EQ(cache.Picture(&image, pieces, 12, 9), a);
    // A picture larger than the whole cache is never made.
    EXPECT_FALSE(cache.Picture(&image, pieces, 30, 30));
    EXPECT_FALSE(cache.Picture(&image, pieces, 30, 30));
}

TEST_F(PictureCacheTest, NoPictureOfPixelsNotHeldAsTheyAreOrOutsideTheImage)
{
    auto texels = RandomPixels(m_Random, 12 * 9);
    PictureCache cache;
    auto twice = [&](MemoryImage& image, std::vector<PicturePiece> const& pieces, int width, int height) {
        cache.Picture(&image, pieces, width, height);
        return cache.Picture(&image, pieces, width, height) != nullptr;
    };
    MemoryImage image(nullptr);
    image.SetBits(texels.data(), 12, 9, true);
    EXPECT_TRUE(twice(image, Whole(12, 9), 12, 9));
    EXPECT_FALSE(twice(image, { PicturePiece{ Rect(0, 0, 12, 9), 1, 0 } }, 12, 9));
    EXPECT_FALSE(twice(image, Whole(12, 9), 11, 9));

    MemoryImage changing(nullptr);
    changing.SetBits(texels.data(), 12, 9, true);
    changing.SetVolatile(true);
    EXPECT_FALSE(twice(changing, Whole(12, 9), 12, 9));
    MemoryImage forced(nullptr);
    forced.SetBits(texels.data(), 12, 9, true);
    forced.ForceTransparencyMode(false, false);
    EXPECT_FALSE(twice(forced, Whole(12, 9), 12, 9));
}

}

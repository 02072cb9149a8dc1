// Our stand-in for display surfaces: pitch, nested locks, colour keys and
// blits, plain, keyed and stretched.
#include "platform/Surface.h"

#include <gtest/gtest.h>

#include <memory>

using namespace plat;

namespace {

// The tests write pixels through a lock, blit or swap, then lock again to read the result. Every
// lock has to be undone before a blit, which otherwise reports the surface as busy. Numbered
// surfaces hold a different value in each pixel, so a value read from the destination names the
// source pixel it came from: 35 is x 3, y 2.
std::shared_ptr<Surface> MakeSurface(int width, int height, PixelLayout layout)
{
    std::shared_ptr<Surface> surface;
    EXPECT_EQ(Surface::Create(width, height, layout, surface), Engine::DD_OK);
    return surface;
}

// The pitch counts bytes, so the row is found on a byte pointer before x counts 16-bit pixels.
// With a pitch of 16, pixel (4, 2) lies at byte 2 * 16 + 4 * 2 = 40.
uint16_t& Pixel16(LockedSurface const& locked, int x, int y)
{
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.m_Pixels) + y * locked.m_Pitch)[x];
}

// Fills a 16-bit surface with x + 16 y.
void FillNumbered(Surface& surface)
{
    // The values stay distinct only up to a width of 16; beyond that, x = 16 would repeat the
    // start of the next row.
    LockedSurface locked;
    surface.Lock(locked);
    for (int y = 0; y < locked.m_Height; ++y)
        for (int x = 0; x < locked.m_Width; ++x)
            Pixel16(locked, x, y) = static_cast<uint16_t>(x + 16 * y);
    surface.Unlock();
}

TEST(SurfaceTest, RowsArePaddedToSixteenBytesAndStartCleared)
{
    auto surface = MakeSurface(5, 3, PixelLayout::RGB565);
    LockedSurface locked;
    ASSERT_EQ(surface->Lock(locked), Engine::DD_OK);
    // Five 2-byte pixels take 10 bytes, padded to 16. The 4-pixel row of 4-byte pixels below fills
    // 16 exactly and gets no padding.
    EXPECT_EQ(locked.m_Pitch, 16);
    EXPECT_EQ(locked.m_Format.m_GreenMask, 0x07E0u);
    EXPECT_EQ(Pixel16(locked, 4, 2), 0);
    surface->Unlock();
    EXPECT_EQ(MakeSurface(4, 1, PixelLayout::XRGB8888)->Describe().m_Pitch, 16);

    std::shared_ptr<Surface> none;
    EXPECT_EQ(Surface::Create(0, 4, PixelLayout::RGB555, none), Engine::DDERR_INVALIDPARAMS);
    EXPECT_EQ(none, nullptr);
}

TEST(SurfaceTest, LocksNestAndBlitsWaitForTheLastUnlock)
{
    auto a = MakeSurface(4, 4, PixelLayout::RGB565);
    auto b = MakeSurface(4, 4, PixelLayout::RGB565);
    LockedSurface locked;
    a->Lock(locked);
    a->Lock(locked);
    a->Unlock();
    EXPECT_EQ(a->GetLockCount(), 1);
    // The source's remaining lock is enough to refuse the blit, and BLT_WAIT does not make it wait
    // for the unlock.
    EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, BLT_WAIT), Engine::DDERR_SURFACEBUSY);
    a->Unlock();
    EXPECT_EQ(b->Blt(nullptr, a.get(), nullptr, BLT_WAIT), Engine::DD_OK);
    EXPECT_EQ(a->Unlock(), Engine::DDERR_NOTLOCKED);
}

TEST(SurfaceTest, BlitRefusesBadRectanglesAndOtherLayouts)
{
    auto a = MakeSurface(4, 4, PixelLayout::RGB565);
    auto b = MakeSurface(4, 4, PixelLayout::RGB555);
    auto c = MakeSurface(4, 4, PixelLayout::RGB565);
    // Right and bottom are exclusive, so 5 reaches one column past a width of 4. The empty
    // rectangle has equal left and right and is refused, not treated as a blit of nothing.
    SurfaceRect outside{ 2, 2, 5, 4 };
    SurfaceRect empty{ 1, 1, 1, 3 };
    EXPECT_EQ(c->Blt(&outside, a.get(), nullptr, 0), Engine::DDERR_INVALIDRECT);
    EXPECT_EQ(c->Blt(&empty, a.get(), nullptr, 0), Engine::DDERR_INVALIDRECT);
    // Both layouts are 16 bits wide, but a blit does not convert between them.
    EXPECT_EQ(c->Blt(nullptr, b.get(), nullptr, 0), Engine::DDERR_INVALIDPIXELFORMAT);
    EXPECT_EQ(c->Blt(nullptr, a.get(), nullptr, BLT_KEYSRC), Engine::DDERR_COLORKEYNOTSET);
}

TEST(SurfaceTest, KeyedBlitLeavesOutTheKeyColour)
{
    auto source = MakeSurface(4, 4, PixelLayout::RGB565);
    auto dest = MakeSurface(4, 4, PixelLayout::RGB565);
    FillNumbered(*source);
    LockedSurface locked;
    dest->Lock(locked);
    // These marks tell a skipped pixel from a written one: the source row is 0, 1, 2 and the key
    // is 1, so column 1 keeps its mark while column 2 loses it.
    Pixel16(locked, 1, 1) = 0x7777;
    Pixel16(locked, 2, 1) = 0x7777;
    dest->Unlock();
    SurfaceRect from{ 0, 0, 3, 1 };
    SurfaceRect to{ 0, 1, 3, 2 };
    // Bits above a 16-bit pixel are not part of its key.
    source->SetColorKey(0x10001);
    uint32_t key = 0;
    ASSERT_TRUE(source->GetColorKey(key));
    EXPECT_EQ(key, 1u);
    ASSERT_EQ(dest->Blt(&to, source.get(), &from, BLT_KEYSRC | BLT_WAIT), Engine::DD_OK);
    dest->Lock(locked);
    EXPECT_EQ(Pixel16(locked, 0, 1), 0);
    EXPECT_EQ(Pixel16(locked, 1, 1), 0x7777) << "the key pixel stays out";
    EXPECT_EQ(Pixel16(locked, 2, 1), 2);
    dest->Unlock();
}

TEST(SurfaceTest, StretchSamplesPixelCentres)
{
    auto source = MakeSurface(4, 4, PixelLayout::RGB565);
    FillNumbered(*source);
    auto big = MakeSurface(8, 8, PixelLayout::RGB565);
    ASSERT_EQ(big->Blt(nullptr, source.get(), nullptr, 0), Engine::DD_OK);
    auto small = MakeSurface(2, 2, PixelLayout::RGB565);
    ASSERT_EQ(small->Blt(nullptr, source.get(), nullptr, 0), Engine::DD_OK);
    LockedSurface locked;
    big->Lock(locked);
    EXPECT_EQ(Pixel16(locked, 0, 0), 0);
    EXPECT_EQ(Pixel16(locked, 1, 1), 0);
    // Destination x samples source (x + 0.5) * 4 / 8, rounded down: 1 gives 0.75 and so 0, 2 gives
    // 1.25 and so 1.
    EXPECT_EQ(Pixel16(locked, 2, 1), 1);
    EXPECT_EQ(Pixel16(locked, 7, 7), 3 + 16 * 3);
    big->Unlock();
    small->Lock(locked);
    // Shrinking, the centre of pixel 0 falls at 0.5 * 4 / 2 = 1, so the value is 17; sampling by
    // corners would give 0.
    EXPECT_EQ(Pixel16(locked, 0, 0), 1 + 16 * 1);
    EXPECT_EQ(Pixel16(locked, 1, 1), 3 + 16 * 3);
    small->Unlock();
}

TEST(SurfaceTest, BlitWithinOneSurfaceReadsTheSourceFirst)
{
    auto surface = MakeSurface(4, 1, PixelLayout::RGB565);
    FillNumbered(*surface);
    // The rectangles overlap by two pixels. The row 0, 1, 2, 3 must become 0, 0, 1, 2; copying in
    // place from left to right would spread the first 0 over the whole row.
    SurfaceRect from{ 0, 0, 3, 1 };
    SurfaceRect to{ 1, 0, 4, 1 };
    ASSERT_EQ(surface->Blt(&to, surface.get(), &from, 0), Engine::DD_OK);
    LockedSurface locked;
    surface->Lock(locked);
    EXPECT_EQ(Pixel16(locked, 1, 0), 0);
    EXPECT_EQ(Pixel16(locked, 3, 0), 2);
    surface->Unlock();
}

TEST(SurfaceTest, SinkHearsOfBlitsAndFlips)
{
    // Declared before the surfaces, the recorder is destroyed after them, so the sink pointer
    // stays valid for the front surface's whole life.
    struct Recorder : SurfaceSink {
        int m_Count = 0;
        SurfaceRect m_Last;
        void SurfaceChanged(Surface&, SurfaceRect const& rect) override
        {
            ++m_Count;
            m_Last = rect;
        }
    } recorder;
    auto front = MakeSurface(4, 4, PixelLayout::XRGB8888);
    auto back = MakeSurface(4, 4, PixelLayout::XRGB8888);
    front->SetSink(&recorder);
    SurfaceRect part{ 1, 1, 3, 2 };
    // The sink is told the destination rectangle, not the whole surface.
    front->Blt(&part, back.get(), &part, 0);
    EXPECT_EQ(recorder.m_Count, 1);
    EXPECT_EQ(recorder.m_Last.m_Right, 3);
    // A swap changes every pixel, so the reported rectangle reaches the full height of 4, where
    // the blit's ended at 2.
    ASSERT_EQ(Surface::SwapPixels(*front, *back), Engine::DD_OK);
    EXPECT_EQ(recorder.m_Count, 2);
    EXPECT_EQ(recorder.m_Last.m_Bottom, 4);
}

}

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/app/Random.h"
#include "tests/game/play/stream/StreamFixture.h"
#include "tests/support/SceneCapture.h"

using kelvo::CElement;

namespace {

// The stream drawn over the game's own wave frames, with the water line at
// y 100 so that a small picture shows the fall, the landing and the slide.
class StreamDraw : public StreamFixture {
protected:
    StreamDraw()
    {
        for (kelvo::ElementTypeRecord& record : kelvo::g_ElementTypes)
            record.m_Image = kelvo::FindImageResource("PIECE");
        m_Water.m_Amplitude = 4;
        m_Water.m_Y = 100;
    }

    ::testing::AssertionResult Matches(std::string const& golden)
    {
        Engine::MemoryImage picture;
        picture.Create(320, 160);
        {
            Engine::Graphics g(&picture);
            g.SetColor(Engine::Color(20, 40, 70));
            g.FillRect(0, 0, 320, 160);
            m_Water.Draw(&g);
            Stream().Draw(g);
            m_Water.DrawFront(&g);
        }
        ImageLib::Image copy(picture.GetWidth(), picture.GetHeight());
        std::copy(picture.GetBits(), picture.GetBits() + picture.GetWidth() * picture.GetHeight(), copy.GetBits());
        return Engine::Testing::MatchesGolden(copy, golden);
    }

    // Runs the level's frames: the water, then the stream, 20 ms each.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            m_Water.Update(20.0f);
            Stream().Update(20.0f, false);
        }
    }
};

}

TEST_F(StreamDraw, PiecesFallLandAndSlideAtThreeFixedUpdates)
{
    kelvo::SeedRandom(11);
    ASSERT_TRUE(Stream().AddElement(Piece(2), 0.0f, 400.0f, false));
    Run(20);
    ASSERT_TRUE(Stream().AddElement(Piece(3), 0.0f, 400.0f, false));
    CElement dropped = Piece(1);
    dropped.SetPos(200.0f, 40.0f);
    ASSERT_TRUE(Stream().ReturnElement(dropped, 0.0f, 400.0f));
    EXPECT_TRUE(Matches("stream/falling.png"));
    Run(20);
    EXPECT_TRUE(Matches("stream/landing.png"));
    Run(100);
    EXPECT_TRUE(Matches("stream/settled.png"));
}

#include <gtest/gtest.h>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/app/Random.h"
#include "game/play/creator/ElementCreator.h"
#include "game/play/grid/GridContainer.h"
#include "tests/game/play/stream/StreamFixture.h"
#include "tests/support/SceneCapture.h"

namespace {

// The creator feeding a stream on waves: a seeded level draws pieces of one,
// two and three slots every 150 ms and nobody takes them, so the stream runs
// nearly full and then full. The same seed gives the same level, update for
// update.
class CreatorStream : public StreamFixture {
protected:
    static constexpr float kFrame = 10.0f;

    CreatorStream()
    {
        for (int32_t type = 1; type <= 3; ++type)
            kelvo::g_ElementTypes[static_cast<size_t>(type)].m_Image = kelvo::FindImageResource("PIECE");
        m_Water.m_Amplitude = 4;
        kelvo::CCampaign::CLevelInfo level;
        level.m_Number = 1;
        for (auto const& [type, width] : { std::pair{ 1, 40 }, { 2, 40 }, { 3, 20 } }) {
            level.m_Chances.m_Ranges.push_back({ type, level.m_Chances.m_Total, level.m_Chances.m_Total + width - 1 });
            level.m_Chances.m_Total += width;
        }
        level.m_ElementVel = 0.0f;
        level.m_ElementAcc = 900.0f;
        level.m_CreateInterval = 150.0f;
        kelvo::CCampaign::m_Levels.assign(1, level);
        kelvo::CCampaign::m_CreationConfigs.assign(1, kelvo::CCampaign::CCreationConfig());
        m_Creator = std::make_unique<kelvo::CElementCreator>(m_Pipeline.get(), &m_Grids);
        m_Creator->Init(kelvo::CCampaign::m_Levels[0]);
    }

    // One update of the level's order: the creator, the water, the stream.
    void Step()
    {
        m_Creator->Update(kFrame);
        m_Water.Update(kFrame);
        Stream().Update(kFrame, false);
    }

    // The top of the screen: the falling pieces, the water and the stream.
    ::testing::AssertionResult PictureMatches(std::string const& golden)
    {
        Engine::MemoryImage picture;
        picture.Create(880, 640);
        {
            Engine::Graphics g(&picture);
            g.SetColor(Engine::Color(20, 40, 70));
            g.FillRect(0, 0, 880, 640);
            m_Water.Draw(&g);
            Stream().Draw(g);
            m_Water.DrawFront(&g);
        }
        return Engine::Testing::MatchesGolden(*Engine::Testing::CaptureImage(picture), golden);
    }

    kelvo::CGridContainer m_Grids;
    std::unique_ptr<kelvo::CElementCreator> m_Creator;
};

}

TEST_F(CreatorStream, SeededLevelRunsNearlyFullThenFull)
{
    kelvo::SeedRandom(2026);
    int nearlyFullAt = -1;
    int fullAt = -1;
    for (int update = 1; update <= 3000 && fullAt < 0; ++update) {
        Step();
        if (update == 120) {
            EXPECT_TRUE(PictureMatches("creator/stream_filling.png"));
        }
        if (nearlyFullAt < 0 && Stream().m_IsNearlyFull) {
            nearlyFullAt = update;
            EXPECT_TRUE(PictureMatches("creator/stream_nearly_full.png"));
        }
        if (Stream().m_IsFull) {
            fullAt = update;
            EXPECT_TRUE(PictureMatches("creator/stream_full.png"));
        }
    }
    EXPECT_EQ(nearlyFullAt, 361);
    EXPECT_EQ(fullAt, 479);
    // The piece that ended the level waits for three slots where two are free.
    EXPECT_EQ(Stream().m_FreeSpace, 2);
}

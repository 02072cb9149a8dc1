#include <gtest/gtest.h>

#include <vector>

#include "tests/game/play/stream/StreamFixture.h"

using kelvo::CElement;

namespace {

// The row's pieces are 60 pixels wide with their anchor in the middle.
class BonusStream : public StreamFixture {
protected:
    // Puts a row piece with its left end at the x.
    CElement& Place(float left)
    {
        CElement element = Piece(kBonusPiece);
        element.SetPos(left + 30.0f, 605.0f);
        Stream().m_BonusElements.push_back(element);
        return Stream().m_BonusElements.back();
    }

    std::vector<float> LeftEnds()
    {
        std::vector<float> ends;
        for (CElement const& element : Stream().m_BonusElements)
            ends.push_back(element.m_Pos.m_X - 30.0f);
        return ends;
    }
};

}

TEST_F(BonusStream, RoomIsBelowTheEntryX)
{
    EXPECT_TRUE(Stream().CanAddBonusElement());
    ASSERT_TRUE(Stream().AddBonusElement(Piece(kBonusPiece)));
    EXPECT_EQ(LeftEnds(), std::vector<float>{ 877.0f });
    EXPECT_EQ(Stream().m_BonusElements.back().m_Pos.m_Y, 605.0f);
    EXPECT_FALSE(Stream().CanAddBonusElement());
    Stream().m_BonusElements.back().SetPos(876.9f + 30.0f, 605.0f);
    EXPECT_TRUE(Stream().CanAddBonusElement());
    // Appended pieces touch.
    ASSERT_TRUE(Stream().AddBonusElement(Piece(kBonusPiece)));
    EXPECT_FLOAT_EQ(LeftEnds()[1], 936.9f);
}

TEST_F(BonusStream, GapsAndOverlapsSplitTheRow)
{
    Stream().m_LevelBegin = false;
    struct Case {
        char const* m_Name;
        std::vector<float> m_Before;
        std::vector<float> m_After;
    };
    // 100 ms at -40 pixels per second: a moving piece goes 4 pixels left.
    std::vector<Case> const cases = {
        { "touching pieces move as one", { 100.0f, 160.0f, 220.0f }, { 96.0f, 156.0f, 216.0f } },
        { "behind a gap the right part moves", { 100.0f, 220.0f, 280.0f }, { 100.0f, 216.0f, 276.0f } },
        { "behind an overlap the left part moves", { 100.0f, 150.0f, 210.0f }, { 96.0f, 150.0f, 210.0f } },
        { "a gap just below the tolerance touches", { 100.0f, 161.0f }, { 96.0f, 157.0f } },
        { "only the first split from the right counts", { 100.0f, 300.0f, 350.0f }, { 96.0f, 296.0f, 350.0f } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Stream().Clear();
        for (float left : c.m_Before)
            Place(left);
        Stream().Update(100.0f, false);
        std::vector<float> const after = LeftEnds();
        ASSERT_EQ(after.size(), c.m_After.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_FLOAT_EQ(after[i], c.m_After[i]) << i;
    }
}

TEST_F(BonusStream, TheRowComesInFastUntilItsFrontReachesTheEdge)
{
    Place(40.0f); // anchor at 70
    for (int i = 0; i < 3; ++i)
        Stream().Update(100.0f, false);
    // Three frames at -240 pixels per second; the third began at anchor 22.
    EXPECT_FLOAT_EQ(LeftEnds()[0], -32.0f);
    EXPECT_TRUE(Stream().m_LevelBegin);
    Stream().Update(100.0f, false);
    EXPECT_FALSE(Stream().m_LevelBegin);
    EXPECT_FLOAT_EQ(LeftEnds()[0], -36.0f);
    // A piece whose right end passes 0 in a frame's move goes in that frame.
    Stream().m_BonusElements.front().SetPos(-57.0f + 30.0f, 605.0f);
    Stream().Update(100.0f, false);
    EXPECT_TRUE(Stream().m_BonusElements.empty());
}

TEST_F(BonusStream, PausedRowsRideTheWavesInPlace)
{
    m_Water.m_Amplitude = 4;
    Place(100.0f);
    Place(160.0f);
    for (int i = 0; i < 5; ++i) {
        m_Water.Update(50.0f);
        Stream().Update(50.0f, true);
        EXPECT_EQ(LeftEnds(), (std::vector<float>{ 100.0f, 160.0f }));
        CElement const& front = Stream().m_BonusElements.front();
        EXPECT_EQ(front.m_Pos.m_Y, static_cast<float>(m_Water.GetSurfaceY(130) + 5));
    }
    EXPECT_TRUE(Stream().m_LevelBegin);
}

TEST_F(BonusStream, LandedPiecesJoinTheRowInOrder)
{
    Stream().m_LevelBegin = false;
    Place(100.0f);
    Place(160.0f);
    CElement dropped = Piece(kBonusPiece);
    dropped.SetPos(130.0f + 30.0f, 700.0f);
    ASSERT_TRUE(Stream().ReturnBonusElement(dropped, 0.0f, 0.0f));
    CElement beyond = Piece(kBonusPiece);
    beyond.SetPos(400.0f + 30.0f, 700.0f);
    ASSERT_TRUE(Stream().ReturnBonusElement(beyond, 0.0f, 0.0f));

    Stream().Update(100.0f, false);
    // The first lands between the two, which it overlaps by 30 pixels: it
    // and the piece left of it move on while the right one holds.
    EXPECT_EQ(LeftEnds(), (std::vector<float>{ 96.0f, 126.0f, 160.0f }));
    // The second lies right of the whole row and waits in the water.
    ASSERT_EQ(Stream().m_FallingBonusElements.size(), 1u);
    EXPECT_TRUE(Stream().m_FallingBonusElements.front()->m_InWater);
    EXPECT_EQ(Stream().m_FallingBonusElements.front()->m_Element.m_Pos.m_X, 430.0f);
    EXPECT_EQ(Stream().GetCountElementsInWater(), 3);
}

/*
 * Runs the stream in small time steps and checks how pieces fall, land, slide to their places,
 * turn back and ride the waves. A falling piece gains speed from its acceleration until it meets
 * the water line at y 605; once landed it moves sideways at a fixed speed towards m_TargetX.
 * Landing reports a drop event to the script, and the tests read it through the text that Seen
 * returns. A paused update stops falling and sliding but lets landed pieces follow the surface,
 * while PauseElementsFall holds only the pieces in the air.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/player/PlayerInfo.h"
#include "tests/game/play/stream/StreamFixture.h"

using kelvo::CElement;
using kelvo::CPipeline;

namespace {

using PipelineMotion = StreamFixture;

}

TEST_F(PipelineMotion, APieceFallsOntoTheWaterAndLandsOnceAtItsSinkDepth)
{
    // The piece starts at rest with an acceleration of 100. From y -20 to 605 it falls 625 pixels,
    // and the root of 2 * 625 / 100 is about 3.54 seconds, or 354 frames of 10 ms.
    ASSERT_TRUE(Stream().AddElement(Piece(1), 0.0f, 100.0f, false));
    CPipeline::CPipelineElement& record = Record(0);
    ASSERT_EQ(record.m_Element.m_Pos.m_Y, -20.0f);
    // Cleared after the piece is added, because adding one reports a create event of its own.
    RunScript("seen = ''");
    int frames = 0;
    // The frame limit ends the loop if the piece never lands, so the test fails instead of
    // hanging.
    while (!record.m_InWater && frames < 1000) {
        ASSERT_LT(record.m_Element.m_Pos.m_Y, 605.0f);
        Stream().Update(10.0f, false);
        ++frames;
    }
    ASSERT_TRUE(record.m_InWater);
    // s = a t^2 / 2: 625 pixels take about 3.5 seconds.
    EXPECT_NEAR(frames, 354, 2);
    EXPECT_EQ(record.m_Element.m_Pos.m_Y, 605.0f);
    EXPECT_TRUE(record.m_Element.m_IsTremble);
    // The piece reached the water without the player having caught it, and landing is what records
    // this.
    EXPECT_TRUE(kelvo::CPlayerInfo::Instance().m_IsNoCaughtElements);
    // Further frames must neither move the piece on nor report the landing again.
    for (int i = 0; i < 10; ++i)
        Stream().Update(10.0f, false);
    EXPECT_EQ(record.m_Element.m_Pos.m_Y, 605.0f);
    EXPECT_EQ(Seen(), "drop;");
}

TEST_F(PipelineMotion, ReturnedPiecesAndFadingStreamsLandQuietly)
{
    CElement dropped = Piece(1);
    // The drop point is already below the water line, so the first update lands the piece.
    dropped.SetPos(100.0f, 700.0f);
    ASSERT_TRUE(Stream().ReturnElement(dropped, 0.0f, 0.0f));
    Stream().Update(10.0f, false);
    ASSERT_TRUE(Record(0).m_InWater);
    // A piece the player put back was caught once already.
    EXPECT_FALSE(kelvo::CPlayerInfo::Instance().m_IsNoCaughtElements);

    ASSERT_TRUE(Stream().AddElement(Piece(1), 0.0f, 0.0f, true));
    Stream().FadeAllElements(500);
    RunScript("seen = ''");
    // The piece still lands while the stream fades; only its drop event is left out.
    Stream().Update(10.0f, false);
    EXPECT_TRUE(Record(1).m_InWater);
    EXPECT_EQ(Seen(), "");
}

TEST_F(PipelineMotion, ALandedPieceSlidesToItsPlaceWithoutOvershoot)
{
    // At 100 pixels per second in 10 ms frames; the last step is what remains.
    for (auto [distance, expectedFrames] : { std::pair{ 50.0f, 50 }, std::pair{ 50.5f, 51 } }) {
        SCOPED_TRACE(distance);
        Stream().Clear();
        AddLanded({ 1 });
        CPipeline::CPipelineElement& record = Record(0);
        // The piece is set back to the left of its target by the distance. Each frame covers 1
        // pixel, so 50 pixels take 50 frames, and 50.5 take 50 full steps and one of half a pixel.
        record.m_Element.SetPos(record.m_TargetX - distance, record.m_Element.m_Pos.m_Y);
        int frames = 0;
        while (record.m_Element.m_Pos.m_X != record.m_TargetX && frames < 100) {
            Stream().Update(10.0f, false);
            ASSERT_LE(record.m_Element.m_Pos.m_X, record.m_TargetX);
            ++frames;
        }
        EXPECT_EQ(frames, expectedFrames);
        // A frame after the arrival shows that the piece rests exactly on its target and does not
        // move past it.
        Stream().Update(10.0f, false);
        EXPECT_EQ(record.m_Element.m_Pos.m_X, record.m_TargetX);
        EXPECT_EQ(record.m_Element.m_Pos.m_Y, 605.0f);
    }
}

TEST_F(PipelineMotion, TurnedPiecesTurnBackTheShorterWay)
{
    struct Case {
        int32_t m_From;
        std::vector<int32_t> m_Steps;
    };
    // The six positions form a ring. From 4 the way up over 5 is shorter, from 2 the way down is,
    // and 3 is equally far both ways and goes up.
    for (Case const& c : { Case{ 4, { 4, 5, 0 } }, Case{ 2, { 2, 1, 0 } }, Case{ 3, { 3, 4, 5, 0 } } }) {
        SCOPED_TRACE(c.m_From);
        Stream().Clear();
        AddLanded({ 1 });
        CElement& element = Record(0).m_Element;
        element.SetAngle(c.m_From);
        std::vector<int32_t> steps{ element.GetPositionIndex() };
        for (int frame = 0; frame < 100; ++frame) {
            Stream().Update(10.0f, false);
            // Only changes are noted, so the frames between two turns add nothing. The loop runs
            // on after position 0 and would catch a piece that kept turning.
            if (element.GetPositionIndex() != steps.back())
                steps.push_back(element.GetPositionIndex());
        }
        EXPECT_EQ(steps, c.m_Steps);
    }
}

TEST_F(PipelineMotion, AFallPauseHoldsPiecesInTheAirAndKeepsTheirSpeed)
{
    ASSERT_TRUE(Stream().AddElement(Piece(1), 0.0f, 100.0f, false));
    for (int i = 0; i < 10; ++i)
        Stream().Update(10.0f, false);
    CPipeline::CPipelineElement& record = Record(0);
    float const y = record.m_Element.m_Pos.m_Y;
    // The speed after ten frames is kept to show that the pause neither resets it nor lets it
    // grow.
    float const speed = record.m_Vel;

    Stream().PauseElementsFall(true);
    // Pieces made during the pause are held too.
    ASSERT_TRUE(Stream().AddElement(Piece(1), 0.0f, 100.0f, false));
    for (int i = 0; i < 10; ++i)
        Stream().Update(10.0f, false);
    EXPECT_EQ(record.m_Element.m_Pos.m_Y, y);
    EXPECT_EQ(Record(1).m_Element.m_Pos.m_Y, -20.0f);

    Stream().PauseElementsFall(false);
    Stream().Update(10.0f, false);
    // The first frame after the pause moves the piece by its old speed over 0.01 seconds. The
    // position is therefore advanced with the speed from before this frame's acceleration.
    EXPECT_FLOAT_EQ(record.m_Element.m_Pos.m_Y, y + speed * 0.01f);
}

TEST_F(PipelineMotion, WhilePausedLandedPiecesRideTheWavesAndFallingOnesWait)
{
    m_Water.m_Amplitude = 4;
    AddLanded({ 1 });
    ASSERT_TRUE(Stream().AddElement(Piece(1), 0.0f, 100.0f, false));
    CElement& landed = Record(0).m_Element;
    CElement& falling = Record(1).m_Element;
    float const x = landed.m_Pos.m_X;
    std::vector<float> heights;
    for (int i = 0; i < 22; ++i) {
        m_Water.Update(50.0f);
        Stream().Update(50.0f, true);
        EXPECT_EQ(landed.m_Pos.m_X, x);
        // The height follows the surface at the piece's own x, taken as a whole number, plus a
        // sink depth of 5 pixels.
        EXPECT_EQ(landed.m_Pos.m_Y, static_cast<float>(m_Water.GetSurfaceY(static_cast<int32_t>(x)) + 5));
        heights.push_back(landed.m_Pos.m_Y);
    }
    // Without this check a flat surface would pass the loop as well; the heights must really have
    // changed.
    EXPECT_NE(*std::min_element(heights.begin(), heights.end()), *std::max_element(heights.begin(), heights.end()));
    EXPECT_EQ(falling.m_Pos.m_Y, -20.0f);
}

TEST_F(PipelineMotion, AFallingBonusPieceLandsOnlyOnceTurnedBack)
{
    CElement dropped = Piece(kBonusPiece);
    dropped.SetPos(400.0f, 700.0f);
    // The piece is one step away from position 0, and a bonus piece has to be back at 0 before it
    // counts as landed.
    dropped.SetAngle(1);
    ASSERT_TRUE(Stream().ReturnBonusElement(dropped, 0.0f, 0.0f));
    auto& record = *Stream().m_FallingBonusElements.front();
    RunScript("seen = ''");
    Stream().Update(10.0f, false);
    Stream().Update(10.0f, false);
    // Held on the water line while it turns.
    EXPECT_FALSE(record.m_InWater);
    EXPECT_EQ(record.m_Element.m_Pos.m_Y, 605.0f);
    // Twenty frames are the limit for the turn, so a piece that never turns back fails the checks
    // below.
    for (int i = 0; i < 20 && !record.m_InWater; ++i)
        Stream().Update(10.0f, false);
    EXPECT_TRUE(record.m_InWater);
    EXPECT_EQ(record.m_Element.GetPositionIndex(), 0);
    EXPECT_EQ(Seen(), "drop;");
}

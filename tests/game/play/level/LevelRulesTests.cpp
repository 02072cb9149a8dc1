#include <gtest/gtest.h>

#include "game/play/effects/LevelEffects.h"
#include "game/play/features/Fire.h"
#include "tests/game/play/level/LevelFixture.h"

// Rules of the level that reach the player only through the whole game: the
// tutorial's events, a level played again after a win, the trophies of a
// won level, the fading copy of a piece, the fire's level requests.

using kelvo::CLevel;

namespace {

class LevelRules : public LevelFixture {
protected:
    void Frame(float dt = 10.0f) { m_Level.Update(dt, dt, false); }

    // Counts the modal windows the play screen opens (the trophy room).
    void CountRooms()
    {
        kelvo::CPlay::s_RunModal = [this](Engine::Dialog* dialog, int) {
            ++m_Rooms;
            delete dialog;
            return 0;
        };
    }

    bool HasTrophy(int32_t trophy) const { return (m_Profile.m_TrophyFlags & (1 << trophy)) != 0; }

    int m_Rooms = 0;
};

// The trophy gained when no piece is left in the water at the end.
constexpr int32_t kEmptyWaterTrophy = 10;

}

TEST_F(LevelRules, TheTutorialHearsOfEveryPieceDroppedBackIntoTheStream)
{
    // An ordinary level keeps the event to itself.
    Prepare();
    RunScript("dropped = 0 function tutorial_on_drop_in_air(element) dropped = dropped + 1 end");
    kelvo::CElement piece(1, 0, kelvo::CElement::PLAIN);
    ASSERT_TRUE(m_Level.m_Pipeline.ReturnElement(piece, 0.0f, 0.0f));
    EXPECT_EQ(Global("dropped"), "0");

    kelvo::CCampaign::CLevelInfo& tutorial = kelvo::CCampaign::m_TutorialLevel;
    kelvo::CCampaign::CLevelInfo const saved = tutorial;
    tutorial.m_Number = kelvo::CCampaign::kTutorialNumber;
    tutorial.m_Layers = { MakeLayer(kGridX, kGridY, RowCells(0, 0, 3)) };
    // The player data counts the tutorial by its index, the level by its number.
    kelvo::CPlayerInfo::Instance().m_LevelNumber = kelvo::CCampaign::kTutorialIndex;
    {
        CLevel level(&m_Play);
        ASSERT_TRUE(level.Init(kelvo::CCampaign::kTutorialIndex));
        ASSERT_TRUE(level.m_Pipeline.ReturnElement(piece, 0.0f, 0.0f));
        EXPECT_EQ(Global("dropped"), "1");
    }
    tutorial = saved;
}

TEST_F(LevelRules, ALevelPreparedAgainAfterItsEndTakesPiecesAgain)
{
    PrepareRunning();
    m_Level.m_Pipeline.FadeAllElements(100);
    ASSERT_TRUE(m_Level.m_Pipeline.IsFading());
    kelvo::CElement piece(1, 0, kelvo::CElement::PLAIN);
    EXPECT_FALSE(m_Level.m_Pipeline.ReturnElement(piece, 0.0f, 0.0f));

    ASSERT_TRUE(m_Level.Init(0));
    EXPECT_FALSE(m_Level.m_Pipeline.IsFading());
    EXPECT_TRUE(m_Level.m_Pipeline.ReturnElement(piece, 0.0f, 0.0f));
}

TEST_F(LevelRules, ALevelFilledWithoutAPlacementEarnsItsTrophiesAtItsEnd)
{
    CountRooms();
    PrepareRunning();
    m_Level.DebugFillAllFreeCells();
    Frame();
    ASSERT_EQ(m_Level.m_State, CLevel::ENDING);
    EXPECT_TRUE(HasTrophy(kEmptyWaterTrophy));
    EXPECT_EQ(m_Rooms, 1);
}

TEST_F(LevelRules, AWinningPlacementAndTheLevelEndGainATrophyOnce)
{
    CountRooms();
    PrepareRunning();
    // Pieces of two types by turns make no combo.
    for (int32_t column = 0; column < 8; ++column)
        ASSERT_TRUE(PlaceOn(LevelCell(column), 1 + column % 2)) << column;
    // The placement that covers the last cell shows no room: the end does.
    EXPECT_EQ(m_Rooms, 0);
    EXPECT_TRUE(HasTrophy(kEmptyWaterTrophy));
    m_Profile.ClearNewTrophies();
    Frame();
    ASSERT_EQ(m_Level.m_State, CLevel::ENDING);
    EXPECT_TRUE(HasTrophy(kEmptyWaterTrophy));
    EXPECT_EQ(m_Profile.m_NewTrophyFlags & (1 << kEmptyWaterTrophy), 0) << "the trophy came a second time";
}

TEST_F(LevelRules, TheFadingCopyOfAPieceSlidesToItsTarget)
{
    Load();
    kelvo::CElement piece(1, 0, kelvo::CElement::PLAIN);
    piece.SetPos(Engine::Vector2(100.0f, 100.0f));
    Engine::Vector2 const target(130.0f, 140.0f);
    kelvo::level_effects::CFadeElementEffect effect(piece, 500, &target);
    effect.Update(100.0f);
    Engine::Vector2 const halfway = effect.m_Element.m_Pos;
    EXPECT_GT(halfway.m_X, 100.0f);
    EXPECT_LT(halfway.m_X, 130.0f);
    EXPECT_GT(halfway.m_Y, 100.0f);
    EXPECT_LT(halfway.m_Y, 140.0f);
    for (int step = 0; step < 3; ++step)
        effect.Update(100.0f);
    EXPECT_FLOAT_EQ(effect.m_Element.m_Pos.m_X, target.m_X);
    EXPECT_FLOAT_EQ(effect.m_Element.m_Pos.m_Y, target.m_Y);
    EXPECT_FALSE(effect.IsFinished());
    effect.Update(100.0f);
    EXPECT_TRUE(effect.IsFinished());

    // Without a target the copy fades where it is.
    kelvo::level_effects::CFadeElementEffect still(piece, 500);
    still.Update(100.0f);
    EXPECT_FLOAT_EQ(still.m_Element.m_Pos.m_X, 100.0f);
}

TEST_F(LevelRules, AFireLevelOutOfRangeAsksForTheNextOnlyBelowLevelTwo)
{
    Load();
    kelvo::CFire fire;
    struct Case {
        int32_t m_From;
        int32_t m_Asked;
        int32_t m_Then;
    };
    Case const cases[] = { { 0, -1, 1 }, { 1, 4, 2 }, { 2, -1, 2 }, { 2, 7, 2 }, { 3, -1, 3 }, { 1, 3, 3 } };
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    for (Case const& c : cases) {
        player.m_FireLevel = c.m_From;
        fire.SetFireLevel(c.m_Asked);
        EXPECT_EQ(player.m_FireLevel, c.m_Then) << c.m_From << " asked " << c.m_Asked;
    }
}

// The effects that open and close a level, and the pearls and fades that run
// beside the play.
#include <gtest/gtest.h>

#include <memory>

#include "game/campaign/LevelEffectSettings.h"
#include "game/play/effects/FadeImageEffect.h"
#include "game/play/features/BonusClockEffect.h"
#include "game/play/features/LevelComplete.h"
#include "game/play/features/PearlEffects.h"
#include "game/play/features/SpatterEffect.h"
#include "game/play/features/StartLevel.h"
#include "tests/game/play/grid/GridFixture.h"
#include "tests/support/FakeSound.h"

namespace {

using namespace kelvo::level_effects;

// Gives the start and complete effects short, distinct times, so that a test can step to just
// before and exactly onto each threshold.
class LevelFlowEffects : public GridFixture {
protected:
    LevelFlowEffects()
    {
        // These globals are shared with other tests, so each one is reset to its defaults before
        // single values are set.
        g_LevelStart = LevelStartSettings();
        g_LevelStart.m_StartDropLevel = 100.0f;
        g_LevelStart.m_StartDropLocation = 200.0f;
        g_LevelStart.m_StartDropDown = 3000.0f;
        // Odd on purpose for the checks: half of 601 is 300.5, and the click test expects 300, so
        // the halved time must be cut to whole milliseconds.
        g_LevelStart.m_DropTime = 601.0f;
        g_LevelComplete = LevelCompleteSettings();
        // The start titles use this fall time too: the later one starts at 200 and has landed at
        // 600 ms.
        g_LevelComplete.m_DropTime = 400;
        // The steps of a complete effect follow in this order: fade at 100, flash at 200, grid
        // fade at 300, clicks from 500 and the end at 2000 ms.
        g_LevelComplete.m_StartFade = 100;
        g_LevelComplete.m_StartFlash = 200;
        g_LevelComplete.m_GridFadeStart = 300;
        g_LevelComplete.m_BreakTime = 500;
        g_LevelComplete.m_CompleteTime = 2000;
        g_LevelComplete.m_DropText = "closing";
        g_LevelComplete.m_DropWinText = "campaign won";
        g_LevelComplete.m_DropTimeUpText = "time up";
        g_PearlEffect = PearlEffectSettings();
        g_PearlEffect.m_Time = 1000;
    }

    kelvo::CLevel& Level() { return m_Play.m_Level; }

    // The level of the record number in a campaign of the given count, one grid
    // of two cells, either filled or not.
    void PrepareLevel(int32_t number, int32_t count, bool bonus, bool full)
    {
        // The campaign's level list is static, so it is replaced as a whole here. Its size decides
        // which number is the last level: with a count of 3 that is number 3.
        kelvo::CCampaign::m_Levels.assign(static_cast<size_t>(count), kelvo::CCampaign::CLevelInfo());
        m_Record.m_Number = number;
        m_Record.m_IsBonus = bonus;
        m_Record.m_Layers = { MakeLayer(100, 100, RowCells(0, 0, 1)) };
        // The level keeps a pointer to the record, which is why the record is a member of the
        // fixture and not a local of this function.
        Level().m_LevelInfo = &m_Record;
        Level().m_GridContainer.Build(m_Record);
        if (full) {
            for (int32_t c = 0; c <= 1; ++c) {
                kelvo::CElement piece = PieceOn(Level().m_GridContainer.grids[0]->GetCell(c, 0));
                Level().m_GridContainer.InsertElement(piece, nullptr, nullptr);
            }
        }
        Level().m_GridContainer.Update(0.0f);
    }

    kelvo::CCampaign::CLevelInfo m_Record;
};

TEST_F(LevelFlowEffects, AClickSkipsTheTitlesOnlyAfterTheirFallAndStartsTheLevelInHalfTheTime)
{
    CStartLevel start(Level());
    start.Update(599.0f);
    // Both titles need their fall: the later start (200) plus the closing
    // text's fall time (400).
    EXPECT_FALSE(start.OnMouseDown(0, 0, 1, nullptr));
    // 600 ms are reached exactly, and that is enough for the click to count.
    start.Update(1.0f);
    EXPECT_TRUE(start.OnMouseDown(0, 0, -1, nullptr));
    // The click comes at 600 ms and the drop takes half of 601, cut to 300, so the effect ends at
    // 900. The two updates below stop at 899 and then reach it.
    EXPECT_FLOAT_EQ(start.m_EndTime, 600.0f + 300.0f);
    EXPECT_FALSE(start.OnMouseDown(0, 0, 1, nullptr)) << "the titles drop already";
    start.Update(299.0f);
    EXPECT_FALSE(Level().m_Started);
    start.Update(1.0f);
    EXPECT_TRUE(start.IsFinished());
    EXPECT_TRUE(Level().m_Started);
    EXPECT_EQ(Level().m_State, kelvo::CLevel::NORMAL);
    EXPECT_FALSE(start.OnMouseDown(0, 0, 1, nullptr));
}

TEST_F(LevelFlowEffects, TheTitlesDropAwayByThemselvesAndALevelStartedElsewhereEndsTheEffect)
{
    CStartLevel start(Level());
    // Without a click the titles begin to drop at 3000 ms and take the full 601 ms, so 3600 is one
    // millisecond short of the end.
    start.Update(3000.0f);
    EXPECT_TRUE(start.m_DroppedOut);
    start.Update(600.0f);
    EXPECT_FALSE(start.IsFinished());
    start.Update(1.0f);
    EXPECT_TRUE(start.IsFinished());
    EXPECT_TRUE(Level().m_Started);

    // The first effect has started the level, so this one finds it running and ends in its first
    // update without counting the 10 ms.
    CStartLevel late(Level());
    late.Update(10.0f);
    EXPECT_TRUE(late.IsFinished());
    EXPECT_FLOAT_EQ(late.m_Time, 0.0f) << "a finished start effect does nothing more";
}

TEST_F(LevelFlowEffects, TheClosingTextFollowsHowTheLevelEnded)
{
    struct Case {
        int32_t number;
        bool bonus;
        float timeLeft;
        bool full;
        char const* text;
    };
    // The time-up text needs a bonus level, no time left and grids that are not full. The last
    // three rows each break one of these conditions and fall back to the closing text.
    Case const cases[] = {
        { 3, true, 0.0f, false, "campaign won" }, // the last level, even a bonus level
        { 2, true, 0.0f, false, "time up" },
        { 2, true, -5.0f, true, "closing" }, // full grids win over the clock
        { 2, true, 1000.0f, false, "closing" },
        { 2, false, 0.0f, false, "closing" },
    };
    for (Case const& c : cases) {
        PrepareLevel(c.number, 3, c.bonus, c.full);
        // Set before the effect is made, because the text is already chosen when its constructor
        // returns.
        Level().m_TimeLeft = c.timeLeft;
        CLevelComplete complete(Level(), Level().m_Pipeline, Level().m_GridContainer);
        EXPECT_EQ(complete.m_DropText.GetResolved(), c.text) << "level " << c.number << " bonus " << c.bonus;
    }
}

TEST_F(LevelFlowEffects, ACompleteEffectRunsItsStepsOnceAndAClickAfterTheBreakClearsOnlyANormalLevel)
{
    PrepareLevel(1, 3, false, true);
    CLevelComplete complete(Level(), Level().m_Pipeline, Level().m_GridContainer);
    // One long update passes the thresholds at 100, 200 and 300 ms together, and none of the three
    // steps may be skipped.
    complete.Update(300.0f);
    EXPECT_TRUE(complete.m_FadeStarted && complete.m_FlashStarted && complete.m_GridFadeStarted);
    // At 300 ms the break at 500 has not come, so the click is refused; the next update reaches it
    // exactly.
    EXPECT_FALSE(complete.OnMouseDown(0, 0, 1, nullptr));
    complete.Update(200.0f);
    EXPECT_TRUE(complete.OnMouseDown(0, 0, 1, nullptr));
    EXPECT_TRUE(complete.IsFinished());
    EXPECT_TRUE(Level().m_GridContainer.grids.empty());

    PrepareLevel(1, 3, true, true);
    // The bonus state is set in the player's info as well as in the level record.
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = true;
    CLevelComplete bonus(Level(), Level().m_Pipeline, Level().m_GridContainer);
    bonus.Update(500.0f);
    // The update went past the grid fade's start at 300 ms, so only the bonus level can have held
    // it back.
    EXPECT_FALSE(bonus.m_GridFadeStarted) << "a bonus level's grids stay";
    EXPECT_TRUE(bonus.OnMouseDown(0, 0, 1, nullptr));
    EXPECT_EQ(Level().m_GridContainer.grids.size(), 1u);

    // Nobody clicks this time: the effect ends by itself at its complete time of 2000 ms.
    CLevelComplete timed(Level(), Level().m_Pipeline, Level().m_GridContainer);
    timed.Update(2000.0f);
    EXPECT_TRUE(timed.IsFinished());
}

TEST_F(LevelFlowEffects, TheBonusClockWarnsOncePerWholeSecondInItsRedZone)
{
    auto sounds = std::make_unique<Engine::Testing::FakeSoundManager>();
    // The reference is taken before ownership moves to the application, which keeps the fake alive
    // while the test reads what was played.
    Engine::Testing::FakeSoundManager& played = *sounds;
    m_App.m_SoundManager = std::move(sounds);
    AddSound("SOUND_DANGER");
    AddConstant("bonus_clock", "red_zone", "0.2");
    Load();
    Level().m_State = kelvo::CLevel::NORMAL;
    Level().m_TimeLeft = 3000.0f;
    CBonusClockEffect clock(Level(), 10000);
    clock.Update(1000.0f);
    EXPECT_TRUE(played.m_Played.empty()) << "0.3 of the time is left";
    // 2000 of 10000 ms is exactly 0.2, so the edge of the red zone belongs to it.
    Level().m_TimeLeft = 2000.0f;
    clock.Update(999.0f);
    EXPECT_TRUE(played.m_Played.empty()) << "not between whole seconds";
    clock.Update(1.0f);
    EXPECT_EQ(played.m_Played.size(), 1u);
    // Two updates of 600 ms cross one whole second, so one more warning sounds and the remaining
    // 200 ms carry over to the next second.
    clock.Update(600.0f);
    clock.Update(600.0f);
    EXPECT_EQ(played.m_Played.size(), 2u);
    EXPECT_FLOAT_EQ(clock.m_Tick, 200.0f);
}

TEST_F(LevelFlowEffects, TheBonusClockEndsWhenTheLevelLeavesPlay)
{
    Level().m_TimeLeft = 10000.0f;
    for (int32_t state : { kelvo::CLevel::NORMAL, kelvo::CLevel::DANGER, kelvo::CLevel::STARTING }) {
        Level().m_State = state;
        CBonusClockEffect clock(Level(), 10000);
        // One update of 2500 ms takes two whole seconds off the tick and leaves 500.
        clock.Update(2500.0f);
        EXPECT_FALSE(clock.IsFinished()) << state;
        EXPECT_FLOAT_EQ(clock.m_Tick, 500.0f) << "the dial moves on whole seconds";
    }
    for (int32_t state : { kelvo::CLevel::WIN, kelvo::CLevel::LOSE, kelvo::CLevel::ENDING }) {
        Level().m_State = state;
        CBonusClockEffect clock(Level(), 10000);
        clock.Update(10.0f);
        EXPECT_TRUE(clock.IsFinished()) << state;
    }
}

TEST_F(LevelFlowEffects, AComboPearlLeavingItsListWithTheScreenStillAnimatesTheCounterInIt)
{
    // An empty combo has no particles, and the effect is never updated, so the point can only come
    // from its destructor.
    m_Play.AddEffect(std::make_shared<CPearlForComboEffect>(kelvo::CGrid::ElementSet()));
    // The destructor adds the counter's animation to the very list being cleared, and that
    // newcomer must still be there afterwards.
    Clear(m_Play.m_Effects);
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_Points, 1);
    ASSERT_EQ(m_Play.m_Effects.size(), 1u);
    EXPECT_NE(dynamic_cast<CAnimPearlEffect*>(m_Play.m_Effects[0].get()), nullptr);
}

TEST_F(LevelFlowEffects, ASpatterFillsOnlyTheOpenFreeCellsWithIce)
{
    // The figure covers columns 0 to 2 and column 1 is occupied. The spatter also gets column 3,
    // outside the figure, so only 0 and 2 may turn to ice.
    Build({ MakeLayer(0, 0, RowCells(0, 0, 2)) });
    Place(0, 1, 0);
    kelvo::CGrid& grid = Grid();
    std::vector<kelvo::CGrid::Cell*> cells;
    for (int32_t c = 0; c <= 3; ++c)
        cells.push_back(&grid.GetCell(c, 0));
    CSpatterEffect spatter(m_Grids, cells);
    EXPECT_EQ(grid.elements.size(), 1u) << "the frost passes first";
    spatter.Update(10.0f);
    EXPECT_TRUE(spatter.IsFinished());
    // The piece placed before plus two new ones.
    ASSERT_EQ(grid.elements.size(), 3u);
    for (int32_t c : { 0, 2 }) {
        kelvo::CElement const* ice = grid.GetElementAt(
            static_cast<int32_t>(grid.GetCell(c, 0).center.m_X), static_cast<int32_t>(grid.GetCell(c, 0).center.m_Y));
        ASSERT_NE(ice, nullptr) << c;
        EXPECT_EQ(ice->m_Type, 20);
    }
    EXPECT_TRUE(grid.GetCell(3, 0).empty) << "a cell outside the figure stays as it is";
}

TEST_F(LevelFlowEffects, AnImageFadeStartsBelowOpaqueAndAZeroFadeEndsAtOnce)
{
    AddImage("BIRD", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    kelvo::CImage bird("BIRD", 0, 0);
    CFadeImageEffect fade(bird, Engine::Vector2(10.7f, 20.2f), 500);
    // The position is cut to whole pixels, not rounded: 10.7 becomes 10.
    EXPECT_FLOAT_EQ(fade.m_Image.m_Pos.m_X, 10.0f);
    fade.Update(250.0f);
    // Half of the 500 ms leaves about half the alpha, cut to 127.
    EXPECT_EQ(fade.m_Image.m_Alpha, 127);
    fade.Update(250.0f);
    EXPECT_TRUE(fade.IsFinished());

    // A duration of 0 leaves no fraction of the fade to work out, so the first update has to end
    // the effect.
    CFadeImageEffect instant(bird, Engine::Vector2(), 0);
    instant.Update(1.0f);
    EXPECT_TRUE(instant.IsFinished());
}

}

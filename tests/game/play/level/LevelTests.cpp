/*
 * Steps a CLevel by hand, one Update call at a time, and follows it from STARTING through NORMAL
 * and DANGER to ENDING and then WIN or LOSE. The tests mostly set the conditions directly, by
 * writing the stream's full flags, the effect list or the creator's countdown, and then run a
 * frame to see what the level decides. Script events are counted with Raised, so a test can tell
 * that an event came once and was not repeated. Further tests cover the pearl plan, the bonus
 * clock's time conversion, the event functions of the game's script, and what scripts can read and
 * change on a running level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <lua.hpp>

#include "game/core/script/EventLua.h"
#include "game/core/script/KelvoLua.h"
#include "game/play/features/BonusClockEffect.h"
#include "game/play/features/LevelComplete.h"
#include "game/play/features/StartLevel.h"
#include "tests/game/play/level/LevelFixture.h"
#include "tests/support/ScratchFolder.h"

using kelvo::CLevel;
using kelvo::level_effects::CLevelComplete;

namespace {

// An effect that runs until the test lets it finish.
class HeldEffect : public kelvo::level_effects::CLevelEffect {
public:
    // It only adds up the time and leaves m_Finished alone, so the effect holds an ending level
    // for as many frames as a test wants. The sum also shows whether an update reached the effects
    // at all.
    void Update(float elapsed) override { m_Elapsed += elapsed; }
    float m_Elapsed = 0.0f;
};

// Frame passes the same step for both times and is not paused. The test of a paused level calls
// Update itself.
class Level : public LevelFixture {
protected:
    // One frame of 10 ms at full speed.
    void Frame(float dt = 10.0f) { m_Level.Update(dt, dt, false); }
};

}

TEST_F(Level, InitRefusesALevelThatCannotBePlayed)
{
    Load();
    kelvo::CCampaign::CLevelInfo playable;
    playable.m_Layers = { MakeLayer(kGridX, kGridY, RowCells(0, 0, 3)) };
    kelvo::CCampaign::CLevelInfo noLayers;
    kelvo::CCampaign::CLevelInfo emptyFigure;
    // The first layer is playable, so the refusal must come from looking past it to the empty
    // second one.
    emptyFigure.m_Layers = { MakeLayer(kGridX, kGridY, RowCells(0, 0, 3)), MakeLayer(kGridX, kGridY, {}) };
    // Index 0 can be played, 1 has no layers, 2 has an empty second layer, and 3 and -1 lie
    // outside the three records.
    kelvo::CCampaign::m_Levels = { playable, noLayers, emptyFigure };
    // A missing record, no layers, or a layer without a cell would count as a
    // full grid set and win at once.
    for (int32_t index : { 1, 2, 3, -1 }) {
        EXPECT_FALSE(m_Level.Init(index)) << index;
        EXPECT_EQ(m_Level.m_LevelInfo, nullptr) << index;
        EXPECT_EQ(m_Level.GetNumber(), -1) << index;
    }
    // The same object takes a good index after four refusals, so a refused Init leaves nothing
    // behind that blocks a later one.
    EXPECT_TRUE(m_Level.Init(0));
    EXPECT_EQ(m_Level.m_State, CLevel::STARTING);
}

TEST_F(Level, StartRaisesItsEventOnceUnlessForced)
{
    Prepare();
    m_Level.m_IsActive = false;
    m_Level.Start(false);
    EXPECT_EQ(Raised("on_level_start"), 1);
    EXPECT_EQ(m_Level.m_State, CLevel::NORMAL);
    // The flag is cleared again so that the check below proves the second Start activates the
    // level even though it raises no event.
    m_Level.m_IsActive = false;
    m_Level.Start(false);
    EXPECT_EQ(Raised("on_level_start"), 1);
    EXPECT_TRUE(m_Level.m_IsActive);
    m_Level.Start(true);
    EXPECT_EQ(Raised("on_level_start"), 2);
}

TEST_F(Level, FullGridsWinEvenOnTheFrameTheStreamOverflows)
{
    PrepareRunning();
    m_Level.DebugFillAllFreeCells();
    // Both ways to end are now true in the same frame: the grids are full and the stream is too.
    // The level must settle on the win.
    m_Level.m_Pipeline.m_IsFull = true;
    Frame();
    EXPECT_EQ(m_Level.m_State, CLevel::ENDING);
    EXPECT_TRUE(m_Level.m_Winning);
    EXPECT_FALSE(m_Level.IsCreatorEnabled());
    EXPECT_EQ(EffectsOf<CLevelComplete>(m_Level.m_Effects).size(), 1u);
    EXPECT_EQ(Raised("on_end_level"), 1);
    // The final state comes on the frame that finds the end effect gone.
    m_Level.m_Effects.clear();
    Frame();
    EXPECT_EQ(m_Level.m_State, CLevel::WIN);
    // One more frame after WIN shows that the final state is stable and that the end event is not
    // raised a second time.
    Frame();
    EXPECT_EQ(m_Level.m_State, CLevel::WIN);
    EXPECT_EQ(Raised("on_end_level"), 1);
}

TEST_F(Level, AFullStreamLosesAfterTheEffectsHeld)
{
    PrepareRunning();
    auto held = std::make_shared<HeldEffect>();
    // The effect goes in before the stream overflows, so the list is not empty when the level
    // starts to end. Until the test sets m_Finished, each further frame has to stay in ENDING.
    m_Level.AddEffect(held);
    m_Level.m_Pipeline.m_IsFull = true;
    Frame();
    EXPECT_EQ(m_Level.m_State, CLevel::ENDING);
    EXPECT_FALSE(m_Level.m_Winning);
    // A lost normal level gets no end effect; it waits for what it holds.
    EXPECT_TRUE(EffectsOf<CLevelComplete>(m_Level.m_Effects).empty());
    Frame();
    EXPECT_EQ(m_Level.m_State, CLevel::ENDING);
    // The frame that drops the finished effect finds the list empty.
    held->m_Finished = true;
    Frame();
    EXPECT_EQ(m_Level.m_State, CLevel::LOSE);
}

TEST_F(Level, ANearlyFullStreamIsDangerEachFrameAnew)
{
    PrepareRunning();
    m_Level.m_Pipeline.m_IsNearlyFull = true;
    Frame();
    EXPECT_EQ(m_Level.m_State, CLevel::DANGER);
    // Dropping the flag is enough to bring NORMAL back on the next frame, so DANGER is never a
    // one-way step like ENDING.
    m_Level.m_Pipeline.m_IsNearlyFull = false;
    Frame();
    EXPECT_EQ(m_Level.m_State, CLevel::NORMAL);
}

TEST_F(Level, ABonusClockRunningOutEndsThroughTheWinBranchAsALoss)
{
    Load();
    kelvo::CCampaign::CLevelInfo level;
    level.m_IsBonus = true;
    level.m_Time = 2;
    level.m_Layers = { MakeLayer(kGridX, kGridY, RowCells(0, 0, 3)) };
    kelvo::CCampaign::m_Levels = { level };
    ASSERT_TRUE(m_Level.Init(0));
    // The record gives seconds and the level counts milliseconds: 2 becomes 2000.
    EXPECT_EQ(m_Level.m_TimeLeft, 2000.0f);
    EXPECT_EQ(EffectsOf<kelvo::level_effects::CBonusClockEffect>(m_Level.m_Effects).size(), 1u);
    m_Level.Start(false);
    // 2000 - 1500 leaves 500, so the level goes on.
    Frame(1500.0f);
    EXPECT_EQ(m_Level.m_State, CLevel::NORMAL);
    EXPECT_EQ(m_Level.m_TimeLeft, 500.0f);
    // 500 - 600 gives -100, which ends the level. The remainder is not raised to 0, and the check
    // of the standing clock further down relies on that value.
    Frame(600.0f);
    EXPECT_EQ(m_Level.m_State, CLevel::ENDING);
    EXPECT_FALSE(m_Level.m_Winning);
    // The end effect of a won level runs, in place of the clock.
    EXPECT_EQ(EffectsOf<CLevelComplete>(m_Level.m_Effects).size(), 1u);
    EXPECT_TRUE(EffectsOf<kelvo::level_effects::CBonusClockEffect>(m_Level.m_Effects).empty());
    // While the level ends the clock stands.
    m_Level.m_Effects = { std::make_shared<HeldEffect>() };
    Frame(300.0f);
    EXPECT_EQ(m_Level.m_TimeLeft, -100.0f);
    m_Level.m_Effects.clear();
    Frame();
    // With the effects gone the final state follows m_Winning, which stayed false, although the
    // end effect was that of a won level.
    EXPECT_EQ(m_Level.m_State, CLevel::LOSE);
    EXPECT_FALSE(m_Level.m_Winning);
}

TEST_F(Level, PausedPlayStandsStill)
{
    PrepareRunning();
    auto held = std::make_shared<HeldEffect>();
    m_Level.AddEffect(held);
    // A full stream ends the level on a running frame, so staying in NORMAL shows that a paused
    // update does not act on it.
    m_Level.m_Pipeline.m_IsFull = true;
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    // The statistic belongs to the player singleton, so it is compared with its value from before
    // the update and not with 0.
    float const playTime = player.m_Statistic.m_PlayTime;
    m_Level.Update(100.0f, 100.0f, true);
    EXPECT_EQ(m_Level.m_State, CLevel::NORMAL);
    EXPECT_EQ(held->m_Elapsed, 0.0f);
    EXPECT_EQ(player.m_Statistic.m_PlayTime, playTime);
    EXPECT_EQ(Raised("level_update"), 0);
    // A running frame of zero length still raises level_update and finds the full stream. What
    // holds play is the pause flag, not the lack of elapsed time.
    m_Level.Update(0.0f, 0.0f, false);
    EXPECT_EQ(m_Level.m_State, CLevel::ENDING);
    EXPECT_EQ(Raised("level_update"), 1);
}

TEST_F(Level, TheBonusLevelIgnoresTheNextElementButton)
{
    Prepare();
    m_Level.m_Creator.m_TimeLeftToCreate = 500.0f;
    m_Level.HurryNextElement();
    EXPECT_EQ(m_Level.m_Creator.m_TimeLeftToCreate, 0.0f);
    // The flag is changed in the record the level points to, so the same level counts as a bonus
    // level from here on. The countdown has to be refilled because the first press used it up.
    m_Level.m_LevelInfo->m_IsBonus = true;
    m_Level.m_Creator.m_TimeLeftToCreate = 500.0f;
    m_Level.HurryNextElement();
    EXPECT_EQ(m_Level.m_Creator.m_TimeLeftToCreate, 500.0f);
}

TEST(PlanPearls, SpreadsAtMostAHundredPearlsOverEvenSteps)
{
    // No pearls planned is none, also on the level that would get two.
    EXPECT_TRUE(kelvo::PlanPearls(2, 0, 3).empty());
    // The level before the first pearl level gets two, early and late.
    std::vector<float> const two = kelvo::PlanPearls(1, 7, 2);
    // The planned count of 7 gives way here: level 1 comes just before pearl level 2, so exactly
    // two pearls are returned.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_GE(two[0], 0.10f);
    EXPECT_LE(two[0], 0.19f);
    EXPECT_GE(two[1], 0.80f);
    EXPECT_LE(two[1], 0.89f);
    std::vector<float> const four = kelvo::PlanPearls(5, 4, 2);
    ASSERT_EQ(four.size(), 4u);
    for (size_t i = 0; i < four.size(); ++i) {
        // Four pearls make steps of 0.25 and each pearl stays inside its own step. The one at
        // index 2, for example, lies from 0.50 up to but not including 0.75.
        EXPECT_GE(four[i], 0.25f * static_cast<float>(i)) << i;
        EXPECT_LT(four[i], 0.25f * static_cast<float>(i + 1)) << i;
    }
    // A count above 100 would make the step 0.
    std::vector<float> const many = kelvo::PlanPearls(5, 250, 2);
    // 250 is cut to 100 pearls with steps of 0.01, so the last one sits at 99 steps, which is
    // 0.99.
    ASSERT_EQ(many.size(), 100u);
    EXPECT_FLOAT_EQ(many.back(), 0.99f);
}

TEST(EventScript, TheGameDataNamesEveryEventOfThePlayField)
{
    Engine::Testing::WorkingFolder data(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
    // The event state itself, whose "controls" the script's tables use.
    testing::internal::CaptureStdout();
    kelvo::CEventLua script;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    lua_State* state = script.GetState();
    for (char const* name : { "on_create_element", "on_drop_element", "on_pickup_element", "on_insert_element",
             "on_level_start", "level_update", "on_end_level", "tutorial_init", "tutorial_end", "on_combo",
             "on_pearl_count_changed", "on_bonus_used", "tutorial_on_rotate_element", "tutorial_on_drop_in_air",
             "on_mouse_enter", "on_mouse_click", "on_mouse_hold", "on_drop_in_water", "on_bird_created",
             "on_cloud_darkening", "on_pearl_creation" }) {
        // Lua pushes nil for an unknown global, so a missing function fails the check with its
        // name and the loop goes on to the next.
        lua_getglobal(state, name);
        EXPECT_TRUE(lua_isfunction(state, -1)) << name;
        // Each lookup leaves one value on the stack; popping it keeps the stack level over the
        // whole list.
        lua_pop(state, 1);
    }
}

TEST_F(Level, ScriptsAskAndSteerTheRunningLevel)
{
    PrepareRunning();
    AddStreamPiece(true);
    RunScript(R"(
        local level = get_level()
        answer = table.concat({ level:get_state(), tostring(level:is_bonus()), level:get_number(),
            tostring(level:is_winning()), tostring(level:is_active()), level_class.normal,
            tostring(level_is_staring()), get_count_elements_in_water() }, " ")
        level.m_ForceElementPickup = 3
        level:EnableCreator(false)
        level:DisableDropInWater(true)
        level:DisableElementGrab(true)
        steered = tostring(level:IsCreatorEnabled()) .. " " .. tostring(level:GetCursor() ~= nil) .. " "
            .. tostring(level.m_Pipeline ~= nil) .. " " .. tostring(level:get_grids() ~= nil))");
    // In order: the state, bonus flag, number, winning flag, active flag, the constant for the
    // normal state, the answer of level_is_staring and the pieces in the water. The first and
    // sixth values are both 5, so the level is in its normal state, and the last 1 is the piece
    // added above.
    EXPECT_EQ(Global("answer"), "5 false 1 false true 5 false 1");
    EXPECT_EQ(Global("steered"), "false true true true");
    // These fields are read from the C++ object, which shows that the script changed the running
    // level and not a copy.
    EXPECT_EQ(m_Level.m_ForceElementPickup, 3);
    EXPECT_TRUE(m_Level.m_DisableDropInWater);
    EXPECT_TRUE(m_Level.m_DisableElementGrab);
}

TEST_F(Level, TheTutorialIsAnnouncedWhenPreparedAndWhenItGoes)
{
    Load();
    kelvo::CCampaign::CLevelInfo& tutorial = kelvo::CCampaign::m_TutorialLevel;
    // The tutorial record is static and shared by the whole test program, so its content is kept
    // here and written back in the last line.
    kelvo::CCampaign::CLevelInfo const saved = tutorial;
    tutorial.m_Number = kelvo::CCampaign::kTutorialNumber;
    tutorial.m_Layers = { MakeLayer(kGridX, kGridY, RowCells(0, 0, 3)) };
    RunScript("raised = {}");
    {
        // The level has a block of its own so that its destructor runs before the final check.
        // That is the moment tutorial_end is raised.
        CLevel level(&m_Play);
        ASSERT_TRUE(level.Init(kelvo::CCampaign::kTutorialIndex));
        EXPECT_TRUE(level.IsTutorial());
        EXPECT_EQ(Raised("tutorial_init"), 1);
        EXPECT_EQ(Raised("tutorial_end"), 0);
    }
    EXPECT_EQ(Raised("tutorial_end"), 1);
    tutorial = saved;
}

TEST(BonusClockTime, StaysAPositive32BitCountOfMilliseconds)
{
    struct Case {
        int32_t m_Seconds;
        int32_t m_Milliseconds;
    };
    // Zero and negative seconds become 1 millisecond, so the clock never starts at or below 0. The
    // largest input times 1000 would not fit into 32 bits; it is held at 2147483000, the highest
    // whole second that does.
    Case const cases[] = { { 60, 60000 }, { 0, 1 }, { -5, 1 }, { 2147483647, 2147483000 } };
    for (Case const& c : cases) {
        kelvo::CCampaign::CLevelInfo level;
        level.m_Time = c.m_Seconds;
        EXPECT_EQ(kelvo::BonusClockTime(level), c.m_Milliseconds) << c.m_Seconds;
    }
}

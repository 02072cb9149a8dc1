// The play screen: its slow-down, what it hands the level, and its input.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/campaign/LevelEffectSettings.h"
#include "game/play/input/EventHandler.h"
#include "game/screens/Play.h"
#include "tests/game/play/grid/GridFixture.h"

namespace {

// Records the elapsed times its list's owner hands it.
class CRecorder : public kelvo::level_effects::CLevelEffect {
public:
    void Update(float elapsed) override { m_Times.push_back(elapsed); }
    std::vector<float> m_Times;
};

// Records the clicks that reach it and uses none.
class CClickRecorder : public kelvo::CEventHandler {
public:
    bool OnMouseDown(int32_t x, int32_t y, int32_t clicks, kelvo::CCursor* cursor) override
    {
        m_Clicks.push_back(clicks);
        return false;
    }
    std::vector<int32_t> m_Clicks;
};

class PlayScreen : public GridFixture {
protected:
    PlayScreen()
    {
        // The level waits for its start titles throughout: it neither starts
        // (and ends at once, having no grid) nor takes a click.
        kelvo::level_effects::g_LevelStart = kelvo::level_effects::LevelStartSettings();
        kelvo::level_effects::g_LevelStart.m_StartDropLevel = 1e9f;
        kelvo::level_effects::g_LevelStart.m_StartDropDown = 1e9f;
        m_LevelTimes = std::make_shared<CRecorder>();
        m_ScreenTimes = std::make_shared<CRecorder>();
        m_Play.m_Level.AddEffect(m_LevelTimes);
        m_Play.AddEffect(m_ScreenTimes);
    }

    // The times the level got for updates of 500 ms.
    std::vector<float> Run(int updates)
    {
        m_LevelTimes->m_Times.clear();
        for (int i = 0; i < updates; ++i)
            m_Play.Update(500.0f);
        return m_LevelTimes->m_Times;
    }

    std::shared_ptr<CRecorder> m_LevelTimes;
    std::shared_ptr<CRecorder> m_ScreenTimes;
};

TEST_F(PlayScreen, TheFirstSlowDownRampsDownAndUpAndALaterOneSlowsAtOnce)
{
    EXPECT_EQ(Run(1), std::vector<float>{ 500.0f });
    m_Play.AddPause(0.5f, 10000.0f);
    EXPECT_FLOAT_EQ(m_Play.m_MaxPause, 10000.0f);
    // 20 updates of 500 ms: a second down from 1, the rest at 0.5, a second up.
    std::vector<float> const first = Run(21);
    std::vector<float> expected(21, 250.0f);
    expected[0] = 500.0f;
    expected[1] = 375.0f;
    expected[19] = 375.0f;
    expected[20] = 500.0f;
    EXPECT_EQ(first, expected);
    EXPECT_FLOAT_EQ(m_Play.GetPause(), 0.0f);
    // The screen's own effects run at full speed throughout.
    EXPECT_EQ(m_ScreenTimes->m_Times, std::vector<float>(22, 500.0f));

    m_Play.AddPause(0.5f, 10000.0f);
    EXPECT_FLOAT_EQ(m_Play.m_MaxPause, 20000.0f);
    EXPECT_FLOAT_EQ(Run(1).at(0), 250.0f);
}

TEST_F(PlayScreen, ThePauseFactorIsClampedAndAnEndingLevelStopsThePause)
{
    m_Play.AddPause(2.0f, 100.0f);
    EXPECT_FLOAT_EQ(m_Play.m_PauseK, 1.0f);
    m_Play.AddPause(-1.0f, 5000.0f);
    EXPECT_FLOAT_EQ(m_Play.m_PauseK, 0.0f);
    EXPECT_FLOAT_EQ(m_Play.m_MaxPause, 100.0f + 100.0f + 5000.0f + 1000.0f);
    m_Play.m_Level.m_State = kelvo::CLevel::ENDING;
    EXPECT_EQ(Run(1), std::vector<float>{ 0.0f });
    EXPECT_FLOAT_EQ(m_Play.GetPause(), 0.0f);
    EXPECT_EQ(Run(1), std::vector<float>{ 500.0f });
}

TEST_F(PlayScreen, APausedScreenOrAnOpenDialogHoldsEverythingButTheLevelsHeldUpdate)
{
    m_Play.AddPause(0.5f, 10000.0f);
    m_Play.SetPaused(true);
    EXPECT_TRUE(Run(2).empty());
    m_Play.SetPaused(false);
    m_Play.SetDialogOpen(true);
    EXPECT_TRUE(Run(2).empty());
    EXPECT_TRUE(m_ScreenTimes->m_Times.empty());
    EXPECT_FLOAT_EQ(m_Play.GetPause(), 10000.0f);
}

TEST_F(PlayScreen, AFinishedEffectLeavesTheScreensListInTheSamePass)
{
    auto fade = std::make_shared<kelvo::level_effects::CLevelEffect>();
    fade->m_Finished = true;
    m_Play.AddEffect(fade);
    m_Play.Update(10.0f);
    EXPECT_EQ(m_Play.m_Effects.size(), 1u);
    EXPECT_EQ(m_Play.m_Effects[0], m_ScreenTimes);
}

TEST_F(PlayScreen, ARightClickStillReachesTheHandlersAndTheCursorFollowsTheMouse)
{
    CClickRecorder handler;
    m_Play.OnMouseDown(10, 20, -2);
    m_Play.OnMouseDown(10, 20, 1);
    EXPECT_EQ(handler.m_Clicks, (std::vector<int32_t>{ -2, 1 }));
    m_Play.OnMouseMove(30, 40);
    EXPECT_FLOAT_EQ(m_Play.m_Cursor.m_Pos.m_X, 30.0f);
    m_Play.OnMouseDrag(50, 60);
    EXPECT_FLOAT_EQ(m_Play.m_Cursor.m_Pos.m_Y, 60.0f);
}

TEST_F(PlayScreen, ALevelWithoutAPlayableRecordIsNotPrepared)
{
    kelvo::CPlayerInfo::Instance().m_LevelNumber = 7;
    m_Play.Start();
    EXPECT_EQ(m_Play.m_Level.m_LevelInfo, nullptr);
}

}

// The info panel on a bonus level: no level counter, and in full screen a
// minimize button that keeps the lock the level's start gave it.
#include <gtest/gtest.h>

#include <vector>

#include "game/campaign/Campaign.h"
#include "tests/game/screens/InfoPanelFixture.h"

namespace {

TEST_F(InfoPanelTest, ABonusLevelShowsNoLevelCounter)
{
    std::vector<kelvo::CCampaign::CLevelInfo> const saved = kelvo::CCampaign::m_Levels;
    kelvo::CCampaign::m_Levels.assign(20, kelvo::CCampaign::CLevelInfo());
    kelvo::CPlayerInfo::Instance().m_LevelNumber = 4;
    m_Panel.Start();
    EXPECT_FALSE(m_Panel.LevelCounterText().empty());
    Level().m_LevelInfo = &m_Bonus;
    EXPECT_EQ(m_Panel.LevelCounterText(), "");
    kelvo::CCampaign::m_Levels = saved;
}

TEST_F(InfoPanelTest, InFullScreenTheMinimizeButtonKeepsTheLockOfABonusLevelsStart)
{
    m_App.m_IsWindowed = false;
    Level().m_LevelInfo = &m_Bonus;
    Level().m_State = kelvo::CLevel::STARTING;
    m_Panel.Start();
    m_Panel.Update(10.0f);
    EXPECT_TRUE(Button(14).m_Locked) << "usable while the bonus level starts";
    EXPECT_FALSE(Button(14).m_HandCursor);
    // Once the level runs its block lifts, and with it the lock.
    Level().m_State = kelvo::CLevel::NORMAL;
    m_Panel.Update(10.0f);
    EXPECT_FALSE(Button(14).m_Locked);
    // A plain level's block leaves the minimize button as it was.
    Level().m_LevelInfo = &m_Plain;
    Level().m_State = kelvo::CLevel::ENDING;
    m_Panel.Update(10.0f);
    EXPECT_FALSE(Button(14).m_Locked);
}

}

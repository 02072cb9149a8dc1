// A player's progress kept from one run of the game to the next, driven
// through the player data as the game state drives it: the saves at each level
// start and when the game is left, read back by a fresh start.
#include <cstdlib>

#include "tests/game/player/PlayerFixture.h"

using kelvo::CPlayerInfo;
using kelvo::CProfile;
using kelvo::CProfileManager;
using kelvo::CRecordTable;

namespace {

class GameProgress : public PlayerTest {
protected:
    // A level start as the play screen makes it, with the saves of the level
    // start; the player data stands in for the game state that is saved.
    static void StartLevel(int32_t level)
    {
        CPlayerInfo& player = Player();
        player.SetLevel(level);
        player.StoreLevelStartState();
        player.ResetLevelCounters();
        player.LoadLevelInfoFromProfile();
        SaveAll();
    }

    static void SaveAll()
    {
        CProfileManager& manager = CProfileManager::Instance();
        manager.SaveCurrentGame(Player());
        ASSERT_EQ(manager.Save(), 0);
        ASSERT_EQ(CRecordTable::Instance().Save(), 0);
    }

    // The winning insertion, the level's statistics window and its end.
    static void WinLevel(int32_t score, int32_t pearls)
    {
        CPlayerInfo& player = Player();
        player.AddScore(score, true);
        player.AddPoints(pearls);
        player.m_Statistic.m_AnimalsFreed = 1;
        player.CheckTrophies(2, 0, 0, true, true);
        CRecordTable::Instance().AddGame(*CPlayerInfo::GetProfile(), player.GetTotalScore(), player.m_LevelNumber + 1);
        player.OnLevelFinished(true);
    }

    // The program ends and starts again: everything comes from the files.
    static void Restart()
    {
        CProfileManager& manager = CProfileManager::Instance();
        manager.m_Profiles.clear();
        manager.m_CurrentProfile = nullptr;
        Player() = CPlayerInfo();
        CRecordTable::Instance().Reset();
        CRecordTable::Instance().m_SendQueue.clear();
        manager.Load(0);
        CRecordTable::Instance().Load(0);
    }
};

TEST_F(GameProgress, AnnaWinsLevelOneQuitsInLevelTwoAndContinuesThere)
{
    CProfileManager::Instance().AddProfile("Anna", true);
    Player().Reset();
    StartLevel(0);
    WinLevel(700, 4);
    StartLevel(1);
    EXPECT_EQ(Player().m_Points, 4);
    Player().AddPoints(2);
    // Leaving the game saves it once more.
    SaveAll();

    Restart();
    CProfile* anna = CProfileManager::Instance().m_CurrentProfile;
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->m_Name, "Anna");
    EXPECT_TRUE(anna->HasSavedGame());
    EXPECT_EQ(anna->m_MaxLevel, 1);
    EXPECT_EQ(anna->GetLevelInfo(0)->m_Score, 700);
    EXPECT_EQ(anna->GetLevelMedalFlags(0), 7);
    ASSERT_TRUE(CProfileManager::Instance().LoadCurrentGame(Player()));
    EXPECT_EQ(Player().m_LevelNumber, 1);
    EXPECT_EQ(Player().m_Points, 6);
    // Level 2 starts again with what level 1 ended with.
    Player().RestoreLevelStartState();
    Player().LoadLevelInfoFromProfile();
    EXPECT_EQ(Player().m_Points, 4);

    CRecordTable const& records = CRecordTable::Instance();
    EXPECT_EQ(records.m_Local[0].m_Name, "Anna");
    EXPECT_EQ(records.m_Local[0].m_Score, 700);
    EXPECT_EQ(records.m_Local[0].m_StarMedal, 1);
    ASSERT_EQ(records.m_SendQueue.size(), 1u);
    EXPECT_FALSE(records.m_SendQueue.front().m_Sended);

    // The unscrambled profiles file is XML and lists every profile's logs.
    CProfileManager::Instance().AddProfile("Ben", false);
    ASSERT_EQ(CProfileManager::Instance().Save(), 0);
    std::string const profiles = (Saves() / "profiles.xml").string();
    std::string const check = std::string(FLOEWARD_SAVETOOL) + " unscramble '" + profiles
        + "' | xmllint --noout - && test \"$(" + FLOEWARD_SAVETOOL + " unscramble '" + profiles
        + "' | grep -c 'level_logs=')\" = 2";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

TEST_F(GameProgress, WinningATwoLevelCampaignCompletesIt)
{
    UseCampaign(2);
    CProfileManager::Instance().AddProfile("Anna", true);
    Player().Reset();
    StartLevel(0);
    WinLevel(100, 0);
    StartLevel(1);
    EXPECT_EQ(CPlayerInfo::GetProfile()->m_TrophyFlags & (1 << 16), 0);
    WinLevel(100, 0);
    SaveAll();
    Restart();
    CProfile const& anna = *CProfileManager::Instance().m_CurrentProfile;
    // The map counts a profile at the last level with this bit one level further.
    EXPECT_EQ(anna.m_MaxLevel, 1);
    EXPECT_NE(anna.m_TrophyFlags & (1 << 16), 0);
}

}

/*
 * Checks the player data's level counters, bonus stock, streaks, scores, save row and level music
 * against known values. Tests work on the one shared CPlayerInfo instance and its static level
 * start snapshot, which the fixture resets before each test. The level tests set a level number,
 * call LoadLevelInfoFromProfile and then OnLevelFinished, in that order, and read the result from
 * the player and from the current profile. The save tests run Save and Load inside the save file
 * helpers, and the music test puts a recording music interface behind the app.
 */
#include <map>
#include <memory>

#include "engine/app/AppBase.h"
#include "engine/sound/MusicInterface.h"
#include "game/core/save/SaveFile.h"
#include "game/play/Level.h"
#include "tests/game/player/PlayerFixture.h"

using kelvo::CPlayerInfo;
using kelvo::CProfile;

namespace {

using PlayerInfo = PlayerTest;

TEST_F(PlayerInfo, StatisticAndCustomDataTexts)
{
    // Non-zero values make the reset below visible. The player gets a copy, so this local
    // statistic still holds 4, 2 and true when the parse starts.
    CPlayerInfo::LevelStatisticT statistic;
    statistic.m_AnimalsFreed = 4;
    statistic.m_ShellPearls = 2;
    statistic.m_AnyBonusUsed = true;
    Player().m_Statistic = statistic;
    Player().ResetLevelCounters();
    EXPECT_EQ(CPlayerInfo::FormatStatistic(Player().m_Statistic), "0 0 0.000000 0 0 0 0 0 0");

    // The text gives only the first three of nine fields. The numbers left out keep their old
    // values, here 4 and 2, while the left out flag falls back to false.
    CPlayerInfo::ParseStatistic("120 3 5000.5", statistic);
    EXPECT_EQ(statistic.m_Score, 120);
    EXPECT_EQ(statistic.m_PearlsGained, 3);
    EXPECT_FLOAT_EQ(statistic.m_PlayTime, 5000.5f);
    EXPECT_EQ(statistic.m_AnimalsFreed, 4);
    EXPECT_EQ(statistic.m_ShellPearls, 2);
    EXPECT_FALSE(statistic.m_AnyBonusUsed);
    // A play time no clock can give reads as none.
    CPlayerInfo::ParseStatistic("1 1 nan", statistic);
    EXPECT_EQ(statistic.m_PlayTime, 0.0f);
    CPlayerInfo::ParseStatistic("1 1 -20", statistic);
    EXPECT_EQ(statistic.m_PlayTime, 0.0f);

    // Each key is followed by a space and the list by one more, so an empty list is a single
    // space. The set sorts its keys, hence 3 before 7.
    EXPECT_EQ(CPlayerInfo::FormatCustomData({}), " ");
    EXPECT_EQ(CPlayerInfo::FormatCustomData({ 5 }), "5  ");
    EXPECT_EQ(CPlayerInfo::FormatCustomData({ 7, 3 }), "3 7  ");
    // Reading adds to the keys already there and doesn't clear them first.
    std::set<int32_t> keys{ 1 };
    CPlayerInfo::ReadCustomData("4 ", keys);
    EXPECT_EQ(keys, (std::set<int32_t>{ 1, 4 }));
}

TEST_F(PlayerInfo, BonusSlotsAndPearls)
{
    CPlayerInfo& player = Player();
    // Taking 5 from a stock of 3 stops at 0 and doesn't leave -2.
    player.m_BonusCount = { 0, 0, 3, 0, 0 };
    player.AddBonusCount(2, -5);
    EXPECT_EQ(player.GetBonusCount(2), 0);
    // Slots run from 0 to 4. A slot outside that range reads as empty and unused, and writing to
    // it must change neither a neighbouring slot nor m_AnyBonusUsed.
    for (int32_t slot : { -1, 5, 7 }) {
        player.AddBonusCount(slot, 1);
        player.SetBonusUsed(slot);
        EXPECT_EQ(player.GetBonusCount(slot), 0) << slot;
        EXPECT_FALSE(player.IsBonusUsed(slot)) << slot;
    }
    EXPECT_EQ(player.m_BonusCount, (std::array<int32_t, 5>{}));
    EXPECT_FALSE(player.m_Statistic.m_AnyBonusUsed);
    // A valid slot sets its own flag and the level-wide one together.
    player.SetBonusUsed(4);
    EXPECT_TRUE(player.IsBonusUsed(4));
    EXPECT_TRUE(player.m_Statistic.m_AnyBonusUsed);

    // The balance may go below zero: 4 - 10 = -6. Only gains count as pearls gained, so the next 3
    // are counted in full although the balance is still negative.
    player.m_Points = 4;
    player.AddPoints(-10);
    EXPECT_EQ(player.m_Points, -6);
    EXPECT_EQ(player.m_Statistic.m_PearlsGained, 0);
    player.AddPoints(3);
    EXPECT_EQ(player.m_Statistic.m_PearlsGained, 3);

    // The fixture sets "max_pearls_count" to 2, so the third pearl is refused and isn't counted.
    EXPECT_TRUE(player.AddPearlToShell());
    EXPECT_TRUE(player.AddPearlToShell());
    EXPECT_FALSE(player.AddPearlToShell());
    EXPECT_EQ(player.m_Statistic.m_ShellPearls, 2);
}

TEST_F(PlayerInfo, BuyingFollowsTheLevelThresholdAndTheBalance)
{
    CPlayerInfo& player = Player();
    struct Case {
        int32_t slot;
        int32_t level;
        int32_t points;
        bool canBuy;
    };
    // Slot 1 (type 2, cost 20) from level index 4 on, slot 4 (type 4, cost 40)
    // from index 8.
    Case const cases[] = {
        { 1, 3, 1000, false },
        { 1, 4, 19, false },
        { 1, 4, 20, true },
        { 4, 7, 1000, false },
        { 4, 8, 40, true },
    };
    for (Case const& c : cases) {
        // The level number is an index from 0, while the "can_buy_bonus_level" constants count
        // from 1: slot 1 has 5 and opens at index 4, slot 4 has 9 and opens at index 8.
        player.m_LevelNumber = c.level;
        player.m_Points = c.points;
        EXPECT_EQ(player.CanBuyBonus(c.slot), c.canBuy) << c.slot << " on " << c.level;
    }

    // One purchase takes the cost from the balance, 25 - 20 = 5, raises the stock from 2 to 3 and
    // sets m_IsBuyBonus.
    player.m_LevelNumber = 4;
    player.m_Points = 25;
    player.m_BonusCount = { 0, 2, 0, 0, 0 };
    player.BuyBonus(1);
    EXPECT_EQ(player.m_Points, 5);
    EXPECT_EQ(player.GetBonusCount(1), 3);
    EXPECT_TRUE(player.m_IsBuyBonus);
    // Cleared by hand so that the refused purchase can be seen to leave it alone: 5 pearls don't
    // cover the cost of 20.
    player.m_IsBuyBonus = false;
    player.BuyBonus(1);
    EXPECT_EQ(player.m_Points, 5);
    EXPECT_FALSE(player.m_IsBuyBonus);
}

TEST_F(PlayerInfo, LossAndWinStreaks)
{
    CPlayerInfo& player = Player();
    CProfile& profile = AddCurrent("Anna");
    // The load must come before each finish. It sets the 0x8 bit in m_Flags, and OnLevelFinished
    // counts a result only with that bit set and then clears it.
    auto const finish = [&](int32_t level, bool won) {
        player.m_LevelNumber = level;
        player.LoadLevelInfoFromProfile();
        player.OnLevelFinished(won);
    };
    // The level and its result, followed by the values expected once that step is done.
    struct Step {
        int32_t level;
        bool won;
        int32_t lastLost;
        int32_t lostCount;
        int32_t lostLevels;
        int32_t wins;
    };
    // Losing level 7 again raises only lostCount. Level 8 comes right after 7, so lostLevels grows
    // to 2 and lostCount restarts at 1. The jump from 8 to 10 breaks the run, so lostLevels is
    // back to 1.
    Step const steps[] = {
        { 7, false, 7, 1, 1, 0 },
        { 7, false, 7, 2, 1, 0 },
        { 7, false, 7, 3, 1, 0 },
        { 8, false, 8, 1, 2, 0 },
        { 10, false, 10, 1, 1, 0 },
        // A win clears the counts but keeps the level lost last.
        { 10, true, 10, 0, 0, 1 },
        { 11, true, 10, 0, 0, 2 },
    };
    for (Step const& step : steps) {
        finish(step.level, step.won);
        EXPECT_EQ(player.m_LastLostLevel, step.lastLost) << step.level;
        EXPECT_EQ(player.m_LostCount, step.lostCount) << step.level;
        EXPECT_EQ(player.m_LostLevelCount, step.lostLevels) << step.level;
        EXPECT_EQ(player.m_ConsecutivelyWinCount, step.wins) << step.level;
        EXPECT_EQ(player.m_Flags & 0x8, 0u);
    }
    // Winning index 11 opens index 12, so m_MaxLevel is the index of the furthest level reached.
    EXPECT_EQ(profile.m_MaxLevel, 12);

    // Without a level started from the profile nothing is counted.
    player.OnLevelFinished(false);
    EXPECT_EQ(player.m_LostCount, 0);
}

TEST_F(PlayerInfo, ALevelStartsWithWhatThePreviousLevelEndedWith)
{
    CPlayerInfo& player = Player();
    CProfile& profile = AddCurrent("Anna");
    // A new profile has reached level 0 only, so playing it is no replay.
    player.SetLevel(0);
    EXPECT_EQ(player.m_ReplayMode, 0);
    player.LoadLevelInfoFromProfile();
    // The first level starts with the bonus table's counts.
    EXPECT_EQ(player.m_BonusCount, (std::array<int32_t, 5>{ 1, 2, 3, 0, 4 }));
    EXPECT_EQ(player.m_Flags & 0x8, 0x8u);
    player.m_Points = 17;
    player.m_FireLevel = 2;
    player.m_BonusCount = { 5, 0, 1, 0, 2 };
    player.AddScore(300, true);
    player.OnLevelFinished(true);
    // A reference into the profile, so the checks after the replay see what that run changed in
    // the same record.
    CProfile::CProfileLevelInfo const& first = *profile.GetLevelInfo(0);
    EXPECT_EQ(first.m_Score, 300);
    EXPECT_EQ(first.m_PearlsCount, 17);
    EXPECT_EQ(first.m_FireLevel, 2);
    EXPECT_EQ(profile.m_MaxLevel, 1);

    // Emptied so that the 17 pearls can only come from the record of level 0.
    player.m_Points = 0;
    player.SetLevel(1);
    player.LoadLevelInfoFromProfile();
    EXPECT_EQ(player.m_Points, 17);
    EXPECT_EQ(player.m_FireLevel, 2);
    EXPECT_EQ(player.m_BonusCount, (std::array<int32_t, 5>{ 5, 0, 1, 0, 2 }));

    // Level 0 played again: a better score counts, the stocks stay.
    player.SetLevel(0);
    // Level 0 now lies below m_MaxLevel, which is 1, so SetLevel takes it as a replay.
    EXPECT_EQ(player.m_ReplayMode, 2);
    player.LoadLevelInfoFromProfile();
    // Starts the replay's score from 0. Points left from the first run's 300 would add to the 500.
    player.ResetLevelCounters();
    player.AddScore(500, true);
    player.m_Points = 99;
    player.OnLevelFinished(true);
    EXPECT_EQ(first.m_Score, 500);
    // The record keeps 17 although the replay ended with 99, so replaying an old level can't raise
    // the stock that the next one starts with.
    EXPECT_EQ(first.m_PearlsCount, 17);
    EXPECT_EQ(profile.m_MaxLevel, 1);

    // A retried level starts from the stored snapshot.
    player.m_LevelNumber = 3;
    player.m_Points = 8;
    player.m_BonusCount = { 1, 1, 1, 1, 1 };
    // The snapshot is taken here. The fields are then overwritten, so the values checked below
    // must come from the restore.
    player.StoreLevelStartState();
    player.m_Points = 0;
    player.m_LevelNumber = 9;
    player.m_BonusCount = {};
    player.RestoreLevelStartState();
    EXPECT_EQ(player.m_Points, 8);
    EXPECT_EQ(player.m_LevelNumber, 3);
    EXPECT_EQ(player.m_BonusCount, (std::array<int32_t, 5>{ 1, 1, 1, 1, 1 }));
}

TEST_F(PlayerInfo, WithoutProfileOrRecordALevelEndKeepsNothing)
{
    CPlayerInfo& player = Player();
    player.m_LevelNumber = 3;
    player.LoadLevelInfoFromProfile();
    // With no current profile there is nowhere to store the result, but the win streak is still
    // counted.
    player.OnLevelFinished(true);
    EXPECT_EQ(player.m_ConsecutivelyWinCount, 1);
    CProfile& profile = AddCurrent("Anna");
    // Index 25 is past the 20 levels and has no record. The win must not raise m_MaxLevel to 26.
    player.m_LevelNumber = kLevels + 5;
    player.LoadLevelInfoFromProfile();
    player.OnLevelFinished(true);
    EXPECT_EQ(profile.m_MaxLevel, 0);
}

TEST_F(PlayerInfo, BonusLevelPercentsKeepTheBest)
{
    UseCampaign(40);
    CPlayerInfo& player = Player();
    // Level 25 belongs to the third group of ten, so its percent goes to entry 2 and the list is
    // filled with zeros up to it.
    player.m_LevelNumber = 25;
    player.UpdateBonusLevelPercent(40);
    EXPECT_EQ(player.m_BonusLevelPercents, (std::vector<int32_t>{ 0, 0, 40 }));
    // 30 is below the stored 40 and is dropped.
    player.UpdateBonusLevelPercent(30);
    EXPECT_EQ(player.m_BonusLevelPercents, (std::vector<int32_t>{ 0, 0, 40 }));
    // The campaign has four bonus levels; an index past them has no place.
    player.m_LevelNumber = 2000000000;
    player.UpdateBonusLevelPercent(50);
    // 45 gives entry 4, the first one past the four bonus levels. The list must not grow for it.
    player.m_LevelNumber = 45;
    player.UpdateBonusLevelPercent(50);
    EXPECT_EQ(player.m_BonusLevelPercents.size(), 3u);
}

TEST_F(PlayerInfo, LevelAndTotalScores)
{
    CPlayerInfo& player = Player();
    CProfile& profile = AddCurrent("Anna");
    profile.GetLevelInfo(0)->m_Score = 100;
    profile.GetLevelInfo(1)->m_Score = 250;
    player.m_Points = 3;
    player.m_LevelNumber = 1;
    player.AddScore(400, true);
    EXPECT_EQ(player.GetLevelScore(), 400);
    // The total is the stored scores plus what the current run adds over its own record: 400 - 250
    // = 150, so 500 in all.
    EXPECT_EQ(player.GetTotalScore(), 100 + 250 + 150);
    // A run below its record adds nothing, and the total stays at 100 + 250.
    player.m_Statistic.m_Score = 200;
    EXPECT_EQ(player.GetTotalScore(), 350);
    // The last level adds the balance's pearls at "pearl_score" each.
    player.m_LevelNumber = kLevels - 1;
    // Three pearls at 100 each give the extra 300.
    EXPECT_EQ(player.GetLevelScore(), 200 + 300);
}

TEST_F(PlayerInfo, ResetStartsANewGame)
{
    CPlayerInfo& player = Player();
    // Gives each field a value that differs from its new game value, so a field the reset misses
    // shows up.
    player.m_LevelNumber = 7;
    player.m_Points = 12;
    player.m_Flags = 0xFFu;
    player.m_LastLostLevel = 5;
    player.m_BonusCount = { 9, 9, 9, 9, 9 };
    player.m_BonusUsedFlags.fill(true);
    player.m_CustomData = { 4 };
    player.m_BonusLevelPercents = { 20 };
    player.m_LastMusic = 3;
    player.m_Statistic.m_Score = 50;
    player.m_PearlWas = true;
    player.Reset();
    EXPECT_EQ(player.m_LevelNumber, 0);
    EXPECT_EQ(player.m_Points, 0);
    EXPECT_EQ(player.m_Flags, 0u);
    // Level indexes start at 0, so -1 stands for no lost level.
    EXPECT_EQ(player.m_LastLostLevel, -1);
    // Slot 3 belongs to no bonus type and keeps its stock.
    EXPECT_EQ(player.m_BonusCount, (std::array<int32_t, 5>{ 1, 2, 3, 9, 4 }));
    EXPECT_EQ(player.m_BonusUsedFlags, (std::array<bool, 5>{}));
    EXPECT_TRUE(player.m_CustomData.empty());
    EXPECT_TRUE(player.m_BonusLevelPercents.empty());
    // The last music outlives the reset, unlike the rest of the game's state.
    EXPECT_EQ(player.m_LastMusic, 3);
    EXPECT_EQ(player.m_Statistic.m_Score, 0);
    EXPECT_FALSE(player.m_PearlWas);
}

TEST_F(PlayerInfo, StatCountersGoToTheCurrentProfile)
{
    // Without a current profile the call must do no harm and its count is lost: the total below is
    // 2, not 4.
    CPlayerInfo::StatAddBirds(2);
    CProfile& profile = AddCurrent("Anna");
    CPlayerInfo::StatAddDestroyedElements(3);
    CPlayerInfo::StatAddPlayTime(1500.0f);
    CPlayerInfo::StatAddBirds(2);
    CPlayerInfo::StatAddAnimals(4);
    CPlayerInfo::StatCountFreeAnimal();
    CPlayerInfo::StatUpdateMaxCombo(6);
    // A smaller combo doesn't replace the best one, so 6 stays.
    CPlayerInfo::StatUpdateMaxCombo(4);
    EXPECT_EQ(profile.m_CountDestroyedElements, 3);
    EXPECT_FLOAT_EQ(profile.m_PlayTime, 1500.0f);
    EXPECT_EQ(profile.m_TotalCountBirds, 2);
    EXPECT_EQ(profile.m_TotalCountAnimals, 4);
    EXPECT_EQ(profile.m_CountFreeAnimals, 1);
    EXPECT_EQ(profile.m_MaxCombo, 6);
}

// Every field of the "player" row comes back, the golden row shows the
// attributes' order and forms, and a hostile level number is brought into the
// campaign.
TEST_F(PlayerInfo, ThePlayerRowRoundTrips)
{
    CPlayerInfo& player = Player();
    // The values stand in the order in which the "statistic" text writes them.
    player.m_Statistic = { 120, 3, 5000.5f, 2, true, false, true, false, 1 };
    player.m_ConsecutivelyWinCount = 2;
    // The row holds the flags in decimal: 0x482 is 1154.
    player.m_Flags = 0x482;
    player.m_LostLevelCount = 1;
    player.m_Name = "Pia";
    player.m_LastLostLevel = 6;
    player.m_LostCount = 3;
    player.m_LevelNumber = 7;
    player.m_IsBonusLevel = true;
    player.m_Points = -4;
    player.m_FireLevel = 2;
    player.m_FreeSpace = 30;
    player.m_ElementsNum = 9;
    player.m_BonusCount = { 2, 0, 1, 0, 3 };
    player.m_BonusUsedFlags = { true, false, false, true, false };
    player.m_CustomData = { 3, 7 };
    // The snapshot is static, yet it is saved in the player's row, under the "save_" attributes.
    CPlayerInfo::s_LevelStartState = { 1, 77, 6, true, 5, 31, 8, { 1, 2, 3, 4, 5 } };
    player.m_StartLevel = 4;
    player.m_IsDestroyElementInFire = true;
    player.m_IsBuyBonus = false;
    player.m_IsInWaterElements = true;
    player.m_IsNoCaughtElements = false;
    player.m_PearlWas = true;
    player.m_BonusLevelPercents = { 40, 0 };
    std::string const path = (Saves() / "0").string();
    ASSERT_TRUE(kelvo::save::WriteSaveFile(path, [&] { player.Save(); }));
    std::string const text = Unscrambled(path);
    EXPECT_NE(text.find("\t<player statistic=\"120 3 5000.500000 2 1 0 1 0 1\" consecutively_win_count=\"2\" "
                        "flags=\"1154\" lost_level_count=\"1\" pearl_creator=\"0\" name=\"Pia\" "
                        "last_lost_level=\"6\" lost_count=\"3\" level=\"7\" is_bonus_level=\"1\" points=\"-4\" "
                        "fire_level=\"2\" free_space=\"30\" elements_num=\"9\" bonus_count=\"2 0 1 0 3  \" "
                        "bonus_used=\"1 0 0 1 0  \" custom_data=\"3 7  \" save_fire_level=\"1\" save_score=\"77\" "
                        "save_level=\"6\" save_isbonus=\"1\" save_points=\"5\" save_freespace=\"31\" "
                        "save_elementsnum=\"8\" save_bonus_count=\"1 2 3 4 5  \" start_level=\"4\" "
                        "is_destroy_element_in_fire=\"1\" is_buy_bonus=\"0\" is_in_water_elements=\"1\" "
                        "is_no_caught_elements=\"0\" pearl_was=\"1\" bonus_lvl_percs=\"40 0  \"/>\n"),
        std::string::npos)
        << text;

    // player refers to the shared instance that is wiped next, so the expected values have to be
    // copied first.
    CPlayerInfo const saved = player;
    CPlayerInfo::LevelStartStateT const savedStart = CPlayerInfo::s_LevelStartState;
    player = CPlayerInfo();
    // A key that isn't in the file. Loading merges the keys, so 1 is expected beside 3 and 7.
    player.m_CustomData = { 1 };
    // The row has no attribute for this flag. It is set here to show that Load clears it.
    player.m_GameCompleted = true;
    CPlayerInfo::s_LevelStartState = {};
    std::string error;
    ASSERT_TRUE(kelvo::save::LoadSaveFile(
        path, [&] { player.Load(0); }, error))
        << error;
    EXPECT_FALSE(player.m_GameCompleted);
    // Comparing the texts covers all nine statistic fields at once.
    EXPECT_EQ(CPlayerInfo::FormatStatistic(player.m_Statistic), CPlayerInfo::FormatStatistic(saved.m_Statistic));
    EXPECT_EQ(player.m_ConsecutivelyWinCount, 2);
    EXPECT_EQ(player.m_Flags, 0x482u);
    EXPECT_EQ(player.m_LostLevelCount, 1);
    EXPECT_EQ(player.m_Name, "Pia");
    EXPECT_EQ(player.m_LastLostLevel, 6);
    EXPECT_EQ(player.m_LostCount, 3);
    EXPECT_EQ(player.m_LevelNumber, 7);
    EXPECT_TRUE(player.m_IsBonusLevel);
    EXPECT_EQ(player.m_Points, -4);
    EXPECT_EQ(player.m_FireLevel, 2);
    EXPECT_EQ(player.m_FreeSpace, 30);
    EXPECT_EQ(player.m_ElementsNum, 9);
    EXPECT_EQ(player.m_BonusCount, saved.m_BonusCount);
    EXPECT_EQ(player.m_BonusUsedFlags, saved.m_BonusUsedFlags);
    EXPECT_EQ(player.m_CustomData, (std::set<int32_t>{ 1, 3, 7 }));
    CPlayerInfo::LevelStartStateT const& start = CPlayerInfo::s_LevelStartState;
    EXPECT_EQ(start.m_FireLevel, savedStart.m_FireLevel);
    EXPECT_EQ(start.m_Score, savedStart.m_Score);
    EXPECT_EQ(start.m_LevelNumber, savedStart.m_LevelNumber);
    EXPECT_EQ(start.m_IsBonusLevel, savedStart.m_IsBonusLevel);
    EXPECT_EQ(start.m_Points, savedStart.m_Points);
    EXPECT_EQ(start.m_FreeSpace, savedStart.m_FreeSpace);
    EXPECT_EQ(start.m_ElementsNum, savedStart.m_ElementsNum);
    EXPECT_EQ(start.m_BonusCount, savedStart.m_BonusCount);
    EXPECT_EQ(player.m_StartLevel, 4);
    EXPECT_TRUE(player.m_IsDestroyElementInFire);
    EXPECT_FALSE(player.m_IsBuyBonus);
    EXPECT_TRUE(player.m_IsInWaterElements);
    EXPECT_FALSE(player.m_IsNoCaughtElements);
    EXPECT_TRUE(player.m_PearlWas);
    EXPECT_EQ(player.m_BonusLevelPercents, saved.m_BonusLevelPercents);
    EXPECT_EQ(player.m_PearlCreator.GetPearlLevels(), saved.m_PearlCreator.GetPearlLevels());

    // A row the file does not hold changes nothing.
    player.m_GameCompleted = true;
    ASSERT_TRUE(kelvo::save::LoadSaveFile(
        path, [&] { player.Load(1); }, error))
        << error;
    EXPECT_FALSE(player.m_GameCompleted);
    EXPECT_EQ(player.m_Points, -4);
}

TEST_F(PlayerInfo, LoadedLevelNumbersStayInTheCampaign)
{
    CPlayerInfo& player = Player();
    std::string const path = (Saves() / "0").string();
    struct Case {
        int32_t saved;
        int32_t loaded;
    };
    // With 20 levels the last index is 19. The huge number comes back as 19 and the negative one
    // as 0, while 1000 is kept although it is past the last index.
    Case const cases[] = { { 2000000000, kLevels - 1 }, { -3, 0 }, { 1000, 1000 }, { 12, 12 } };
    for (Case const& c : cases) {
        // The same number goes into all three level fields, since each of them is limited on its
        // own.
        player.m_LevelNumber = c.saved;
        CPlayerInfo::s_LevelStartState.m_LevelNumber = c.saved;
        player.m_StartLevel = c.saved;
        ASSERT_TRUE(kelvo::save::WriteSaveFile(path, [&] { player.Save(); }));
        std::string error;
        ASSERT_TRUE(kelvo::save::LoadSaveFile(
            path, [&] { player.Load(0); }, error))
            << error;
        EXPECT_EQ(player.m_LevelNumber, c.loaded) << c.saved;
        EXPECT_EQ(CPlayerInfo::s_LevelStartState.m_LevelNumber, c.loaded) << c.saved;
        EXPECT_EQ(player.m_StartLevel, c.loaded) << c.saved;
    }
}

// The level music: volumes and caps per id, and which ids play.
class LevelMusic : public Engine::MusicInterface {
public:
    // Looking up an id without an entry adds it at volume 0.
    double GetSongVolume(int songId) override { return m_Volumes[songId]; }
    double GetTrackVolumeCap(int songId) override { return m_Caps.count(songId) ? m_Caps[songId] : 1.0; }
    bool IsPlaying(int songId) override { return m_Playing.count(songId) != 0; }
    void SetSongVolume(int songId, double volume) override { m_Volumes[songId] = volume; }
    // Only records the speed and moves no volume, so a test can read which id was addressed.
    void SetFadeSpeed(int songId, double speed) override { m_Speeds[songId] = speed; }

    std::map<int, double> m_Volumes;
    std::map<int, double> m_Caps;
    std::map<int, double> m_Speeds;
    std::set<int> m_Playing;
};

// Hands a LevelMusic to the base class as the app's music and keeps a plain pointer to it, through
// which the test sets volumes and reads speeds.
class MusicApp : public Engine::AppBase {
public:
    MusicApp()
    {
        auto music = std::make_unique<LevelMusic>();
        // Taken before the move, which leaves the local pointer empty.
        m_Music = music.get();
        m_MusicInterface = std::move(music);
    }
    // Not an owner: it is valid only while m_MusicInterface holds the object.
    LevelMusic* m_Music = nullptr;
};

TEST_F(PlayerInfo, LevelMusicChannel)
{
    MusicApp app;
    LevelMusic& music = *app.m_Music;
    CPlayerInfo& player = Player();
    // Without a level there is no channel, and a fade has nothing to work on.
    EXPECT_EQ(player.GetLevelMusicChannel(), -1);
    EXPECT_FALSE(player.FadeLevelMusic(0.1f, 0.5f));
    kelvo::CLevel level(nullptr);
    // The level's constructor has registered itself with the player. The channel checks below
    // depend on that.
    ASSERT_EQ(player.m_Level, &level);

    struct Case {
        // Whether id 2 plays decides the pair: ids 1 and 2 if it does, ids 3 and 4 if not. Within
        // the pair the louder id is the channel.
        bool secondPlaying;
        double first;
        double second;
        int channel;
        int fades;
    };
    // Equal volumes: the channel is the pair's first id, the fade works on the
    // second.
    Case const cases[] = {
        { true, 0.5, 0.5, 1, 2 },
        { true, 0.6, 0.5, 1, 1 },
        { true, 0.4, 0.5, 2, 2 },
        { false, 0.5, 0.5, 3, 4 },
        { false, 0.5, 0.7, 4, 4 },
    };
    for (Case const& c : cases) {
        music.m_Playing.clear();
        if (c.secondPlaying)
            music.m_Playing.insert(2);
        int const first = c.secondPlaying ? 1 : 3;
        music.m_Volumes = { { first, c.first }, { first + 1, c.second } };
        EXPECT_EQ(player.GetLevelMusicChannel(), c.channel);
        double const before = music.m_Volumes[c.fades];
        // The floor is 0.2 of a cap of 1.0, so a step of 0.1 from 0.5 or more stays above it and
        // the fade reports that it can go on.
        EXPECT_TRUE(player.FadeLevelMusic(0.1f, 0.2f));
        EXPECT_NEAR(music.m_Volumes[c.fades], before - 0.1, 1e-6) << c.channel;
        // The fade has changed the volumes, which would change the choice: in the second case 0.6
        // has become 0.5, equal to id 2, and the speed would go to id 2 instead of 1.
        music.m_Volumes = { { first, c.first }, { first + 1, c.second } };
        player.SetLevelMusicVolume(0.25f);
        EXPECT_DOUBLE_EQ(music.m_Speeds[c.fades], 0.25);
        // Several cases share an id, and a speed left from an earlier one would hide a missing
        // call.
        music.m_Speeds.clear();
    }

    // The fade stops at the minimum factor of the cap.
    music.m_Playing = { 2 };
    music.m_Volumes = { { 1, 0.0 }, { 2, 0.45 } };
    // The floor is 0.5 * 0.8 = 0.4. A full step from 0.45 would give 0.35, so the volume is held
    // at 0.4 and the fade reports its end.
    music.m_Caps[2] = 0.8;
    EXPECT_FALSE(player.FadeLevelMusic(0.1f, 0.5f));
    EXPECT_NEAR(music.m_Volumes[2], 0.4, 1e-6);

    // A bonus level uses id 5 alone, even though id 2 is still playing.
    player.m_IsBonusLevel = true;
    EXPECT_EQ(player.GetLevelMusicChannel(), 5);
    music.m_Volumes[5] = 1.0;
    EXPECT_TRUE(player.FadeLevelMusic(0.1f, 0.5f));
    EXPECT_NEAR(music.m_Volumes[5], 0.9, 1e-6);
}

}

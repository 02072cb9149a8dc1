/*
 * Checks a single profile first in memory, with its medals, level limits, statistics and new game,
 * and then through the profiles file. For the file tests a profile is filled, saved and loaded
 * again by the manager, and the resulting XML is compared as text as well as field by field. Rows
 * refer to one another by their number within their own element, which is why several tests look
 * at the number lists. A reload replaces the profiles in the manager, so references taken before
 * it must not be used afterwards.
 */
#include <memory>

#include "engine/graphics/MemoryImage.h"
#include "game/core/save/SaveFile.h"
#include "tests/game/player/PlayerFixture.h"

using kelvo::CProfile;

namespace {

class Profiles : public PlayerTest {
protected:
    // Writes the profiles file and reads it back into a fresh list.
    void SaveAndReload()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
        ASSERT_EQ(manager.Save(), 0);
        manager.Load(0);
    }

    std::string ProfilesText() const { return Unscrambled(Saves() / "profiles.xml"); }
};

TEST_F(Profiles, ANewProfile)
{
    CProfile profile("Anna");
    EXPECT_EQ(profile.m_LevelInfos.size(), static_cast<size_t>(kLevels));
    EXPECT_EQ(profile.m_MaxLevel, 0);
    EXPECT_EQ(profile.m_SaveFileNum, -1);
    EXPECT_FALSE(profile.HasSavedGame());
    EXPECT_TRUE(profile.m_ShowHints);
    EXPECT_TRUE(profile.m_ShowTutorial);
    // A fresh level has its m_NoMedal entries set, so no medal bit is reported.
    EXPECT_EQ(profile.GetLevelMedalFlags(0), 0);
    EXPECT_EQ(profile.CountMedals(0), 0);
    EXPECT_EQ(profile.GetLevelInfo(0)->m_BonusCount, (std::array<int32_t, 5>{ 1, 2, 3, 0, 4 }));
    // Valid levels run from 0 to kLevels - 1; on either side the answer is null.
    EXPECT_EQ(profile.GetLevelInfo(-1), nullptr);
    EXPECT_EQ(profile.GetLevelInfo(kLevels), nullptr);
}

TEST_F(Profiles, MedalsLevelsAndStatistics)
{
    CProfile profile("Anna");
    // The entries are inverted: 0 means the medal was won. Entry i gives bit i, so { 0, 1, 0 }
    // yields 1 + 4 = 5 and three zeros yield 7.
    profile.GetLevelInfo(2)->m_NoMedal = { 0, 1, 0 };
    profile.GetLevelInfo(3)->m_NoMedal = { 0, 0, 0 };
    EXPECT_EQ(profile.GetLevelMedalFlags(2), 5);
    EXPECT_EQ(profile.GetLevelMedalFlags(3), 7);
    EXPECT_EQ(profile.GetLevelMedalFlags(kLevels), 0);
    // Counts the levels that have the given medal: medal 0 on levels 2 and 3, medal 1 on level 3
    // alone. Index 3 is past the three entries and counts nothing.
    EXPECT_EQ(profile.CountMedals(0), 2);
    EXPECT_EQ(profile.CountMedals(1), 1);
    EXPECT_EQ(profile.CountMedals(3), 0);
    EXPECT_EQ(profile.SetLevelMedal(4, 2), 2);
    // The flag is added to those the level already has, 2 | 4 = 6, and the combined value is
    // returned.
    EXPECT_EQ(profile.SetLevelMedal(4, 4), 6);

    profile.m_MaxLevel = 7;
    // The highest level only rises: 5 after 7 changes nothing, and 200 is cut to the last valid
    // index.
    profile.UpdateMaxLevel(5);
    EXPECT_EQ(profile.m_MaxLevel, 7);
    profile.UpdateMaxLevel(200);
    EXPECT_EQ(profile.m_MaxLevel, kLevels - 1);

    profile.m_CountInsertedElements = 42;
    profile.m_LevelsWithoutBlizzard = { 1, 2 };
    // Trophies without a counter, and indices that are no trophy, answer -1, which keeps them
    // apart from a real count of 0.
    for (int32_t i : { 7, 10, 11, 16, -1 })
        EXPECT_EQ(profile.GetTrophyStatistic(i), -1) << i;
    // Trophies 8 and 15 read the same counter, while 3 reports the size of a set, here the two
    // levels 1 and 2.
    EXPECT_EQ(profile.GetTrophyStatistic(8), 42);
    EXPECT_EQ(profile.GetTrophyStatistic(15), 42);
    EXPECT_EQ(profile.GetTrophyStatistic(3), 2);
}

TEST_F(Profiles, ANewGameKeepsTrophiesMedalsCrownAndLogs)
{
    CProfile profile("Anna");
    // Bits 0 and 16 are set, so a value beyond 16 bits has to survive. The flags of new trophies,
    // by contrast, are cleared by the new game.
    profile.m_TrophyFlags = 0x10001;
    profile.m_NewTrophyFlags = 1;
    profile.m_Medals = { { 3, 5 } };
    profile.SetCrown();
    profile.m_LevelLogs.emplace_back(true, false);
    profile.m_MaxLevel = 9;
    profile.m_CountPearls = 20;
    profile.m_MeltedLocations = { 1 };
    profile.GetLevelInfo(0)->m_Score = 50;
    profile.StartNewGame();
    EXPECT_EQ(profile.m_TrophyFlags, 0x10001);
    EXPECT_EQ(profile.m_NewTrophyFlags, 0);
    EXPECT_EQ(profile.m_Medals.size(), 1u);
    EXPECT_TRUE(profile.HasCrown());
    EXPECT_EQ(profile.m_LevelLogs.size(), 1u);
    EXPECT_EQ(profile.m_MaxLevel, 0);
    EXPECT_EQ(profile.m_CountPearls, 0);
    EXPECT_TRUE(profile.m_MeltedLocations.empty());
    // The total is 0 because the level records start afresh, including the 50 points given to
    // level 0.
    EXPECT_EQ(profile.GetTotalScore(), 0);
}

// Every attribute of the profile, its level records, play logs and animal
// records is written and read back; the rows equal the golden text.
TEST_F(Profiles, EveryAttributeRoundTrips)
{
    // Two levels keep the text short: one record stays at its defaults and the other is filled.
    UseCampaign(2);
    // Quotes, angle brackets, an ampersand and a letter outside ASCII would all need care in XML.
    // The name is stored in Base64, so none of them reaches the file as typed.
    CProfile& profile = AddCurrent("Åsa \"<&>\"");
    profile.m_CompletedBonusLevels = { 4 };
    profile.m_LevelsWithoutDestroyElements = { 1, 2 };
    profile.m_LevelsWithFreeAllAnimals = { 3 };
    profile.m_LevelsWithoutBlizzard = { 5 };
    profile.m_LevelsWithoutUseBonus = { 6 };
    profile.m_LevelsWithoutBuyBonus = { 7 };
    // The counters run from 11 to 20, each with a number of its own, so two swapped attributes
    // would show in the text.
    profile.m_CountInsertedElements = 11;
    profile.m_CountInsertedRandomElements = 12;
    profile.m_CountPearls = 13;
    profile.m_CountBirds = 14;
    profile.m_TrophyFlags = 0x10003;
    // Not written to the file: the loaded profile has 0 here.
    profile.m_NewTrophyFlags = 4;
    profile.m_CountDestroyedElements = 15;
    profile.m_PlayTime = 12500.0f;
    profile.m_TotalCountBirds = 16;
    profile.m_TotalCountAnimals = 17;
    profile.m_CountFreeAnimals = 18;
    profile.m_MaxCombo = 19;
    profile.m_MaxCountBetweenWaterElements = 20;
    profile.m_MaxLevel = 1;
    profile.m_ShowHints = false;
    // A map is written flat as key and value in turn, giving "3 1 5 6".
    profile.m_Medals = { { 3, 1 }, { 5, 6 } };
    profile.m_Crown = true;
    profile.m_ShowTutorial = false;
    profile.m_MeltedLocations = { 0, 1 };
    CProfile::CProfileLevelInfo& record = *profile.GetLevelInfo(1);
    record.m_Score = 900;
    record.m_PearlsCount = 8;
    record.m_AnimalReleased = 2;
    record.m_FireLevel = 3;
    record.m_BonusCount = { 5, 4, 3, 2, 1 };
    // The three entries become the attributes animal_missed, bonus_used and feedback, in this
    // order.
    record.m_NoMedal = { 0, 1, 0 };
    kelvo::AnimalInfoT animal;
    animal.m_Id = "goldy";
    // 120.5 and 0.75 have exact binary forms, so the expected text does not depend on rounding.
    animal.m_Pos = Engine::Vector2(120.5f, 300.0f);
    animal.m_State = 2;
    animal.m_Direction = -1;
    animal.m_Layer = 7;
    animal.m_Scale = 0.75f;
    // The same animal twice must give two rows, not one shared row; the record then refers to them
    // as "0 1".
    record.SetAnimalsInfo({ animal, animal });
    CProfile::CLevelLog log(true, true);
    log.m_Number = 4;
    log.m_IsComplete = true;
    log.m_CompletePercent = 80;
    log.m_Score = 21;
    log.m_TotalScore = 22;
    log.m_GainedPearls = 23;
    log.m_SpendedPearls = 24;
    log.m_FreeAnimals = { { 1, 2 } };
    log.m_BuyAnimals = { { 3, 4 } };
    log.m_UseAnimals = { { 5, 6 }, { 7, 8 } };
    log.m_Medals = 25;
    log.m_MaxCombo = 26;
    log.m_FireLevel = 27;
    log.m_Trophys = 28;
    log.m_ScoreFromShell = 29;
    log.m_CountClickOnAnimals = 30;
    log.m_MaxFps = 31;
    log.m_MinFps = 32;
    log.m_AverageFps = 33;
    log.m_CountCheckFps = 34;
    // The second log stays at its defaults and pins down what they look like in the file, such as
    // -1 for the frame rates and the percentage.
    profile.m_LevelLogs = { log, CProfile::CLevelLog(false, false) };
    // A setting of the running program only: it has no attribute and comes back as false.
    profile.m_ShowDebugStatistics = true;

    std::string name;
    kelvo::EncodeBase64(name, profile.m_Name);
    // Copied by value, because the record belongs to a profile that the reload replaces. The log
    // and the animal are locals and stay usable for the comparisons.
    CProfile::CProfileLevelInfo const info = *profile.GetLevelInfo(1);
    // The profile's place goes with the reload.
    SaveAndReload();
    std::string const text = ProfilesText();
    // The comparison is exact to the byte. Rows are grouped by element in alphabetical order, not
    // in the order of saving. A whole float ends in a bare point, a filled number list ends in two
    // spaces and an empty one is a single space. The trophy flags 0x10003 appear in decimal as
    // 65539.
    EXPECT_EQ(text,
        "<?xml version=\"1.0\"?>\n<data>\n"
        "\t<animal_info id=\"goldy\" pos=\"120.5 300. \" state=\"2\" direction=\"-1\" layer=\"7\" scale=\"0.75\"/>\n"
        "\t<animal_info id=\"goldy\" pos=\"120.5 300. \" state=\"2\" direction=\"-1\" layer=\"7\" scale=\"0.75\"/>\n"
        "\t<level_log number=\"4\" is_complete=\"1\" score=\"21\" total_score=\"22\" gained_pearls=\"23\" "
        "spended_pearls=\"24\" free_animals=\"1 2  \" buy_animals=\"3 4  \" use_animals=\"5 6 7 8  \" "
        "medals=\"25\" max_combo=\"26\" fire_level=\"27\" trophys=\"28\" score_from_shell=\"29\" "
        "count_click_on_animals=\"30\" max_fps=\"31\" min_fps=\"32\" average_fps=\"33\" count_check_fps=\"34\" "
        "new_game=\"1\" tutorial=\"1\" complete_percent=\"80\"/>\n"
        "\t<level_log number=\"0\" is_complete=\"0\" score=\"0\" total_score=\"0\" gained_pearls=\"0\" "
        "spended_pearls=\"0\" free_animals=\" \" buy_animals=\" \" use_animals=\" \" medals=\"0\" max_combo=\"0\" "
        "fire_level=\"0\" trophys=\"0\" score_from_shell=\"0\" count_click_on_animals=\"0\" max_fps=\"-1\" "
        "min_fps=\"-1\" average_fps=\"-1\" count_check_fps=\"0\" new_game=\"0\" tutorial=\"0\" "
        "complete_percent=\"-1\"/>\n"
        "\t<profile name=\""
            + name
            + "\" max_level=\"1\" is_saved=\"0\" save_file_num=\"-1\" save_path=\"\" show_hints=\"0\" "
              "medals=\"3 1 5 6  \" crown=\"1\" level_infs=\"0 1  \" bonus_levels=\"4  \" destroy_elements=\"1 2  \" "
              "free_animals=\"3  \" blizzard=\"5  \" use_bonus=\"6  \" buy_bonus=\"7  \" inserted=\"11\" "
              "inserted_random=\"12\" pearls=\"13\" birds=\"14\" trophy_flags=\"65539\" "
              "count_destroy_elements=\"15\" play_time=\"12500.\" total_birds=\"16\" total_animals=\"17\" "
              "count_free_animals=\"18\" max_combo=\"19\" show_tutorial=\"0\" "
              "max_count_between_water_elements=\"20\" melted_locations=\"0 1  \" level_logs=\"0 1  \"/>\n"
              "\t<profile_level_info score=\"0\" pearls_count=\"0\" animal_released=\"0\" fire_level=\"0\" "
              "bonus_count=\"1 2 3 0 4  \" animal_missed=\"1\" bonus_used=\"1\" feedback=\"1\" animals_info=\" \"/>\n"
              "\t<profile_level_info score=\"900\" pearls_count=\"8\" animal_released=\"2\" fire_level=\"3\" "
              "bonus_count=\"5 4 3 2 1  \" animal_missed=\"0\" bonus_used=\"1\" feedback=\"0\" "
              "animals_info=\"0 1  \"/>\n"
              "\t<profiles all_profiles=\"0  \" current=\""
            + name + "\"/>\n</data>");

    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    ASSERT_EQ(manager.m_Profiles.size(), 1u);
    CProfile const& loaded = manager.m_Profiles.front();
    // The current profile must point into the new list, not at a copy or at the old place.
    EXPECT_EQ(manager.m_CurrentProfile, &loaded);
    EXPECT_EQ(loaded.m_Name, "Åsa \"<&>\"");
    EXPECT_EQ(loaded.m_CompletedBonusLevels, (std::set<int32_t>{ 4 }));
    EXPECT_EQ(loaded.m_LevelsWithoutDestroyElements, (std::set<int32_t>{ 1, 2 }));
    EXPECT_EQ(loaded.m_LevelsWithFreeAllAnimals, (std::set<int32_t>{ 3 }));
    EXPECT_EQ(loaded.m_LevelsWithoutBlizzard, (std::set<int32_t>{ 5 }));
    EXPECT_EQ(loaded.m_LevelsWithoutUseBonus, (std::set<int32_t>{ 6 }));
    EXPECT_EQ(loaded.m_LevelsWithoutBuyBonus, (std::set<int32_t>{ 7 }));
    EXPECT_EQ(loaded.m_CountInsertedElements, 11);
    EXPECT_EQ(loaded.m_CountInsertedRandomElements, 12);
    EXPECT_EQ(loaded.m_CountPearls, 13);
    EXPECT_EQ(loaded.m_CountBirds, 14);
    EXPECT_EQ(loaded.m_TrophyFlags, 0x10003);
    // It was 4 before saving.
    EXPECT_EQ(loaded.m_NewTrophyFlags, 0);
    EXPECT_EQ(loaded.m_CountDestroyedElements, 15);
    EXPECT_FLOAT_EQ(loaded.m_PlayTime, 12500.0f);
    EXPECT_EQ(loaded.m_TotalCountBirds, 16);
    EXPECT_EQ(loaded.m_TotalCountAnimals, 17);
    EXPECT_EQ(loaded.m_CountFreeAnimals, 18);
    EXPECT_EQ(loaded.m_MaxCombo, 19);
    EXPECT_EQ(loaded.m_MaxCountBetweenWaterElements, 20);
    EXPECT_EQ(loaded.m_MaxLevel, 1);
    EXPECT_FALSE(loaded.m_ShowHints);
    EXPECT_EQ(loaded.m_Medals, (std::map<int32_t, int32_t>{ { 3, 1 }, { 5, 6 } }));
    EXPECT_TRUE(loaded.m_Crown);
    EXPECT_FALSE(loaded.m_ShowTutorial);
    EXPECT_EQ(loaded.m_MeltedLocations, (std::set<int32_t>{ 0, 1 }));
    EXPECT_FALSE(loaded.m_ShowDebugStatistics);
    ASSERT_EQ(loaded.m_LevelInfos.size(), 2u);
    CProfile::CProfileLevelInfo const& loadedInfo = loaded.m_LevelInfos[1];
    EXPECT_EQ(loadedInfo.m_Score, 900);
    EXPECT_EQ(loadedInfo.m_PearlsCount, 8);
    EXPECT_EQ(loadedInfo.m_AnimalReleased, 2);
    EXPECT_EQ(loadedInfo.m_FireLevel, 3);
    EXPECT_EQ(loadedInfo.m_BonusCount, info.m_BonusCount);
    EXPECT_EQ(loadedInfo.m_NoMedal, info.m_NoMedal);
    ASSERT_EQ(loadedInfo.m_AnimalsInfo.size(), 2u);
    kelvo::AnimalInfoT const& loadedAnimal = loadedInfo.m_AnimalsInfo[1];
    EXPECT_EQ(loadedAnimal.m_Id, "goldy");
    EXPECT_EQ(loadedAnimal.m_Pos, animal.m_Pos);
    EXPECT_EQ(loadedAnimal.m_State, 2);
    EXPECT_EQ(loadedAnimal.m_Direction, -1);
    EXPECT_EQ(loadedAnimal.m_Layer, 7);
    EXPECT_FLOAT_EQ(loadedAnimal.m_Scale, 0.75f);
    ASSERT_EQ(loaded.m_LevelLogs.size(), 2u);
    CProfile::CLevelLog const& loadedLog = loaded.m_LevelLogs[0];
    EXPECT_TRUE(loadedLog.m_NewGame);
    EXPECT_TRUE(loadedLog.m_Tutorial);
    EXPECT_EQ(loadedLog.m_Number, 4);
    EXPECT_TRUE(loadedLog.m_IsComplete);
    EXPECT_EQ(loadedLog.m_CompletePercent, 80);
    EXPECT_EQ(loadedLog.m_UseAnimals, log.m_UseAnimals);
    EXPECT_EQ(loadedLog.m_CountCheckFps, 34);
    EXPECT_EQ(loadedLog.m_MinFps, 32);

    // Saving what was read writes the same file again.
    SaveAndReload();
    // A second pass that gives the same text also covers the fields not compared above, and would
    // reveal a value that drifts with each save.
    EXPECT_EQ(ProfilesText(), text);
}

TEST_F(Profiles, ThreeProfilesLayOutTheirRowsByElement)
{
    UseCampaign(2);
    for (char const* name : { "A", "B", "C" })
        kelvo::CProfileManager::Instance().AddProfile(name, false);
    SaveAndReload();
    std::string const text = ProfilesText();
    // Elements without rows leave no trace in the file, not even an empty tag.
    EXPECT_EQ(text.find("<animal_info"), std::string::npos);
    EXPECT_EQ(text.find("<level_log"), std::string::npos);
    // The space after the name matters: without it, the search for "<profile" would also match the
    // two longer element names.
    size_t const profiles = text.find("\t<profile ");
    size_t const infos = text.find("\t<profile_level_info ");
    size_t const list = text.find("\t<profiles ");
    EXPECT_LT(profiles, infos);
    EXPECT_LT(infos, list);
    // Level rows are numbered through the whole file: with two levels each, the profiles own 0 and
    // 1, 2 and 3, 4 and 5.
    EXPECT_NE(text.find("level_infs=\"0 1  \""), std::string::npos);
    EXPECT_NE(text.find("level_infs=\"2 3  \""), std::string::npos);
    EXPECT_NE(text.find("level_infs=\"4 5  \""), std::string::npos);
    // The profiles were added without becoming current, so the attribute is written empty.
    EXPECT_NE(text.find("<profiles all_profiles=\"0 1 2  \" current=\"\"/>\n</data>"), std::string::npos);
    // "</data>" has seven characters, so nothing follows it, not even a line break.
    EXPECT_TRUE(text.rfind("</data>") == text.size() - 7);
    size_t rows = 0;
    // Starting one character past the last hit keeps the search from finding the same row again.
    // Three profiles with two levels give six.
    for (size_t at = text.find("<profile_level_info"); at != std::string::npos;
         at = text.find("<profile_level_info", at + 1))
        ++rows;
    EXPECT_EQ(rows, 6u);
}

TEST_F(Profiles, ALoadedProfileHasOneRecordPerCampaignLevel)
{
    UseCampaign(3);
    CProfile& profile = AddCurrent("Anna");
    profile.GetLevelInfo(2)->m_Score = 70;
    SaveAndReload();
    EXPECT_EQ(kelvo::CProfileManager::Instance().m_Profiles.front().m_LevelInfos.size(), 3u);
    // A campaign that grew gives fresh records, one that shrank drops them.
    UseCampaign(5);
    // Only loaded again, not saved, so both campaigns below read the same file with three records.
    // Records are matched by index: level 2 keeps its 70 points and levels 3 and 4 are new.
    kelvo::CProfileManager::Instance().Load(0);
    EXPECT_EQ(kelvo::CProfileManager::Instance().m_Profiles.front().m_LevelInfos.size(), 5u);
    EXPECT_EQ(kelvo::CProfileManager::Instance().m_Profiles.front().GetLevelInfo(2)->m_Score, 70);
    UseCampaign(2);
    kelvo::CProfileManager::Instance().Load(0);
    EXPECT_EQ(kelvo::CProfileManager::Instance().m_Profiles.front().m_LevelInfos.size(), 2u);
    EXPECT_EQ(kelvo::CProfileManager::Instance().m_Profiles.front().m_MaxLevel, 0);
}

TEST_F(Profiles, ALevelKeepsAtMostItsLimitOfAnimals)
{
    CProfile::CProfileLevelInfo info;
    // 300 exceeds the limit, and the surplus is dropped without an error.
    info.SetAnimalsInfo(std::vector<kelvo::AnimalInfoT>(300));
    EXPECT_EQ(info.GetAnimalsInfo().size(), CProfile::kMaxAnimalsPerLevel);
    // Setting replaces the earlier animals rather than adding to them, so an empty list clears the
    // record.
    info.SetAnimalsInfo({});
    EXPECT_TRUE(info.GetAnimalsInfo().empty());
}

}

/*
 * Saves a prepared level to text, loads that text into a second level and compares the two. Saving
 * goes through the global writer and yields the row of the level's record, which the global reader
 * needs to find it again. Since the text passes through the test's hands, it can also be altered
 * first, to see how loading treats a level number or a reference that no longer fits. Both levels
 * share the campaign, so what belongs to the campaign's level entry is looked up there and not
 * restored from the save.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/creatures/ConcreteAnimal.h"
#include "game/play/creator/ElementCreator.h"
#include "game/play/features/BonusClockEffect.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/play/level/LevelFixture.h"
#include "tests/game/play/level/LevelSaveTypes.h"

using kelvo::CLevel;

namespace {

class LevelSave : public LevelFixture {
protected:
    // Hides the base's function of the same name, which googletest runs once for the suite, so the
    // base has to be called by hand. Registering here and not in SetUp keeps it from being
    // repeated for each test.
    static void SetUpTestSuite()
    {
        LevelFixture::SetUpTestSuite();
        RegisterLevelSaveTypes();
    }

    // Returns the saved text and hands back the level's row through the parameter. Save has to run
    // between Open and Close, and the file is read after Close, when the text is complete. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string SaveText(int32_t& row)
    {
        std::string const path = (m_Root / "game.sav").string();
        EXPECT_TRUE(kelvo::save::g_Writer->Open(path, 0, ""));
        row = m_Level.Save();
        EXPECT_TRUE(kelvo::save::g_Writer->Close());
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Parses text, not the file, so a test can pass in an edited save. Errors from either step
    // reach the caller as exceptions.
    static void LoadText(std::string const& text, CLevel& level, int32_t row)
    {
        kelvo::save::g_Reader->LoadText(text, "game.sav");
        level.Load(row);
    }
};

}

TEST_F(LevelSave, ABonusLevelInDangerComesBackWithItsTimeFlagsAndAFreshClock)
{
    PrepareRunning();
    m_Level.m_LevelInfo->m_IsBonus = true;
    m_Level.m_LevelInfo->m_Time = 40;
    PlaceOn(LevelCell(0));
    m_Level.m_State = CLevel::DANGER;
    m_Level.m_TimeLeft = 12500.0f;
    m_Level.m_MaxCombo = 4;
    m_Level.m_DisableDropInWater = true;
    m_Level.m_ForceElementPickup = 2;
    m_Level.m_IsActive = false;
    int32_t row = -1;
    std::string const text = SaveText(row);
    EXPECT_NE(text.find("state=\"2\" time_left=\"12500.\""), std::string::npos) << text;
    EXPECT_NE(text.find("level_num=\"0\""), std::string::npos);

    CLevel loaded(&m_Play);
    LoadText(text, loaded, row);
    // The same address, not an equal copy: the save holds the level's number, and loading looks
    // the entry up in the campaign.
    EXPECT_EQ(loaded.m_LevelInfo, m_Level.m_LevelInfo);
    EXPECT_EQ(loaded.m_State, CLevel::DANGER);
    EXPECT_EQ(loaded.m_TimeLeft, 12500.0f);
    EXPECT_TRUE(loaded.m_Started);
    EXPECT_EQ(loaded.m_MaxCombo, 4);
    EXPECT_TRUE(loaded.m_DisableDropInWater);
    EXPECT_EQ(loaded.m_ForceElementPickup, 2);
    EXPECT_FALSE(loaded.m_IsActive);
    EXPECT_EQ(loaded.m_GridContainer.grids.at(0)->elements.size(), 1u);
    auto const clocks = EffectsOf<kelvo::level_effects::CBonusClockEffect>(loaded.m_Effects);
    ASSERT_EQ(clocks.size(), 1u);
    // The clock is built anew from the level's 40 seconds, as 40 * 1000 ms, and not from the 12500
    // ms that were left.
    EXPECT_EQ(clocks[0]->m_TotalTime, 40000.0f);
    // The next update recomputes the state from the stream.
    loaded.Update(10.0f, 10.0f, false);
    EXPECT_EQ(loaded.m_State, CLevel::NORMAL);
}

TEST_F(LevelSave, ALevelTheCampaignDoesNotHaveRefusesTheSave)
{
    PrepareRunning();
    int32_t row = -1;
    std::string text = SaveText(row);
    size_t const at = text.find("level_num=\"0\"");
    ASSERT_NE(at, std::string::npos);
    // The 13 characters replaced are the whole attribute with its quotes, so the text keeps its
    // length and the row stays valid.
    text.replace(at, 13, "level_num=\"7\"");
    CLevel loaded(&m_Play);
    EXPECT_THROW(LoadText(text, loaded, row), kelvo::CDataError);
    EXPECT_EQ(loaded.m_LevelInfo, nullptr);
    // A row without a level record is refused in the same way as an unknown level number.
    EXPECT_THROW(LoadText(text, loaded, row + 1), kelvo::CDataError);
}

TEST_F(LevelSave, ABonusLevelsSavedTimeStaysWithinItsClock)
{
    PrepareRunning();
    m_Level.m_LevelInfo->m_IsBonus = true;
    m_Level.m_LevelInfo->m_Time = 40;
    for (float const saved : { -3.6e29f, 1e30f, 39000.0f }) {
        m_Level.m_TimeLeft = saved;
        int32_t row = -1;
        std::string const text = SaveText(row);
        CLevel loaded(&m_Play);
        LoadText(text, loaded, row);
        // The limits are 0 and the level's 40 * 1000 ms: the huge negative value loads as 0, the
        // huge positive one as 40000, and 39000 comes back unchanged.
        EXPECT_EQ(loaded.m_TimeLeft, std::clamp(saved, 0.0f, 40000.0f)) << saved;
    }
}

TEST_F(LevelSave, TheSurroundingsComeBackWithTheirAnimalsSunAndWind)
{
    PrepareRunning();
    auto crab = std::make_unique<kelvo::CCreeperAnimal>("50 20 30", "PIECE 30 1 3 1", "PIECE", "PIECE 300 600 2 1");
    crab->m_Id = "crab";
    crab->m_Pos = Engine::Vector2(250, 600);
    kelvo::CAnimal::s_Prototypes["crab"] = std::move(crab);
    // One update uses up this crab's first-time flag, while the second crab keeps its own. The
    // saved text shows them as '0' and '1', and the loaded animals must come back in that order.
    kelvo::CAnimal::CreateByName("crab")->Update(10);
    kelvo::CAnimal::CreateByName("crab");
    m_Level.m_Environment.m_Wind = 37.0f;
    m_Level.m_Environment.m_SunPos = Engine::Vector2(150, 120);
    int32_t row = -1;
    std::string const text = SaveText(row);
    EXPECT_NE(text.find("environment=\"0\""), std::string::npos) << text;
    EXPECT_NE(text.find("<aquarium animals=\"'crab' '0' 'crab' '1'  \"/>"), std::string::npos) << text;

    CLevel loaded(&m_Play);
    LoadText(text, loaded, row);
    kelvo::CEnvironment const& surroundings = loaded.m_Environment;
    EXPECT_EQ(surroundings.m_LevelNumber, 1);
    EXPECT_EQ(surroundings.m_Wind, 37.0f);
    // The position was set on the surroundings before saving; loading has to move the sun itself
    // there too.
    EXPECT_EQ(surroundings.m_Sun.GetPosition(), Engine::Vector2(150, 120));
    ASSERT_EQ(surroundings.m_Aquarium.GetCount(), 2u);
    EXPECT_FALSE(static_cast<kelvo::CCreeperAnimal&>(*surroundings.m_Aquarium.m_Animals.front()).m_IsFirstTime);
    EXPECT_TRUE(static_cast<kelvo::CCreeperAnimal&>(*surroundings.m_Aquarium.m_Animals.back()).m_IsFirstTime);
    // The level saved before the surroundings had a record sets them up anew.
    std::string older = ReplaceOnce(text, "environment=\"0\"", "environment=\"3\"");
    CLevel olderLevel(&m_Play);
    LoadText(older, olderLevel, row);
    // Unlike a bad level row, a reference that finds no surroundings does not throw. They are set
    // up for the level's number, 1 for index 0, and start without animals.
    EXPECT_EQ(olderLevel.m_Environment.m_LevelNumber, 1);
    EXPECT_EQ(olderLevel.m_Environment.m_Aquarium.GetCount(), 0u);
    kelvo::CAnimal::ClearPrototypes();
}

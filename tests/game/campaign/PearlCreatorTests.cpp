/*
 * Checks how CPearlCreator spreads pearls over the levels of a campaign, how it limits its
 * settings, and how the result is listed, saved and loaded. The campaign's lists, the settings and
 * the log switch are static and outlive a test, so a test that spreads pearls fills the campaign,
 * sets the properties and seeds the random numbers before it constructs a creator, because the
 * constructor does the spreading. As the spread is random, the checks use sums and limits, or a
 * spread so full that chance has no part in it.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/support/PathHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/PearlCreator.h"
#include "game/core/app/Random.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "tests/game/core/SaveText.h"
#include "tests/support/UserFolders.h"

using kelvo::CCampaign;
using kelvo::CPearlCreator;

namespace {

class PearlCreator : public Engine::Testing::UserFoldersTest {
protected:
    static void SetUpTestSuite() { CPearlCreator::RegisterSaveType(); }

    // A campaign of the level count over the locations (the last one, the
    // tutorial's, spreads nothing).
    static void MakeCampaign(int32_t levels, int32_t locations)
    {
        // Assigning replaces the whole static list with default entries, so no level or location
        // of an earlier test survives.
        CCampaign::m_Levels.assign(static_cast<size_t>(levels), CCampaign::CLevelInfo());
        CCampaign::m_Locations.assign(static_cast<size_t>(locations), CCampaign::CLocationInfo());
    }

    static void Configure(int32_t perLocation, int32_t fromLevel)
    {
        // The properties are declared before the text is loaded, and LoadProperties then takes the
        // values from the same reader.
        kelvo::CXmlDataReader reader;
        CPearlCreator::DeclareProperties(reader);
        // The second row holds a different from_level, 9. After Configure(5, 3) the tests expect
        // 3, so the first row has to win.
        reader.LoadText("<data><pearl_creator pearls_per_location=\"" + std::to_string(perLocation) + "\" from_level=\""
                + std::to_string(fromLevel) + "\"/><pearl_creator from_level=\"9\"/></data>",
            "config.xml");
        CPearlCreator::LoadProperties(reader, nullptr);
    }

    static int32_t Sum(std::vector<int32_t> const& levels, size_t first, size_t last)
    {
        // The last index is included, hence the + 1: Sum(levels, 0, 9) adds up levels 1 to 10, the
        // ten levels of the first location.
        return std::accumulate(levels.begin() + static_cast<std::ptrdiff_t>(first),
            levels.begin() + static_cast<std::ptrdiff_t>(last) + 1, 0);
    }
};

TEST_F(PearlCreator, EachLocationSpreadsItsPearlsAfterTheFirstPearlLevel)
{
    // Of three locations two spread pearls, each over its own ten levels, so the 20 levels carry 2
    // x 5 = 10 pearls.
    MakeCampaign(20, 3);
    Configure(5, 3);
    EXPECT_EQ(CPearlCreator::m_PearlsPerLocation, 5);
    EXPECT_EQ(CPearlCreator::m_FromLevel, 3);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        kelvo::SeedRandom(seed);
        CPearlCreator creator;
        std::vector<int32_t> const& levels = creator.GetPearlLevels();
        ASSERT_EQ(levels.size(), 20u);
        // Levels 1 and 2 get none, level 3 its 2, and 3 more lie on levels 4 to 10.
        EXPECT_EQ(levels[0] + levels[1], 0) << seed;
        EXPECT_EQ(Sum(levels, 0, 9), 5) << seed;
        EXPECT_EQ(levels[2], 2) << seed;
        EXPECT_EQ(Sum(levels, 10, 19), 5) << seed;
        // No location's fifth level gets one, and none gets more than 3.
        EXPECT_EQ(levels[4] + levels[14], 0) << seed;
        for (size_t level = 0; level < levels.size(); ++level) {
            EXPECT_LE(levels[level], 3) << seed << " " << level;
            EXPECT_EQ(creator.GetLevelPearls(static_cast<int32_t>(level)), levels[level]);
        }
        // Indexes just outside the list, -1 and 20, count as levels without pearls and raise no
        // error.
        EXPECT_EQ(creator.GetLevelPearls(-1), 0);
        EXPECT_EQ(creator.GetLevelPearls(20), 0);
    }
}

TEST_F(PearlCreator, TheSampleDataSpreadsFivePearlsFromLevelThree)
{
    kelvo::CXmlDataReader reader;
    CPearlCreator::DeclareProperties(reader);
    // This is the game's own configuration, so a change to its pearl_creator values has to be
    // followed by the two numbers below.
    reader.LoadFile(std::string(FLOEWARD_TEST_DATA) + "/../../data/properties/config.xml");
    CPearlCreator::LoadProperties(reader, nullptr);
    EXPECT_EQ(CPearlCreator::m_PearlsPerLocation, 5);
    EXPECT_EQ(CPearlCreator::m_FromLevel, 3);
}

TEST_F(PearlCreator, PearlsPastWhatTheLevelsHoldAreDropped)
{
    MakeCampaign(20, 3);
    // Forty is more than either location can hold: the first takes 2 + 6 x 3 = 20, the second 9 x
    // 3 = 27. Both end up full, so the result is the same whatever the seed.
    Configure(40, 3);
    kelvo::SeedRandom(7);
    CPearlCreator creator;
    std::vector<int32_t> expected(20, 3);
    // The from-level keeps its 2; before it and on the fifth levels none.
    expected[0] = expected[1] = expected[4] = expected[14] = 0;
    expected[2] = 2;
    EXPECT_EQ(creator.GetPearlLevels(), expected);
}

TEST_F(PearlCreator, AFirstPearlLevelOutsideTheCampaignOrAShortLocationStayInside)
{
    struct Case {
        int32_t m_FromLevel;
        int32_t m_Levels;
        // Zero-based index of the from-level once it is brought into range: 99 on 20 levels
        // becomes level 20, which is index 19.
        size_t m_TwoAt;
    };
    // The from-level is brought into 1 to the level count; a location short of
    // ten levels spreads over those it has.
    Case const cases[] = { { 0, 20, 0 }, { -4, 20, 0 }, { 99, 20, 19 }, { 2, 14, 1 }, { 12, 12, 11 } };
    for (Case const& c : cases) {
        MakeCampaign(c.m_Levels, 3);
        Configure(5, c.m_FromLevel);
        kelvo::SeedRandom(3);
        CPearlCreator creator;
        std::vector<int32_t> const& levels = creator.GetPearlLevels();
        ASSERT_EQ(levels.size(), static_cast<size_t>(c.m_Levels));
        EXPECT_GE(levels[c.m_TwoAt], 2) << c.m_FromLevel;
        for (int32_t const pearls : levels)
            EXPECT_LE(pearls, 3);
    }
    // Without levels there is nothing to spread.
    MakeCampaign(0, 0);
    EXPECT_TRUE(CPearlCreator().GetPearlLevels().empty());
}

TEST_F(PearlCreator, TheDistributionIsSavedAndTheListingGoesToTheUserFolder)
{
    MakeCampaign(20, 3);
    Configure(5, 3);
    // The game's folder does not exist yet; the listing makes it.
    Engine::SetAppDataFolder((Data() / "Company" / "Game").string());
    // The listing is written during construction, so the switch is on just around the constructor.
    // It is static and would otherwise stay on for later tests.
    CPearlCreator::s_LogEnabled = true;
    kelvo::SeedRandom(11);
    CPearlCreator creator;
    CPearlCreator::s_LogEnabled = false;
    std::string const listing = Engine::Testing::ReadFile(CPearlCreator::ListingPath());
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // listing begins.
    EXPECT_EQ(listing.rfind("level 1: 0\nlevel 2: 0\nlevel 3: ", 0), 0u) << listing;
    EXPECT_NE(listing.find("level 20: "), std::string::npos);
    EXPECT_EQ(CPearlCreator::ListingPath(), (Data() / "Company" / "Game" / "pearls.txt").string());
    Engine::SetAppDataFolder("");

    int32_t row = -1;
    std::string const text = SaveToText(
        m_Root / "game.sav", [&] { return creator.Save(); }, row);
    EXPECT_EQ(row, 0);
    kelvo::save::g_Reader->LoadText(text, "game.sav");
    // With the campaign emptied, a new creator has no levels of its own, so the list compared
    // below can come only from the saved row.
    MakeCampaign(0, 0);
    CPearlCreator loaded;
    loaded.Load(row);
    EXPECT_EQ(loaded.GetPearlLevels(), creator.GetPearlLevels());
    // The save holds the single row 0, so row 1 must be refused.
    EXPECT_THROW(loaded.Load(1), kelvo::CDataError);
}

}

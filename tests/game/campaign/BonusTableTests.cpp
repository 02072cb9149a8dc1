/*
 * Checks how a bonus type is drawn from a level's weights, how types map to stock slots, how bonus
 * rows become prices and scores, and what taking a bonus changes for the player. The code under
 * test works on shared state: the campaign's bonuses and levels, the player record and the loaded
 * constants. The fixture therefore resets that state before each test, and its helpers then set
 * the weights, the water condition or the bonus rows that a test needs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/play/element/Bonus.h"
#include "game/play/element/Element.h"
#include "game/player/PlayerInfo.h"
#include "game/player/ProfileManager.h"
#include "tests/support/ScratchFolder.h"

using kelvo::CBonus;
using kelvo::CCampaign;

namespace {

class BonusTable : public ::testing::Test {
protected:
    BonusTable()
    {
        // The player record, bonuses and levels outlive a test, so what the one before left must
        // go first.
        kelvo::CPlayerInfo::Instance() = kelvo::CPlayerInfo();
        CCampaign::m_Bonuses.clear();
        // The running level's record, whichever way the player data counts it.
        CCampaign::m_Levels.assign(2, CCampaign::CLevelInfo());
        // Number 1 names record 1 when counted from 0 and record 0 when counted from 1, and both
        // exist.
        kelvo::CPlayerInfo::Instance().m_LevelNumber = 1;
        SetWaterCondition("0.5");
    }

    void SetWaterCondition(std::string const& value)
    {
        std::string const path = m_Scratch.Write("constants.xml",
            "<data><constant group=\"bonus_piranhas\" name=\"water_condition\" value=\"" + value + "\"/></data>");
        // ASSERT_TRUE needs a function that returns void, so the load is checked here and not in
        // the constructor. A failure is recorded, but the caller goes on.
        ASSERT_TRUE(kelvo::CConstants::Instance().Load(path));
    }

    static void SetWeights(std::array<int32_t, 10> const& weights)
    {
        // Filling all the records keeps the draw independent of which one counts as the running
        // level.
        for (CCampaign::CLevelInfo& level : CCampaign::m_Levels)
            level.m_BonusChances = weights;
    }

    // The types of a hundred draws from the seed, counted per type.
    static std::array<int, 10> Draws(uint32_t seed)
    {
        // Seeding anew makes the counts repeatable and independent of earlier draws.
        kelvo::SeedRandom(seed);
        std::array<int, 10> counts{};
        // The type indexes the counts directly, so it must lie in 0 to 9.
        for (int draw = 0; draw < 100; ++draw)
            ++counts[static_cast<size_t>(CBonus::ChooseRandomType())];
        return counts;
    }

    static void ReadBonuses(std::string const& rows)
    {
        kelvo::CXmlDataReader reader;
        // The tables are declared before the text is loaded, and LoadAll then takes the rows from
        // the reader.
        CBonus::DeclareProperties(reader);
        reader.LoadText("<data>" + rows + "</data>", "animals.xml");
        CBonus::LoadAll(reader, nullptr);
    }

    Engine::Testing::ScratchFolder m_Scratch;
};

TEST_F(BonusTable, SeededDrawsFollowTheWeightsAndCountNegativeOnesAsNone)
{
    struct Case {
        char const* m_What;
        std::array<int32_t, 10> m_Weights;
        std::array<int, 10> m_Expected;
    };
    // Short lists are filled up with zeros, so { 0, 0, 0, 100 } also demands that types 4 to 9
    // never come. In the last case the 32768 parts of type 1 take the values 0 to 32767, and the
    // 500 of type 9 begin only at 32768.
    Case const cases[] = {
        // The third weight belongs to the medusa, type 3.
        { "weight 2 alone", { 0, 0, 4 }, { 0, 0, 0, 100 } },
        { "negative neighbours", { -50, -7, 4, 0, -1 }, { 0, 0, 0, 100 } },
        { "all zero", {}, { 100 } },
        { "all negative", { -1, -2, -3, -4, -5, -6, -7, -8, -9, -10 }, { 100 } },
        // Past the generator's range the types beyond it are never drawn.
        { "past 32767", { 0, 32768, 0, 0, 0, 0, 0, 0, 0, 500 }, { 0, 100 } },
    };
    for (Case const& c : cases) {
        SetWeights(c.m_Weights);
        EXPECT_EQ(Draws(17), c.m_Expected) << c.m_What;
    }
    // A mixed table gives only its weighted types, snail and medusa swapped.
    SetWeights({ 0, 1, 1, 1, 0, 0, 1 });
    // Weights 1, 2, 3 and 6 stand for types 1, 3, 2 and 6, so types 0, 4 and 5 must stay at 0.
    std::array<int, 10> const mixed = Draws(5);
    EXPECT_EQ(mixed[0] + mixed[4] + mixed[5], 0);
    EXPECT_EQ(mixed[1] + mixed[2] + mixed[3] + mixed[6], 100);
    EXPECT_GT(mixed[2], 0);
    EXPECT_GT(mixed[3], 0);
}

TEST_F(BonusTable, TheSharkComesOnlyWhileTheStreamIsFullEnough)
{
    // Between levels the stream counts as full.
    SetWeights({ 0, 0, 0, 0, 0, 3 });
    // The full stream counts as 1, so a condition of 1 is just met and 1.01 is just missed.
    SetWaterCondition("1");
    EXPECT_EQ(Draws(2)[CBonus::SHARK], 100);
    SetWaterCondition("1.01");
    // A hit of the shark's range gives none, not another type.
    EXPECT_EQ(Draws(2)[CBonus::NONE], 100);
}

TEST_F(BonusTable, TypesAndStockSlotsMapBothWays)
{
    struct Case {
        int32_t m_Type;
        int32_t m_Slot;
    };
    // Slot 5 lies past the five stock slots 0 to 4 and stands for types that are not stocked. No
    // type leads to slot 3, and that slot leads back to type 0.
    Case const types[] = { { 0, 5 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 4, 4 }, { 5, 5 }, { 9, 5 }, { 10, 5 }, { -1, 5 } };
    for (Case const& c : types)
        EXPECT_EQ(CBonus::TypeToSlot(c.m_Type), c.m_Slot) << c.m_Type;
    Case const slots[] = { { 1, 0 }, { 2, 1 }, { 3, 2 }, { 0, 3 }, { 4, 4 }, { 0, 5 }, { 0, -1 } };
    for (Case const& c : slots)
        EXPECT_EQ(CBonus::SlotToType(c.m_Slot), c.m_Type) << c.m_Slot;
}

TEST_F(BonusTable, RowsGivePricesStocksScoresAndAnimalNames)
{
    // A row's place gives its type, so the empty first row is type 0. Commas, blanks and
    // semicolons all part the animal names, and a cell of separators alone gives no name.
    ReadBonuses(R"(<bonus/>
        <bonus animals="pufferfish, globe;blow" chance="4" cost="20" count="2" score="100" from_level="3" min_percent="0.25"/>
        <bonus animals=" ,;" cost="-5" count="x" score="7"/>
        <bonus animals="medusa" cost="30" count="1" score="150"/>
        <bonus animals="crab" cost="40" count="1" score="200"/>)");
    ASSERT_EQ(CCampaign::m_Bonuses.size(), 5u);
    kelvo::BonusInfo const& puffer = CCampaign::m_Bonuses[1];
    EXPECT_EQ(puffer.m_Animals, (std::vector<std::string>{ "pufferfish", "globe", "blow" }));
    EXPECT_EQ(puffer.m_Chance, 4);
    EXPECT_EQ(puffer.m_FromLevel, 3);
    EXPECT_FLOAT_EQ(puffer.m_MinPercent, 0.25f);
    EXPECT_TRUE(CCampaign::m_Bonuses[2].m_Animals.empty());
    EXPECT_TRUE(CCampaign::m_Bonuses[0].m_Animals.empty());

    struct Case {
        int32_t m_Type;
        int32_t m_Cost;
        int32_t m_Count;
        int32_t m_Score;
    };
    // The count "x" reads 0 while the cost -5 is kept. Types 5, 10 and -1 have no row among the
    // five and read 0 throughout.
    Case const cases[]
        = { { 1, 20, 2, 100 }, { 2, -5, 0, 7 }, { 4, 40, 1, 200 }, { 5, 0, 0, 0 }, { -1, 0, 0, 0 }, { 10, 0, 0, 0 } };
    for (Case const& c : cases) {
        EXPECT_EQ(CBonus::GetCost(c.m_Type), c.m_Cost) << c.m_Type;
        EXPECT_EQ(CBonus::GetCount(c.m_Type), c.m_Count) << c.m_Type;
        EXPECT_EQ(CBonus::GetScore(c.m_Type), c.m_Score) << c.m_Type;
    }
    // A negative type carries no animal.
    EXPECT_EQ(CBonus(nullptr, -1).GetAnimal(), "");
}

TEST_F(BonusTable, TheSampleDataFreesAnimalsItDescribes)
{
    kelvo::CXmlDataReader reader;
    CBonus::DeclareProperties(reader);
    // The animal table is declared here as well, because the test needs the ids to compare the
    // bonus names with.
    reader.DefineTable("animal");
    reader.DefineColumn("animal", "id", "");
    reader.LoadFile(std::string(FLOEWARD_TEST_DATA) + "/../../data/properties/animals.xml");
    CBonus::LoadAll(reader, nullptr);
    // Seven rows cover types 0 to 6. The assertion ends the test before the loop below could index
    // past them.
    ASSERT_GE(CCampaign::m_Bonuses.size(), 7u);
    std::vector<std::string> ids;
    for (int32_t row = 0; row < reader.GetRowCount("animal"); ++row) {
        std::string id;
        reader.GetRow("animal", row, id);
        ids.push_back(id);
    }
    for (int32_t type = CBonus::PUFFERFISH; type <= CBonus::GOLDY; ++type) {
        kelvo::BonusInfo const& info = CCampaign::m_Bonuses[static_cast<size_t>(type)];
        ASSERT_FALSE(info.m_Animals.empty()) << type;
        for (std::string const& name : info.m_Animals)
            EXPECT_NE(std::find(ids.begin(), ids.end(), name), ids.end()) << name;
        EXPECT_GT(CBonus::GetScore(type), 0) << type;
    }
    // The four stocked kinds can be bought.
    for (int32_t slot : { 0, 1, 2, 4 })
        EXPECT_GT(CBonus::GetCost(CBonus::SlotToType(slot)), 0) << slot;
}

TEST_F(BonusTable, TakingABonusCountsItScoresAndStocksItsSlot)
{
    ReadBonuses(R"(<bonus/><bonus animals="pufferfish" score="100"/><bonus animals="snail" score="100"/>
        <bonus animals="medusa" score="150"/><bonus animals="crab" score="200"/><bonus animals="shark" score="250"/>
        <bonus animals="goldy" score="500"/>)");
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    kelvo::CProfile profile("Anna");
    // The manager keeps a pointer to this local profile, so it is set back to null before the test
    // ends.
    kelvo::CProfileManager::Instance().m_CurrentProfile = &profile;
    kelvo::CElement owner(3, 0, 0);
    owner.m_Pos = Engine::Vector2(200.0f, 300.0f);
    CBonus(&owner, CBonus::CRAB).Award();
    CBonus(&owner, CBonus::GOLDY).Award();
    CBonus(&owner, CBonus::NONE).Award();
    // 200 for the crab and 500 for the goldy; type 0 adds no score and frees no animal.
    EXPECT_EQ(player.m_Statistic.m_Score, 700);
    EXPECT_EQ(player.m_Statistic.m_AnimalsFreed, 2);
    EXPECT_EQ(profile.m_CountFreeAnimals, 2);
    // The crab stocks slot 4; the goldy stocks nothing.
    EXPECT_EQ(player.m_BonusCount, (std::array<int32_t, 5>{ 0, 0, 0, 0, 1 }));
    CBonus(&owner, CBonus::MEDUSA).Award();
    // The medusa is type 3 and goes to slot 2. Slot 5 has no count and reads 0.
    EXPECT_EQ(player.GetBonusCount(2), 1);
    EXPECT_EQ(player.GetBonusCount(5), 0);
    kelvo::CProfileManager::Instance().m_CurrentProfile = nullptr;
}

}

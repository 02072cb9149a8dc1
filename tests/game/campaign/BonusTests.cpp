/*
 * Checks the drawing of a random bonus type against a level's weights, and the award, assignment
 * and ownership of a bonus. The tests write straight into the campaign's and the player's shared
 * records, so each sets the values it depends on first.
 */
#include <gtest/gtest.h>

#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/play/element/Bonus.h"
#include "game/play/element/Element.h"
#include "game/player/PlayerInfo.h"

using kelvo::CBonus;
using kelvo::CCampaign;

TEST(Bonus, RandomTypesFollowTheLevelsWeightsInSpreadsheetOrder)
{
    CCampaign::m_Levels.assign(1, CCampaign::CLevelInfo());
    kelvo::CPlayerInfo::Instance().m_LevelNumber = 0;
    struct Case {
        int m_Weight;
        int32_t m_Type;
    };
    // The weights stand as none, pufferfish, medusa, snail, crab, shark, goldy, 7, 8, 9.
    Case const cases[] = { { 0, CBonus::NONE }, { 1, CBonus::PUFFERFISH }, { 2, CBonus::MEDUSA }, { 3, CBonus::SNAIL },
        { 4, CBonus::CRAB }, { 5, CBonus::SHARK }, { 6, CBonus::GOLDY }, { 9, 9 } };
    kelvo::SeedRandom(3);
    for (Case const& c : cases) {
        // With a single weight above zero, each draw must give that type, whatever the seed.
        CCampaign::m_Levels[0].m_BonusChances = {};
        CCampaign::m_Levels[0].m_BonusChances[c.m_Weight] = 7;
        EXPECT_EQ(CBonus::ChooseRandomType(), c.m_Type) << c.m_Weight;
        EXPECT_EQ(CBonus(nullptr, CBonus::kRandom).GetType(), c.m_Type) << c.m_Weight;
    }
    // Without weights or without a record of the level there is no bonus.
    CCampaign::m_Levels[0].m_BonusChances = {};
    EXPECT_EQ(CBonus::ChooseRandomType(), CBonus::NONE);
    // One level record exists, so number 5 has none.
    kelvo::CPlayerInfo::Instance().m_LevelNumber = 5;
    EXPECT_EQ(CBonus::ChooseRandomType(), CBonus::NONE);
}

TEST(Bonus, AwardingScoresTheRowAndAssignmentKeepsTheOwner)
{
    // Three rows cover types 0 to 2; types 7 and 12 lie beyond them.
    CCampaign::m_Bonuses.assign(3, kelvo::BonusInfo());
    CCampaign::m_Bonuses[2].m_Score = 150;
    CCampaign::m_Bonuses[2].m_Animals = { "snail" };
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    player.m_Statistic.m_Score = 0;
    CBonus bonus(nullptr, CBonus::SNAIL);
    EXPECT_EQ(bonus.GetAnimal(), "snail");
    bonus.Award();
    EXPECT_EQ(player.m_Statistic.m_Score, 150);
    // Types without a row score nothing.
    EXPECT_EQ(CBonus::GetScore(7), 0);
    EXPECT_EQ(CBonus::GetScore(12), 0);
    kelvo::CElement owner(5, 0, 0);
    CBonus other(&owner, CBonus::NONE);
    // The assignment brings over the type, while the target stays with its own element.
    other = bonus;
    EXPECT_EQ(other.GetType(), CBonus::SNAIL);
    EXPECT_EQ(other.m_Owner, &owner);
    // The empty element carries no bonus whatever it is given.
    kelvo::CElement empty(0, 0, 0);
    // Element type 0 is the empty one, so the snail asked for is turned into none.
    EXPECT_EQ(CBonus(&empty, CBonus::SNAIL).GetType(), CBonus::NONE);
}

/*
 * Checks how insertions, won levels and level results become trophies, medals and counters in the
 * current profile. Win copies an Outcome into the player's flags and statistic and then calls
 * CheckTrophies, while other tests call CheckTrophies or CheckLevelTrophies directly. Trophy t is
 * bit t of m_TrophyFlags, and the constant that sets its threshold is numbered t + 1. Counters and
 * streaks add up in the profile from call to call, so the order of the calls inside a test
 * matters.
 */
#include "game/play/Level.h"
#include "tests/game/player/PlayerFixture.h"

using kelvo::CPlayerInfo;
using kelvo::CProfile;

namespace {

// The level flags and statistic of a won level.
struct Outcome {
    bool burnt = false;
    bool bonusUsed = false;
    bool bonusBought = false;
    bool blizzard = false;
    // One animal is freed by default, because a win with none freed breaks the free-animals streak
    // just as a missed animal does.
    int32_t animalsFreed = 1;
    bool animalMissed = false;
    bool uncaught = false;
    bool inWater = false;
};

class Trophies : public PlayerTest {
protected:
    Trophies()
        : m_Profile(AddCurrent("Anna"))
    {
    }

    // Trophies count from 0: trophy 4 is the bit 1 << 4 = 16.
    bool Has(int32_t trophy) const { return (m_Profile.m_TrophyFlags & (1 << trophy)) != 0; }

    // Wins the ordinary level index with a fire element's insertion (which
    // counts no element); the result of the evaluation.
    bool Win(int32_t level, Outcome const& outcome = Outcome())
    {
        // Every field of the outcome is written on each call, so nothing of an earlier win carries
        // over into the next one.
        CPlayerInfo& player = Player();
        player.m_LevelNumber = level;
        player.m_IsBonusLevel = false;
        player.m_IsDestroyElementInFire = outcome.burnt;
        player.m_IsBuyBonus = outcome.bonusBought;
        player.m_IsNoCaughtElements = outcome.uncaught;
        player.m_IsInWaterElements = outcome.inWater;
        player.m_Statistic.m_AnyBonusUsed = outcome.bonusUsed;
        player.m_Statistic.m_FeedbackOccurred = outcome.blizzard;
        player.m_Statistic.m_AnimalsFreed = outcome.animalsFreed;
        player.m_Statistic.m_AnimalMissed = outcome.animalMissed;
        // The run and the combo are 0, so the trophies for those stay out of a plain win. Both
        // closing flags have to be true for a win.
        return player.CheckTrophies(3, 0, 0, true, true);
    }

    // The plain outcome with one flag set, or with no animal freed.
    static Outcome With(bool Outcome::*flag)
    {
        // The flag comes as a pointer to member: With(&Outcome::burnt) differs from the plain
        // outcome in burnt alone.
        Outcome outcome;
        outcome.*flag = true;
        return outcome;
    }
    static Outcome NoneFreed()
    {
        Outcome outcome;
        outcome.animalsFreed = 0;
        return outcome;
    }

    CProfile& m_Profile;
};

TEST_F(Trophies, InsertionsCountEveryKindButFireAndWater)
{
    // Trophy 8 now takes two counted insertions, trophy 9 one random one and trophy 15 three
    // counted ones.
    SetConstants({ { { "conditions_get_trophy", "9" }, "2" }, { { "conditions_get_trophy", "10" }, "1" },
        { { "conditions_get_trophy", "16" }, "3" } });
    CPlayerInfo& player = Player();
    EXPECT_FALSE(player.CheckTrophies(4, 0, 0, false, false));
    EXPECT_FALSE(player.CheckTrophies(3, 0, 0, false, false));
    EXPECT_EQ(m_Profile.m_CountInsertedElements, 0);
    EXPECT_FALSE(player.CheckTrophies(0, 0, 0, false, false));
    EXPECT_EQ(m_Profile.m_CountInsertedElements, 1);
    EXPECT_EQ(m_Profile.m_CountInsertedRandomElements, 0);
    // This is the second counted insertion and the first random one, so a single call gains
    // trophies 8 and 9.
    EXPECT_TRUE(player.CheckTrophies(1, 0, 0, false, false));
    EXPECT_EQ(m_Profile.m_CountInsertedRandomElements, 1);
    EXPECT_TRUE(Has(8));
    EXPECT_TRUE(Has(9));
    EXPECT_FALSE(Has(15));
    EXPECT_TRUE(player.CheckTrophies(2, 0, 0, false, false));
    EXPECT_TRUE(Has(15));
    // New trophies gather over several calls: bits 8 and 9 come from one insertion, bit 15 from
    // the next.
    EXPECT_EQ(m_Profile.m_NewTrophyFlags, (1 << 8) | (1 << 9) | (1 << 15));
    // A trophy is gained once.
    EXPECT_FALSE(player.CheckTrophies(1, 0, 0, false, false));
}

TEST_F(Trophies, RunsAndCombos)
{
    CPlayerInfo& player = Player();
    EXPECT_FALSE(player.CheckTrophies(4, 14, 0, false, false));
    EXPECT_EQ(m_Profile.m_MaxCountBetweenWaterElements, 14);
    // The profile keeps the longest run, so a run of 3 leaves the 14 alone.
    EXPECT_FALSE(player.CheckTrophies(4, 3, 0, false, false));
    EXPECT_EQ(m_Profile.m_MaxCountBetweenWaterElements, 14);
    EXPECT_TRUE(player.CheckTrophies(4, 15, 0, false, false));
    EXPECT_TRUE(Has(6));

    // A combo on an insertion that does not win gains only the large-combo
    // trophy, and only from its threshold.
    EXPECT_FALSE(player.CheckTrophies(2, 0, 5, false, false));
    EXPECT_FALSE(Has(11));
    EXPECT_TRUE(player.CheckTrophies(2, 0, 6, false, false));
    EXPECT_TRUE(Has(12));
    // Any combo on the winning insertion.
    player.m_LevelNumber = 3;
    // A combo of 1 is below the 6 that trophy 12 needs, yet it is enough for trophy 11 because
    // this insertion wins.
    EXPECT_TRUE(player.CheckTrophies(2, 0, 1, true, true));
    EXPECT_TRUE(Has(11));
}

TEST_F(Trophies, WinsWithoutLostOrFallingElements)
{
    Outcome both = With(&Outcome::uncaught);
    both.inWater = true;
    Win(0, both);
    EXPECT_FALSE(Has(7));
    EXPECT_FALSE(Has(10));
    // Elements in the water do not hold back trophy 7, only trophy 10.
    Win(1, With(&Outcome::inWater));
    EXPECT_TRUE(Has(7));
    EXPECT_FALSE(Has(10));
    Win(2);
    EXPECT_TRUE(Has(10));
}

TEST_F(Trophies, StreaksCountConsecutiveWinsAndStartAgainAfterTheirTrophy)
{
    // Without burning: levels 0, 0 again, 1 and 2.
    Win(0);
    // The streak is a set of level indexes, so winning level 0 twice counts once.
    Win(0);
    EXPECT_EQ(m_Profile.m_LevelsWithoutDestroyElements, (std::set<int32_t>{ 0 }));
    Win(1);
    EXPECT_FALSE(Has(1));
    // The third different level reaches the threshold, which gains the trophy and empties the set.
    Win(2);
    EXPECT_TRUE(Has(1));
    EXPECT_TRUE(m_Profile.m_LevelsWithoutDestroyElements.empty());
    Win(3);
    Win(4, With(&Outcome::burnt));
    EXPECT_TRUE(m_Profile.m_LevelsWithoutDestroyElements.empty());
}

TEST_F(Trophies, AMedalEarnedBeforeNeitherCountsNorBreaksItsStreak)
{
    Win(0);
    EXPECT_EQ(m_Profile.m_LevelsWithoutUseBonus, (std::set<int32_t>{ 0 }));
    // 7 is three medal bits together, 1 + 2 + 4.
    EXPECT_EQ(m_Profile.GetLevelMedalFlags(0), 7);
    Win(1);
    // Level 0 again: its star was earned, so the streak stays as it is.
    Win(0);
    EXPECT_EQ(m_Profile.m_LevelsWithoutUseBonus, (std::set<int32_t>{ 0, 1 }));
    EXPECT_EQ(m_Profile.m_LevelsWithFreeAllAnimals, (std::set<int32_t>{ 0, 1 }));
    EXPECT_EQ(m_Profile.m_LevelsWithoutBlizzard, (std::set<int32_t>{ 0, 1 }));
    // Using a bonus there breaks it; the earned star stays.
    Outcome broken = NoneFreed();
    // With no animal freed, a bonus used and a blizzard, one win breaks all three streaks.
    broken.bonusUsed = true;
    broken.blizzard = true;
    Win(0, broken);
    EXPECT_TRUE(m_Profile.m_LevelsWithoutUseBonus.empty());
    EXPECT_TRUE(m_Profile.m_LevelsWithFreeAllAnimals.empty());
    EXPECT_TRUE(m_Profile.m_LevelsWithoutBlizzard.empty());
    EXPECT_EQ(m_Profile.GetLevelMedalFlags(0), 7);
}

TEST_F(Trophies, EachStreakTrophyByItsCondition)
{
    struct Case {
        char const* what;
        int32_t trophy;
        Outcome kept;
        Outcome broken;
    };
    Case const cases[] = {
        { "free animals", 2, {}, With(&Outcome::animalMissed) },
        { "free animals, none freed", 2, {}, NoneFreed() },
        { "blizzard", 3, {}, With(&Outcome::blizzard) },
        { "use bonus", 4, {}, With(&Outcome::bonusUsed) },
        { "buy bonus", 5, {}, With(&Outcome::bonusBought) },
    };
    for (Case const& c : cases) {
        // The reset is needed between cases: a win that breaks one streak keeps the others, so the
        // first case also gains trophies 3, 4 and 5, and these would fail the later checks that
        // the trophy is not yet held.
        m_Profile.StartNewGame();
        m_Profile.m_TrophyFlags = 0;
        // Buying counts from level index 2, the first at which a bonus can be
        // bought ("can_buy_bonus_level" 3).
        Win(2, c.kept);
        Win(3, c.kept);
        // Levels 2 and 3 make two wins and level 4 empties the streak. Without that break, level 5
        // would be the third win and bring the trophy; with it, 5, 6 and 7 are the three that
        // count.
        Win(4, c.broken);
        Win(5, c.kept);
        Win(6, c.kept);
        EXPECT_FALSE(Has(c.trophy)) << c.what;
        Win(7, c.kept);
        EXPECT_TRUE(Has(c.trophy)) << c.what;
    }
    m_Profile.StartNewGame();
    Win(0);
    Win(1);
    // Levels 0 and 1 come before a bonus can be bought, so winning them without buying adds
    // nothing.
    EXPECT_TRUE(m_Profile.m_LevelsWithoutBuyBonus.empty());
}

TEST_F(Trophies, AMissingThresholdGainsNothing)
{
    SetConstants({ { { "conditions_get_trophy", "2" }, "" }, { { "conditions_get_trophy", "14" }, "" } });
    for (int32_t level = 0; level < 5; ++level)
        Win(level);
    EXPECT_FALSE(Has(1));
    // The streak runs on past three levels, since no trophy comes to empty it.
    EXPECT_EQ(m_Profile.m_LevelsWithoutDestroyElements.size(), 5u);
    EXPECT_FALSE(Player().CheckLevelTrophies(0, 100));
    EXPECT_FALSE(Has(13));
}

TEST_F(Trophies, PearlsAndBirds)
{
    CPlayerInfo& player = Player();
    EXPECT_FALSE(player.CheckLevelTrophies(9, 49));
    // The second argument adds pearls, 49 + 1 = 50, and the first adds birds, 9 + 1 = 10 in the
    // next call.
    EXPECT_TRUE(player.CheckLevelTrophies(0, 1));
    EXPECT_TRUE(Has(13));
    EXPECT_TRUE(player.CheckLevelTrophies(1, 0));
    EXPECT_TRUE(Has(14));
    EXPECT_EQ(m_Profile.m_CountPearls, 50);
    EXPECT_EQ(m_Profile.m_CountBirds, 10);
}

TEST_F(Trophies, BonusLevelsCountWhileTheLevelIsWinning)
{
    CPlayerInfo& player = Player();
    // The level is not handed to the player, yet its m_Winning decides whether a bonus level
    // counts.
    kelvo::CLevel level(nullptr);
    player.m_IsBonusLevel = true;
    for (int32_t bonus = 0; bonus < 10; ++bonus) {
        player.m_LevelNumber = 100 + bonus;
        level.m_Winning = bonus != 3;
        player.CheckTrophies(0, 0, 0, true, true);
    }
    EXPECT_EQ(m_Profile.m_CompletedBonusLevels.size(), 9u);
    // A bonus level completed before does not count again, so the total stays at nine and the
    // trophy is still out of reach.
    player.m_LevelNumber = 100;
    level.m_Winning = true;
    player.CheckTrophies(0, 0, 0, true, true);
    EXPECT_FALSE(Has(0));
    // Level 103 was the one skipped above; it is the tenth different bonus level.
    player.m_LevelNumber = 103;
    EXPECT_TRUE(player.CheckTrophies(0, 0, 0, true, true));
    EXPECT_TRUE(Has(0));
    // A bonus level earns no medal.
    EXPECT_EQ(m_Profile.CountMedals(1), 0);
}

TEST_F(Trophies, TheTutorialChangesNothing)
{
    CPlayerInfo& player = Player();
    kelvo::CLevel level(nullptr);
    kelvo::CCampaign::CLevelInfo tutorial;
    tutorial.m_Number = kelvo::CCampaign::kTutorialNumber;
    level.m_LevelInfo = &tutorial;
    // A run of 20, a combo of 9, 20 birds and 200 pearls all lie above the thresholds met in the
    // other tests, so only the tutorial can explain that nothing is gained.
    EXPECT_FALSE(player.CheckTrophies(1, 20, 9, true, true));
    EXPECT_FALSE(player.CheckLevelTrophies(20, 200));
    EXPECT_EQ(m_Profile.m_CountInsertedElements, 0);
    EXPECT_EQ(m_Profile.m_CountPearls, 0);
    EXPECT_EQ(m_Profile.m_TrophyFlags, 0);
}

TEST_F(Trophies, TheLastLevelsWinCompletesTheCampaign)
{
    CPlayerInfo& player = Player();
    Win(kLevels - 2);
    EXPECT_FALSE(Has(16));
    player.m_LevelNumber = kLevels - 1;
    // On the last level neither an ordinary insertion nor one with only the first closing flag set
    // completes the campaign.
    player.CheckTrophies(2, 0, 0, false, false);
    player.CheckTrophies(2, 0, 0, true, false);
    EXPECT_FALSE(Has(16));
    Win(kLevels - 1);
    EXPECT_TRUE(Has(16));

    // A campaign of two levels whose last is a bonus level.
    UseCampaign(2);
    m_Profile.StartNewGame();
    // Trophy 16 is already held from the first half and has to go before it can be gained again.
    m_Profile.m_TrophyFlags = 0;
    kelvo::CLevel level(nullptr);
    level.m_Winning = true;
    // Levels count from 0, so index 1 is the last of two.
    player.m_LevelNumber = 1;
    player.m_IsBonusLevel = true;
    EXPECT_TRUE(player.CheckTrophies(0, 0, 0, true, true));
    EXPECT_TRUE(Has(16));
}

TEST_F(Trophies, NoCurrentProfileNoTrophies)
{
    kelvo::CProfileManager::Instance().m_CurrentProfile = nullptr;
    EXPECT_FALSE(Player().CheckTrophies(1, 20, 9, true, true));
    EXPECT_FALSE(Player().CheckLevelTrophies(20, 200));
    EXPECT_FALSE(Player().HasNewTrophies());
}

}

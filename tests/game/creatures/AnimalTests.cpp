/*
 * Checks how animals come into being: path texts and level locations are parsed, table rows become
 * prototypes, and clones of these enter the aquarium by name, at random, as bonus releases or from
 * an earlier level's infos. The prototype tables, paths and bonus counts are static members of
 * CAnimal, so rows have to be loaded before a create call can find them, and clones join the
 * aquarium the fixture built. A few tests then run the first updates and look at size, state,
 * clicks and the depth tint. Random results come from one seeded generator, so a test can prove
 * how many draws were taken by comparing the value that follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/core/app/Random.h"
#include "game/creatures/AnimalComponents.h"
#include "tests/game/creatures/AnimalFixture.h"

using kelvo::CAnimal;

namespace {

// A creeper, a fish and a bonus fish with plain set-up texts.
constexpr char const* kCreeperRow = R"(<animal id="crab" type="creeper" behavior="60 20 20" move="SWIM 30 1 3 0"
    rotate="SWIM" think="SWIM 100 200 2 0" logo_image="STILL" scale="1 1" min_z="40" max_z="60" min_y="600"
    max_y="700"/>)";

class Animals : public AnimalFixture {
protected:
    // The generator's next value after skipping that many draws from a fresh seed.
    static int32_t DrawAfter(uint32_t seed, int skipped)
    {
        // Reseeding throws away the generator's current state, so a caller has to take its own
        // next value before it calls this for comparison.
        kelvo::SeedRandom(seed);
        for (int i = 0; i < skipped; ++i)
            kelvo::Rand();
        return kelvo::Rand();
    }
};

struct PathCase {
    char const* m_Text;
    std::vector<Engine::Vector2> m_Points;
};

class PathTexts : public testing::TestWithParam<PathCase> { };

}

TEST_P(PathTexts, GiveTheirCompletedPointsSortedByX)
{
    PathCase const& test = GetParam();
    CAnimal::Path const path = CAnimal::Path::Parse(test.m_Text);
    // The sizes must agree before the loop runs, since it indexes both lists by the parsed path's
    // count.
    ASSERT_EQ(path.m_Points.size(), test.m_Points.size()) << test.m_Text;
    for (size_t i = 0; i < path.m_Points.size(); ++i)
        EXPECT_EQ(path.m_Points[i], test.m_Points[i]) << test.m_Text << " point " << i;
}

// A last number without a partner is dropped, so "1 2 3 " gives one point. The expected
// 2147483647.0f rounds to 2147483648 as a float, and so does the int range's end once it is stored
// as a coordinate, which is why the two compare equal.
INSTANTIATE_TEST_SUITE_P(Animals, PathTexts,
    testing::Values(PathCase{ "0 600 900 650 ", { { 0, 600 }, { 900, 650 } } },
        // Digits running to the end of the text are no number.
        PathCase{ "0 600 900 650", { { 0, 600 } } }, PathCase{ "10,20;30,40 ", { { 10, 20 }, { 30, 40 } } },
        // A minus sign is a separator like any other.
        PathCase{ "-5 10 ", { { 5, 10 } } }, PathCase{ "1 2 3 ", { { 1, 2 } } }, PathCase{ "", {} },
        PathCase{ "900 650 0 600 ", { { 0, 600 }, { 900, 650 } } },
        // A number too long for an int holds at the int range's end.
        PathCase{ "99999999999999999999 1 ", { { 2147483647.0f, 1 } } }));

TEST_F(Animals, PathEvaluationInterpolatesInsideAndHoldsTheEndsOutside)
{
    // The blank at the end matters: without it the 650 would not count as a number and the path
    // would have a single point.
    CAnimal::Path const path = CAnimal::Path::Parse("0 600 900 650 ");
    // 450 is halfway from 0 to 900, so the result is halfway from 600 to 650.
    EXPECT_EQ(path.Evaluate(450), 625);
    EXPECT_EQ(path.Evaluate(-10), 600);
    EXPECT_EQ(path.Evaluate(900), 650);
    EXPECT_EQ(path.Evaluate(1000), 650);
    // A path without points has no end to hold and gives 0.
    EXPECT_EQ(CAnimal::Path().Evaluate(5), 0);
}

TEST_F(Animals, LevelSetUpKeepsThePathOfTheLastTextWithPointsAndTakesTheBonusCounts)
{
    kelvo::CCampaign::CLocationInfo location;
    // The second text holds no points and must not wipe out the two that the first one gave.
    location.m_Paths = { "0 600 900 650 ", "" };
    // A lone number makes no pair, so the bonus path stays empty.
    location.m_BonusPaths = { "5 " };
    // The two counts differ so that a mix-up would show: count 2 ends in s_BonusCount and count 1
    // in s_FirstBonusCount.
    location.m_BonusAnimalCount2 = 3;
    location.m_BonusAnimalCount1 = 2;
    kelvo::CCampaign::CLevelInfo level;
    level.m_Location = &location;
    CAnimal::SetupLevel(level);
    EXPECT_EQ(CAnimal::s_Path.m_Points.size(), 2u);
    EXPECT_EQ(CAnimal::s_BonusPath.m_Points.size(), 0u);
    EXPECT_EQ(CAnimal::s_BonusCount, 3);
    EXPECT_EQ(CAnimal::s_FirstBonusCount, 2);

    // A level without location changes nothing.
    CAnimal::SetupLevel(kelvo::CCampaign::CLevelInfo());
    EXPECT_EQ(CAnimal::s_Path.m_Points.size(), 2u);
}

TEST_F(Animals, PrototypesTakeTheirRowsWeightsAndRanges)
{
    // The rows cover a full creeper, one whose weights are all zero, and a fish whose behavior
    // text carries two more numbers after its three weights.
    LoadPrototypes(std::string(kCreeperRow) + Row("idle", "creeper", "behavior=\"0 0 0\"")
        + Row("fishy", "fish", "behavior=\"1 2 3 4.5 0.25\" scale=\"0.5\" min_z=\"10\" max_z=\"20\""));
    ASSERT_EQ(CAnimal::s_Prototypes.size(), 3u);

    // A cast to a reference throws when the type is wrong, so a row that became another kind fails
    // the test here.
    auto const& crab = dynamic_cast<kelvo::CCreeperAnimal const&>(*CAnimal::s_Prototypes.at("crab"));
    // The weights 60, 20 and 20 are stacked end to end: each range starts where the one before it
    // stops, and the last one ends at the total of 100.
    EXPECT_EQ(crab.m_Controller.m_Total, 100);
    EXPECT_EQ(crab.m_Controller.m_Ranges[0], (std::array<int32_t, 2>{ 0, 60 }));
    EXPECT_EQ(crab.m_Controller.m_Ranges[1], (std::array<int32_t, 2>{ 60, 80 }));
    EXPECT_EQ(crab.m_Controller.m_Ranges[2], (std::array<int32_t, 2>{ 80, 100 }));
    EXPECT_EQ(crab.m_Mover.m_Speed, 30.0f);
    EXPECT_EQ(crab.m_Thinker.m_MaxRepeat, 2);
    EXPECT_TRUE(crab.m_LogoImage.m_Flags & kelvo::CImage::STOP_ANIMATION);
    // A prototype itself stays inactive; its clones are the ones switched on.
    EXPECT_FALSE(crab.m_Active);
    EXPECT_TRUE(crab.m_IsFalling);

    auto const& idle = dynamic_cast<kelvo::CCreeperAnimal const&>(*CAnimal::s_Prototypes.at("idle"));
    EXPECT_EQ(idle.m_Controller.m_Total, 0);
    // An empty scale keeps 1 and 1; empty z columns give [0, 0].
    EXPECT_EQ(idle.m_MinScale, 1.0f);
    EXPECT_EQ(idle.m_MaxScale, 1.0f);
    EXPECT_EQ(idle.m_MinZ, 0);
    EXPECT_EQ(idle.m_MaxZ, 0);

    auto const& fish = dynamic_cast<kelvo::CFishAnimal const&>(*CAnimal::s_Prototypes.at("fishy"));
    // The weights 1, 2 and 3 add up to 6; the 4.5 and 0.25 behind them are not part of the total.
    EXPECT_EQ(fish.m_Controller.m_Total, 6);
    EXPECT_EQ(fish.m_Controller.m_Amplitude, 4.5f);
    EXPECT_EQ(fish.m_Controller.m_Frequency, 0.25f);
    // A scale text with one number keeps the second at 1.
    EXPECT_EQ(fish.m_MinScale, 0.5f);
    EXPECT_EQ(fish.m_MaxScale, 1.0f);
}

TEST_F(Animals, RowsOfUnknownTypesAndQuotedIdsAreSkippedAndARepeatedIdKeepsTheFirst)
{
    // Of these eight rows one plain prototype remains: the unknown type and the two ids with a
    // quote are dropped, "twin" counts once, and the bonus rows go to a table of their own.
    LoadPrototypes(Row("seal", "mammal", "") + Row("it's", "fish", "") + Row("say&quot;hi", "fish", "")
        + Row("twin", "creeper", "move=\"SWIM 10 1 1 0\"") + Row("twin", "creeper", "move=\"SWIM 99 1 1 0\"")
        + Row("b1", "bonus_fish", "") + Row("b2", "bonus_creeper", "") + Row("b1", "bonus_octopus", ""));
    EXPECT_EQ(CAnimal::s_Prototypes.size(), 1u);
    auto const& twin = dynamic_cast<kelvo::CCreeperAnimal const&>(*CAnimal::s_Prototypes.at("twin"));
    // The speeds 10 and 99 tell the two "twin" rows apart.
    EXPECT_EQ(twin.m_Mover.m_Speed, 10.0f);
    // Bonus ids are listed in row order, a repeated one twice; its first
    // prototype stays.
    EXPECT_EQ(CAnimal::s_BonusNames, (std::vector<std::string>{ "b1", "b2", "b1" }));
    // The second "b1" row asks for an octopus, so finding a fish shows that it did not replace the
    // first.
    EXPECT_TRUE(dynamic_cast<kelvo::CBonusFishAnimal*>(CAnimal::s_BonusPrototypes.at("b1").get()));
}

TEST_F(Animals, SetUpWordsAreCutAt511Characters)
{
    std::string const longId(600, 'W');
    LoadPrototypes(Row("long", "creeper", "rotate=\"" + longId + "\""));
    auto const& animal = dynamic_cast<kelvo::CCreeperAnimal const&>(*CAnimal::s_Prototypes.at("long"));
    EXPECT_EQ(animal.m_Rotater.m_Image.m_Id, std::string(511, 'W'));
}

TEST_F(Animals, RandomCloneOfTheOnlyPrototypeIsActiveOnALayerOfItsRange)
{
    // With no prototypes loaded there is nothing to choose from, and the result is null.
    EXPECT_EQ(CAnimal::CreateByName("random"), nullptr);
    LoadPrototypes(kCreeperRow);
    // The position is set on the prototype to show that a clone takes it over.
    CAnimal::s_Prototypes.at("crab")->m_Pos = Engine::Vector2(12.0f, 34.0f);
    std::set<int32_t> layers;
    // 200 clones over 21 possible layers are enough, with the fixed seed, to meet every layer from
    // 40 to 60, both ends included.
    for (int i = 0; i < 200; ++i) {
        CAnimal* animal = CAnimal::CreateByName("random");
        ASSERT_NE(animal, nullptr);
        EXPECT_EQ(animal->m_Id, "crab");
        EXPECT_TRUE(animal->m_Active);
        // The renderable base has a layer member of its own beside the animal's, and the two have
        // to agree after cloning.
        EXPECT_EQ(animal->kelvo::CLayerRenderable::m_Layer, animal->m_Layer);
        EXPECT_EQ(animal->m_Pos, Engine::Vector2(12.0f, 34.0f));
        EXPECT_TRUE(animal->m_Dir == 1 || animal->m_Dir == -1);
        layers.insert(animal->m_Layer);
    }
    EXPECT_EQ(*layers.begin(), 40);
    EXPECT_EQ(*layers.rbegin(), 60);
    EXPECT_EQ(layers.size(), 21u);
    EXPECT_EQ(m_Aquarium->m_Animals.size(), 200u);
    EXPECT_EQ(CAnimal::CreateByName("seal"), nullptr);
    // A name without a prototype must leave the aquarium's count as it was.
    EXPECT_EQ(m_Aquarium->m_Animals.size(), 200u);
}

TEST_F(Animals, BonusClonesAreSpreadOverTheWidthAndTheirHeights)
{
    LoadPrototypes(Row("b", "bonus_fish", "min_z=\"40\" max_z=\"60\" min_y=\"500\" max_y=\"520\""));
    for (int i = 0; i < 200; ++i) {
        CAnimal* animal = CAnimal::CreateBonusByName("b");
        ASSERT_NE(animal, nullptr);
        EXPECT_GE(animal->m_Pos.m_X, 0.0f);
        // The x range ends at 899, not 900.
        EXPECT_LE(animal->m_Pos.m_X, 899.0f);
        EXPECT_GE(animal->m_Pos.m_Y, 500.0f);
        EXPECT_LE(animal->m_Pos.m_Y, 520.0f);
    }
    // The plain table does not hold bonus prototypes.
    EXPECT_EQ(CAnimal::CreateByName("b"), nullptr);
}

TEST_F(Animals, ReversedRangesGiveTheirLowEndWithoutADraw)
{
    LoadPrototypes(Row("odd", "bonus_fish", "min_z=\"60\" max_z=\"40\" min_y=\"520\" max_y=\"500\""));
    // Seeding again right before the clone makes the draws countable from zero.
    kelvo::SeedRandom(7);
    CAnimal* animal = CAnimal::CreateBonusByName("odd");
    ASSERT_NE(animal, nullptr);
    EXPECT_EQ(animal->m_Layer, 60);
    EXPECT_EQ(animal->m_Pos.m_Y, 520.0f);
    // Two draws only: the direction and the x.
    int32_t const next = kelvo::Rand();
    // If one of the reversed ranges had drawn as well, the next value would be the fourth of the
    // sequence or later instead of the third.
    EXPECT_EQ(next, DrawAfter(7, 2));
    EXPECT_EQ(kelvo::RandRange(5, 5 - 1), 5);
    // The span between these two ends does not fit an int32_t, yet the first argument still has to
    // come back.
    EXPECT_EQ(kelvo::RandRange(INT32_MAX, INT32_MIN), INT32_MAX);
}

TEST_F(Animals, BonusReleaseSkipsTheStepsItHasTooFewNamesFor)
{
    CAnimal::s_BonusCount = 2;
    CAnimal::s_FirstBonusCount = 3;
    // Counts are set but no bonus names are loaded, so neither step can run.
    CAnimal::CreateBonusAnimals();
    EXPECT_TRUE(m_Aquarium->m_Animals.empty());

    LoadPrototypes(Row("first", "bonus_fish", "") + Row("second", "bonus_creeper", ""));
    CAnimal::CreateBonusAnimals();
    // Two names are enough for the first step, which adds s_FirstBonusCount = 3 animals. The step
    // for later names has none to pick from and adds nothing.
    EXPECT_EQ(m_Aquarium->m_Animals.size(), 3u);

    LoadPrototypes(Row("third", "bonus_octopus", ""));
    // The new aquarium is built before the old one is destroyed, and it receives the clones made
    // next.
    m_Aquarium = std::make_unique<kelvo::CAquarium>(nullptr);
    CAnimal::CreateBonusAnimals();
    // With a third name both steps run: 2 animals of the later kinds and 3 of the first two make
    // 5.
    ASSERT_EQ(m_Aquarium->m_Animals.size(), 5u);
    // The later kinds come first; only "third" is one of them.
    auto it = m_Aquarium->m_Animals.begin();
    EXPECT_EQ((*it++)->m_Id, "third");
    EXPECT_EQ((*it++)->m_Id, "third");
    for (; it != m_Aquarium->m_Animals.end(); ++it)
        EXPECT_NE((*it)->m_Id, "third");
}

TEST_F(Animals, EarlierLevelsAnimalsComeBackWhereTheyWereWithoutFalling)
{
    LoadPrototypes(kCreeperRow);
    std::vector<CAnimal::AnimalInfoT> infos(3);
    infos[0].m_Id = "crab";
    infos[0].m_Pos = Engine::Vector2(100.0f, 650.0f);
    infos[0].m_Direction = -1;
    infos[0].m_Layer = 55;
    // This id has no plain prototype, so its entry is passed over and the one after it is still
    // restored.
    infos[1].m_Id = "bonus_only";
    infos[2].m_Id = "crab";
    infos[2].m_Pos = Engine::Vector2(300.0f, 660.0f);
    // A null list is accepted and creates nothing: the count of 2 below comes from the second call
    // alone.
    CAnimal::CreateFromInfos(nullptr);
    CAnimal::CreateFromInfos(&infos);
    ASSERT_EQ(m_Aquarium->m_Animals.size(), 2u);
    CAnimal const& first = *m_Aquarium->m_Animals.front();
    EXPECT_EQ(first.m_Pos, Engine::Vector2(100.0f, 650.0f));
    EXPECT_EQ(first.m_Dir, -1);
    EXPECT_EQ(first.m_Layer, 55);
    // The prototype is set to fall, so the restore has to clear the flag.
    EXPECT_FALSE(first.m_IsFalling);
    EXPECT_EQ(m_Aquarium->m_Animals.back()->m_Pos, Engine::Vector2(300.0f, 660.0f));
    // What GetInfo returns matches the entry the animal was made from, so position, direction and
    // layer can be carried on to a further level.
    CAnimal::AnimalInfoT const info = first.GetInfo();
    EXPECT_EQ(info.m_Id, "crab");
    EXPECT_EQ(info.m_Direction, -1);
    EXPECT_EQ(info.m_Layer, 55);
}

TEST_F(Animals, FirstUpdateOnABonusLevelSizesByDepth)
{
    LoadPrototypes(Row("b", "bonus_fish", "move=\"SWIM 10 1 1 1\" min_z=\"40\" max_z=\"60\""));
    // The first update reads this flag from the player info. That object outlives the test, so the
    // flag is put back at the end.
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = true;
    // The lowest layer of the range gives half size and the highest gives full size.
    for (auto const& [layer, scale] : { std::pair{ 40, 0.5f }, std::pair{ 60, 1.0f } }) {
        CAnimal* animal = CAnimal::CreateBonusByName("b");
        // The layer is overwritten before the first update, because that update is where the size
        // is picked.
        animal->m_Layer = layer;
        animal->Update(0.0f);
        EXPECT_EQ(animal->m_Scale, scale);
        EXPECT_EQ(animal->m_State, CAnimal::MOVE);
    }
    kelvo::CPlayerInfo::Instance().m_IsBonusLevel = false;
}

TEST_F(Animals, AClickLastsOneUpdateAndTheRectangleHoldsItsTopLeftEdges)
{
    LoadPrototypes(kCreeperRow);
    // The half pixel in x shows the rounding: 100.5 less half the width of 40 is 80.5, and the
    // left edge lies at 80.
    auto& crab = Started<kelvo::CCreeperAnimal>("crab", Engine::Vector2(100.5f, 650.0f), false);
    crab.m_Thinker.m_OnMouse = 0;
    crab.SetState(CAnimal::THINK);
    crab.SetClicked();
    crab.Update(1.0f);
    EXPECT_FALSE(crab.m_IsClicked);

    // SWIM is 40 x 20: the rectangle runs from (80, 640) to (120, 660).
    EXPECT_TRUE(crab.HitTest(80, 640));
    EXPECT_FALSE(crab.HitTest(120, 640));
    EXPECT_FALSE(crab.HitTest(80, 660));
    // Mouse positions are fractional: 80.5 counts as column 80, the first one inside, while 120.5
    // counts as column 120, the first one outside.
    crab.MouseMove(80.5f, 640.0f);
    EXPECT_TRUE(crab.m_IsUnderMouse);
    crab.MouseMove(120.5f, 640.0f);
    EXPECT_FALSE(crab.m_IsUnderMouse);
}

TEST_F(Animals, OnABonusLevelTheDepthTintCoversTheSmallerAnimalsMore)
{
    // The tint grows with the missing size: at scale 0.5 it is half of 255, 127.5, cut to 127.
    // Scales above 1 would go negative and are held at 0, -0.5 would exceed 255 and is held there,
    // and a scale that is not a number gives 0.
    for (auto const& [scale, alpha] : { std::pair{ 1.0f, 0 }, std::pair{ 0.5f, 127 }, std::pair{ 1.5f, 0 },
             std::pair{ -0.5f, 255 }, std::pair{ std::nanf(""), 0 } })
        EXPECT_EQ(CAnimal::DepthAlpha(scale), alpha) << "scale " << scale;
}

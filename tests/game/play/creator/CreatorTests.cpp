/*
 * Drives the creator of stream pieces on a grid of 20 cells, where a placed piece fills 5 percent.
 * The tests set up the constants, the player's counters and the free slots of the stream, then
 * call CreateNext, Create or Update and look at the last piece in the stream. They follow a piece
 * through its stages: choosing and adjusting the chance table, drawing a type, giving it a kind or
 * a bonus, and handing it over. Random results are pinned by fixed seeds, by tables with a single
 * type or by percentages of 100.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/support/PathHelpers.h"

#include "game/core/app/Random.h"
#include "game/play/cursor/Cursor.h"
#include "game/player/PlayerInfo.h"
#include "game/player/ProfileManager.h"
#include "tests/game/play/creator/CreatorFixture.h"
#include "tests/support/ScratchFolder.h"

using kelvo::CElement;
using kelvo::CElementCreator;
using kelvo::ElementChances;

namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

Ranges RangesOf(ElementChances const& table)
{
    Ranges ranges;
    for (kelvo::ElementChance const& entry : table.m_Ranges)
        ranges.emplace_back(entry.m_First, entry.m_Last);
    return ranges;
}

class Creator : public CreatorFixture { };

}

TEST_F(Creator, LossCountersChooseTheBoosts)
{
    kelvo::ElementCreatorSettings& settings = kelvo::ElementCreatorSettings::s_Current;
    // Two lost levels in a row are enough for the lose boost. The three boosts differ from one
    // another, so the resulting ranges tell which one was applied.
    settings.must_lose_levels = 2;
    settings.lose_chance_boost = { 0.1f, 0.05f };
    settings.chance_boost = { 0.2f, 0.0f };
    settings.chance_boost_2 = { 0.0f, 0.2f };
    Ranges const plain = { { 0, 49 }, { 50, 79 }, { 80, 99 } };
    Ranges const lose = { { 0, 59 }, { 60, 94 }, { 95, 99 } };
    // The boost of 0.2 takes 20 from the third entry, which is exactly its width. It stays in the
    // table as an empty range whose last value is one below its first, { 100, 99 }.
    Ranges const retryOnce = { { 0, 69 }, { 70, 99 }, { 100, 99 } };
    Ranges const retryTwice = { { 0, 49 }, { 50, 99 }, { 100, 99 } };
    struct Case {
        char const* what;
        int32_t lostLevelCount, lastLostLevel, lostCount;
        uint32_t flags;
        Ranges chances, critical;
        bool loseFlag;
    };
    // A run of lost levels boosts both tables and sets the lowest flag bit, and that bit keeps the
    // boost going even when the count is back at 0. One loss of the current level boosts the
    // critical table alone; a second one boosts both, with the other pair of shares. Losses of
    // level 4 do not count here, since the creator is on level 0.
    Case const cases[] = {
        { "no losses", 0, -1, 0, 0, plain, plain, false },
        { "a run of lost levels", 2, -1, 0, 0, lose, lose, true },
        { "the lose flag kept from before", 0, -1, 0, 1, lose, lose, true },
        { "one loss of this level", 0, 0, 1, 0, plain, retryOnce, false },
        { "two losses of this level", 0, 0, 2, 0, retryTwice, retryTwice, false },
        { "losses of another level", 0, 4, 3, 0, plain, plain, false },
    };
    StartLevel(Chances({ { 3, 50 }, { 4, 30 }, { 5, 20 } }));
    for (Case const& c : cases) {
        kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
        player.m_LostLevelCount = c.lostLevelCount;
        player.m_LastLostLevel = c.lastLostLevel;
        player.m_LostCount = c.lostCount;
        // The flags are written for each case because SetChances may set the lose bit itself,
        // which would otherwise carry over into the next case.
        player.m_Flags = c.flags;
        m_Creator->SetChances(Chances({ { 3, 50 }, { 4, 30 }, { 5, 20 } }));
        EXPECT_EQ(RangesOf(m_Creator->m_Chances), c.chances) << c.what;
        EXPECT_EQ(RangesOf(m_Creator->m_CriticalChances), c.critical) << c.what;
        EXPECT_EQ((player.m_Flags & 1u) != 0, c.loseFlag) << c.what;
    }
}

TEST_F(Creator, FillCutsEachBandOnceAndOnlyTheTableDrawnFrom)
{
    // Constants name types from one, so "4 5 6" are the types 3, 4 and 5 of this level. They must
    // be added before StartLevel, which loads the constants.
    AddConstant("dynamic_chances", "group_1", "4 5 6");
    AddConstant("dynamic_chances", "percent_group_1", "10 20 30");
    StartLevel(Chances({ { 3, 50 }, { 4, 30 }, { 5, 20 } }));
    std::vector<kelvo::CGrid::grid_element*> placed;
    for (int32_t c = 0; c < 19; ++c)
        placed.push_back(Place(0, c, 0));

    // 19 of 20 cells: the jump past 85 percent applies only the 95 percent band.
    ElementChances table = m_Creator->m_Chances;
    m_Creator->ApplyFillReduction(table);
    // The 95 percent band cuts 30 percent: the widths 49, 29 and 19 shrink to 34, 20 and 13,
    // ending at 34, 54 and 67. Applying the 85 and 90 percent bands too would cut much deeper.
    EXPECT_EQ(RangesOf(table), (Ranges{ { 0, 34 }, { 34, 54 }, { 54, 67 } }));
    EXPECT_FALSE(m_Creator->m_Was85Percent);
    EXPECT_TRUE(m_Creator->m_Was95Percent);
    // The band is already marked as applied, so the second call leaves the total at 67.
    m_Creator->ApplyFillReduction(table);
    EXPECT_EQ(table.m_Total, 67);
    EXPECT_EQ(m_Creator->m_CriticalChances.m_Total, 100);

    // Pieces taken out bring the fill back into the lower bands, each applied once.
    ASSERT_TRUE(m_Grids.RemoveElement(&placed[18]->element));
    ASSERT_TRUE(m_Grids.RemoveElement(&placed[17]->element));
    // With 17 of 20 cells the fill is 85 percent, which is the first band with its 10 percent. The
    // copy starts from the full table again, as the cuts above went into a copy too.
    ElementChances fresh = m_Creator->m_Chances;
    m_Creator->ApplyFillReduction(fresh);
    EXPECT_EQ(RangesOf(fresh), (Ranges{ { 0, 44 }, { 44, 70 }, { 70, 87 } }));
    m_Creator->ApplyFillReduction(fresh);
    EXPECT_EQ(fresh.m_Total, 87);
}

TEST_F(Creator, CriticalTableServesWhenGridsAndStreamAreBothFullEnough)
{
    kelvo::ElementCreatorSettings::s_Current.grid_full_percents = 0.7f;
    kelvo::ElementCreatorSettings::s_Current.pipeline_full_percents = 0.8f;
    StartLevel(Chances({ { 3, 10 } }));
    // The two tables hold different types, so the type of the new piece shows which table it was
    // drawn from.
    m_Creator->m_CriticalChances = Chances({ { 4, 10 } });
    struct Case {
        int32_t cells, takenSlots, type;
    };
    // 15 of 20 cells are 75 percent, above the 70 asked for, and there the switch falls between 34
    // and 35 taken slots. 13 cells are only 65 percent, so even 43 taken slots do not bring in the
    // critical table.
    Case const cases[] = { { 15, 34, 3 }, { 15, 35, 4 }, { 13, 43, 3 } };
    for (Case const& c : cases) {
        // A rebuilt grid is empty, so Fill can start at the first cell in every case. The free
        // slots are set again as well, whatever the last piece took.
        Build({ MakeLayer(0, 0, RowCells(0, 0, 19)) });
        Fill(c.cells);
        m_Pipeline.m_FreeSpace = kelvo::CPipeline::kSlotCount - c.takenSlots;
        m_Creator->CreateNext(false);
        EXPECT_EQ(LastType(), c.type) << c.cells << " cells, " << c.takenSlots << " slots";
    }
}

TEST_F(Creator, WaterAndFireComeOnlyBelowTheirCountAndAboveTheirFill)
{
    AddConstant("water_element", "max_count", "1");
    AddConstant("water_element", "fill_percent", "10");
    AddConstant("fire_element", "max_count", "1");
    AddConstant("fire_element", "fill_percent", "10");
    ElementChances chances = Chances({ { 3, 1 } });
    // Water weighs 30000 against 1 for the only entry, so nearly every draw is water as long as
    // its weight counts.
    chances.m_WaterWeight = 30000;
    StartLevel(chances);
    Fill(1);

    // Below the water's fill the drawn water piece is skipped, and tried again.
    kelvo::SeedRandom(1);
    m_Creator->CreateNext(false);
    EXPECT_EQ(LastType(), -1);
    EXPECT_TRUE(m_Creator->m_SkippedCreation);
    // The skipped draw is still remembered as the last type, although no piece came of it.
    EXPECT_EQ(m_Creator->m_LastElem, CElementCreator::kWaterType);

    // Covers the cells 1 and 2, since the first argument is the end and not a count. Three cells
    // make 15 percent, above the 10 that water needs.
    Fill(3, 1);
    m_Creator->CreateNext(false);
    ASSERT_EQ(LastType(), CElementCreator::kWaterType);
    EXPECT_EQ(Last()->GetTypeElement(), CElement::WATER);
    // With one water piece in the stream only the entries remain to draw.
    for (int i = 0; i < 20; ++i) {
        // The one water piece has reached the maximum count, so its weight drops out. Twenty draws
        // in a row without water would be next to impossible if the 30000 still counted.
        m_Creator->CreateNext(false);
        EXPECT_EQ(LastType(), 3);
    }
    EXPECT_EQ(m_Pipeline.CountElementsOfType(CElementCreator::kWaterType), 1);
}

TEST_F(Creator, RepeatLimitZeroDrawsFiveTimesThenTakesTheType)
{
    StartLevel(Chances({ { 3, 10 } }));
    Fill(1);
    m_Creator->m_MaxRepeat = 0;
    // The table holds nothing but type 3, so with this as the last type every draw is a repeat.
    // The limit of 0 rejects it each time until the attempts run out.
    m_Creator->m_LastElem = 3;
    kelvo::SeedRandom(7);
    m_Creator->CreateNext(false);
    // The next random value serves as a fingerprint of how many were used up before it: the same
    // seed gives the same value here only after equally many draws.
    int32_t const afterFiveDraws = kelvo::Rand();
    EXPECT_EQ(LastType(), 3);
    EXPECT_EQ(m_Creator->m_RepeatNum, 1);

    // A repeat limit above the count takes the first draw: four values fewer.
    m_Creator->m_MaxRepeat = 5;
    // Four values are thrown away by hand and CreateNext draws the type once, which again makes
    // five. The next value therefore has to equal the one from the first run.
    kelvo::SeedRandom(7);
    for (int i = 0; i < 4; ++i)
        kelvo::Rand();
    m_Creator->CreateNext(false);
    EXPECT_EQ(kelvo::Rand(), afterFiveDraws);
    EXPECT_EQ(m_Creator->m_RepeatNum, 2);
}

TEST_F(Creator, ForcedTypeReplacesTheDrawUntilItEnds)
{
    StartLevel(Chances({ { 3, 10 } }));
    Fill(1);
    // Type 5 is not in the level's table, so both pieces can only come from the forced type; -1
    // hands the choice back to the draw.
    m_Creator->ForceElements(5);
    m_Creator->CreateNext(false);
    m_Creator->CreateNext(false);
    EXPECT_EQ(m_Pipeline.CountElementsOfType(5), 2);
    m_Creator->ForceElements(-1);
    m_Creator->CreateNext(false);
    EXPECT_EQ(LastType(), 3);
}

TEST_F(Creator, EmptyTablesAndDisabledCreatorMakeNothing)
{
    StartLevel(Chances({}));
    m_Creator->CreateNext(false);
    EXPECT_TRUE(m_Pipeline.m_Elements.empty());

    // A table cut to nothing (the critical one here) has no value to draw.
    StartLevel(Chances({ { 3, 10 } }));
    // An entry of width 0 gives the range 0 to -1 and a total of 0. The entry is there, but there
    // is no number that could be drawn for it.
    m_Creator->m_CriticalChances = Chances({ { 3, 0 } });
    m_Creator->CreateNext(false);
    EXPECT_TRUE(m_Pipeline.m_Elements.empty());

    // The critical table is made usable again first, so that the disabled creator is the only
    // reason left for no piece.
    m_Creator->m_CriticalChances = m_Creator->m_Chances;
    m_Creator->m_Enabled = false;
    m_Creator->CreateNext(false);
    EXPECT_TRUE(m_Pipeline.m_Elements.empty());
}

TEST_F(Creator, KindsFollowTheLimitsInPlay)
{
    StartLevel(Chances({ { 3, 10 } }));
    // At 100 percent the draw for a special kind always succeeds, so the limits alone decide what
    // comes out.
    Creation().m_ChangingPercent = 100;
    Fill(1);
    ASSERT_NE(Place(0, 1, 0, 4, CElement::RAINBOW), nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m_Pipeline.AddElement(CElement(3, 0, CElement::CHANGING), 0.0f, 0.0f, false));
    // Four changing pieces in the stream and one rainbow piece placed: no
    // fifth changing piece, but the same draw gives a rainbow one.
    m_Creator->CreateNext(false);
    EXPECT_EQ(Last()->GetTypeElement(), CElement::RAINBOW);
    // A type that is never a rainbow piece comes plain.
    m_Creator->ForceElements(7);
    m_Creator->CreateNext(false);
    EXPECT_EQ(Last()->GetTypeElement(), CElement::PLAIN);
    // One placed and four in the stream: no more rainbow pieces.
    m_Creator->ForceElements(3);
    // The rainbow piece made two calls earlier is still in the stream, so three more bring it to
    // four; the plain piece of type 7 does not count.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_Pipeline.AddElement(CElement(4, 0, CElement::RAINBOW), 0.0f, 0.0f, false));
    m_Creator->CreateNext(false);
    EXPECT_EQ(Last()->GetTypeElement(), CElement::PLAIN);
}

TEST_F(Creator, TheCarriedPieceCountsTowardTheChangingLimit)
{
    StartLevel(Chances({ { 3, 10 } }));
    Creation().m_ChangingPercent = 100;
    Fill(1);
    ASSERT_NE(Place(0, 1, 0, 4, CElement::RAINBOW), nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_Pipeline.AddElement(CElement(3, 0, CElement::CHANGING), 0.0f, 0.0f, false));
    // Three in the stream and one placed leave room for a fifth changing
    // piece, unless the player carries one.
    kelvo::CCursor cursor;
    cursor.m_Element = CElement(3, 0, CElement::CHANGING);
    // The player keeps a pointer to this local cursor, so it has to be cleared before the test
    // ends.
    kelvo::CPlayerInfo::Instance().SetCursor(&cursor);
    m_Creator->CreateNext(false);
    // The carried piece brings the count to five: three in the stream, one placed and one on the
    // cursor.
    EXPECT_EQ(Last()->GetTypeElement(), CElement::RAINBOW);
    kelvo::CPlayerInfo::Instance().SetCursor(nullptr);
    // Takes out the rainbow piece just made. Left in the stream it would count as the fifth in
    // place of the carried one, and the second call could not give a changing piece.
    m_Pipeline.RemoveElement(Last(), false, false);
    m_Creator->CreateNext(false);
    EXPECT_EQ(Last()->GetTypeElement(), CElement::CHANGING);
}

TEST_F(Creator, OneAnimalPieceFromHalfFill)
{
    StartLevel(Chances({ { 3, 10 } }));
    // 10 of 20 cells are exactly 50 percent, so the limit itself already counts as half full.
    Fill(10);
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    kelvo::CProfile profile("Anna");
    // The profile is a local object behind a shared pointer field, so the last line of the test
    // sets that field back to null.
    kelvo::CProfileManager::Instance().m_CurrentProfile = &profile;
    m_Creator->CreateNext(false);
    int32_t const animal = Last()->m_Bonus.GetType();
    // The animal is drawn at random; the bonus types 6 to 8 are the possible ones, and which of
    // them comes does not matter here.
    EXPECT_GE(animal, 6);
    EXPECT_LE(animal, 8);
    EXPECT_TRUE(player.m_Statistic.m_SpecialElementGiven);
    EXPECT_EQ(profile.m_TotalCountAnimals, 1);
    m_Creator->CreateNext(false);
    EXPECT_EQ(Last()->m_Bonus.GetType(), kelvo::CBonus::NONE);
    EXPECT_EQ(profile.m_TotalCountAnimals, 1);
    kelvo::CProfileManager::Instance().m_CurrentProfile = nullptr;
}

TEST_F(Creator, UpdateCreatesOnTheIntervalAtOnceOnAnEmptyStreamAndAgainAfterASkip)
{
    StartLevel(Chances({ { 3, 10 } }), 500.0f);
    Fill(1);
    // The stream is empty, so 10 ms are enough for the first piece, and the wait then starts from
    // the full interval of 500.
    m_Creator->Update(10.0f);
    ASSERT_EQ(m_Pipeline.EnumElements(), 1);
    EXPECT_FLOAT_EQ(m_Creator->m_TimeLeftToCreate, 500.0f);
    // Marks slots as taken, so that the stream does not count as empty and the interval has to run
    // out: 499 ms leave 1, and the next update uses it up.
    m_Pipeline.m_FreeSpace = 40;
    m_Creator->Update(499.0f);
    EXPECT_EQ(m_Pipeline.EnumElements(), 1);
    m_Creator->Update(1.0f);
    EXPECT_EQ(m_Pipeline.EnumElements(), 2);

    // A refused hand-over is tried again in the next update.
    m_Pipeline.m_FreeSpace = 40;
    // A fading stream refuses new pieces. SkipPause ends the wait, so the single millisecond that
    // follows is enough to make the attempt.
    m_Pipeline.m_Fading = true;
    m_Creator->SkipPause();
    m_Creator->Update(1.0f);
    EXPECT_TRUE(m_Creator->m_SkippedCreation);
    m_Pipeline.m_Fading = false;
    m_Pipeline.m_FreeSpace = 40;
    // Only 1 ms passes here, far less than the interval, so the piece comes from the skip flag,
    // which the successful hand-over clears.
    m_Creator->Update(1.0f);
    EXPECT_EQ(m_Pipeline.EnumElements(), 3);
    EXPECT_FALSE(m_Creator->m_SkippedCreation);
}

TEST_F(Creator, ScriptCreateMakesWaterAndFireAlwaysPlain)
{
    StartLevel(Chances({ { 3, 10 } }));
    struct Case {
        int32_t type, kind, bonus;
        int32_t madeKind, madeBonus;
    };
    // Types 18 and 19 bring their own kind and drop both the kind and the bonus asked for, while
    // an ordinary type such as 4 keeps them.
    Case const cases[] = {
        { 18, CElement::RAINBOW, 5, CElement::WATER, 0 },
        { 19, CElement::PLAIN, 2, CElement::FIRE, 0 },
        { 4, CElement::CHANGING, 2, CElement::CHANGING, 2 },
    };
    for (Case const& c : cases) {
        m_Creator->Create(c.type, c.kind, c.bonus);
        ASSERT_EQ(LastType(), c.type);
        EXPECT_EQ(Last()->GetTypeElement(), c.madeKind) << c.type;
        EXPECT_EQ(Last()->m_Bonus.GetType(), c.madeBonus) << c.type;
    }
    // Pieces made by a direct call do not enter the record of the last type, so they have no
    // effect on the repeat limit of later draws.
    EXPECT_EQ(m_Creator->m_LastElem, -1);
}

TEST_F(Creator, BonusLevelRowGetsPlainPiecesWithoutWaterOrFire)
{
    ElementChances chances = Chances({ { 3, 1 } });
    chances.m_WaterWeight = 30000;
    chances.m_FireWeight = 2000;
    kelvo::CCampaign::CLevelInfo& level = StartLevel(chances);
    level.m_IsBonus = true;
    // StartLevel has already set up the creator from the record before it was marked as a bonus
    // level, so Init has to run again.
    m_Creator->Init(level);
    // 12 of 20 cells are 60 percent, past the half from which an ordinary level gives an animal
    // piece, so the missing bonus below is due to the bonus level.
    Fill(12);
    m_Creator->Update(1.0f);
    // Pieces of a bonus level are kept in a row of their own, so LastType and Last, which look at
    // the ordinary stream, would not see them.
    ASSERT_EQ(m_Pipeline.m_BonusElements.size(), 1u);
    CElement const& piece = m_Pipeline.m_BonusElements.back();
    EXPECT_EQ(piece.m_Type, 3);
    EXPECT_EQ(piece.GetTypeElement(), CElement::PLAIN);
    EXPECT_EQ(piece.m_Bonus.GetType(), kelvo::CBonus::NONE);
}

TEST_F(Creator, ComputedChancesWeighTypesByFitAndLocationAndLogWithTheSwitchOnly)
{
    // The group name counts locations from one, so "loc2" belongs to the location with index 1 set
    // below. The names count types from one: type 3 gets the factor 2 and type 4 the factor 0.5,
    // while type 5 has no row and ends with a width of 0.
    AddConstant("element_chance_koef_loc2", "4", "2");
    AddConstant("element_chance_koef_loc2", "5", "0.5");
    std::filesystem::path const user = m_Root / "user";
    Engine::SetAppDataFolder(user.string());
    kelvo::CChancesLog::s_LogEnabled = true;

    ElementChances chances = Chances({ { 3, 1 }, { 4, 1 }, { 5, 1 } });
    // The ranges are emptied so that any width found later must have been computed by Init.
    for (kelvo::ElementChance& entry : chances.m_Ranges)
        entry.m_First = entry.m_Last = 0;
    kelvo::CCampaign::CLevelInfo& level = StartLevel(chances);
    kelvo::CCampaign::CLocationInfo location;
    location.m_Index = 1;
    level.m_Location = &location;
    level.m_ChancesComputed = true;
    Creation().m_WaterWeight = 10;
    m_Creator->Init(level);
    // The table and the log are finished once Init returns. Both settings are shared by the whole
    // program and are put back before the first check that could end the test early.
    kelvo::CChancesLog::s_LogEnabled = false;
    Engine::SetAppDataFolder("");

    // Nothing has been placed since Init, so this call gives the same percentage that the
    // computation used. With a fit of 100, for example, the widths would be 200, 50 and 0, the
    // total 250 and the water weight at 10 percent 25.
    int32_t const fit = m_Grids.GetPlacementPercent(CElement(3, 0, CElement::PLAIN));
    ASSERT_GT(fit, 0);
    // The record keeps the computed table; the creator draws from it.
    EXPECT_EQ(RangesOf(level.m_Chances),
        (Ranges{ { 0, 2 * fit }, { 2 * fit, 2 * fit + fit / 2 }, { 2 * fit + fit / 2, 2 * fit + fit / 2 } }));
    EXPECT_EQ(m_Creator->m_Chances.m_Total, 2 * fit + fit / 2);
    EXPECT_EQ(m_Creator->m_Chances.m_WaterWeight, (2 * fit + fit / 2) / 10);

    std::string const log = Engine::Testing::ReadFile(user / "chances.txt");
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // log begins. Type 3 appears there as number 4, because the log counts types from one too.
    EXPECT_EQ(log.rfind("Уровень: 1\n\nЛьдинка4 - " + std::to_string(2 * fit), 0), 0u) << log;
    EXPECT_NE(log.find("Льдинка6 - 0 ("), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(m_Root / "chances.txt"));
}

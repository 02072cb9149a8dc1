/*
 * Checks the arithmetic on the tables that pieces are drawn from: boosting the first two entries,
 * finding the type for a drawn number, laying out computed weights and cutting them as the grid
 * fills. A table is a row of number ranges with a total, and the water and fire weights follow
 * directly after that total. Ranges written by hand have inclusive ends that do not touch, while
 * computed ones share their ends, so several cases run on both forms. The last tests read the
 * reduction groups from a constants file and compare the log text written along the way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/support/PathHelpers.h"
#include "game/core/data/Constants.h"
#include "game/play/creator/ChanceTables.h"
#include "tests/support/ScratchFolder.h"

using kelvo::ElementChance;
using kelvo::ElementChances;

namespace {

// Stands in for a table entry without its type, so that whole tables can be compared and printed
// as lists of ranges.
struct Range {
    int32_t first;
    int32_t last;
    bool operator==(Range const& other) const { return first == other.first && last == other.last; }
};

std::ostream& operator<<(std::ostream& out, Range const& range)
{
    return out << "[" << range.first << ", " << range.last << "]";
}

// Entries of types 0, 1, 2, ... with the given ranges.
ElementChances Table(std::vector<Range> const& ranges, int32_t total)
{
    ElementChances table;
    for (size_t i = 0; i < ranges.size(); ++i)
        table.m_Ranges.push_back({ static_cast<int32_t>(i), ranges[i].first, ranges[i].last });
    // The total is passed in and not derived from the ranges, because hand-written ranges end at
    // total - 1 and computed ones at the total itself.
    table.m_Total = total;
    return table;
}

std::vector<Range> RangesOf(ElementChances const& table)
{
    std::vector<Range> ranges;
    for (ElementChance const& entry : table.m_Ranges)
        ranges.push_back({ entry.m_First, entry.m_Last });
    return ranges;
}

}

TEST(ChanceBoost, FirstTwoEntriesGainTheirShareAndTheRestShrinks)
{
    struct Case {
        char const* what;
        std::vector<Range> before;
        int32_t total;
        Engine::Vector2 boost;
        std::vector<Range> after;
        int32_t totalAfter;
    };
    // The boost is a share of the total. In the first case 0.1 and 0.05 of 100 add 10 and 5, so
    // the widths 50 and 30 become 60 and 35, and the third entry pays for both: 20 - 15 = 5,
    // giving 95 to 99. With a single entry there is nothing to take from, and the table stays as
    // it was.
    Case const cases[] = {
        { "three entries", { { 0, 49 }, { 50, 79 }, { 80, 99 } }, 100, { 0.1f, 0.05f },
            { { 0, 59 }, { 60, 94 }, { 95, 99 } }, 100 },
        { "one entry", { { 0, 99 } }, 100, { 0.1f, 0.05f }, { { 0, 99 } }, 100 },
        { "no boost", { { 0, 49 }, { 50, 79 }, { 80, 99 } }, 100, { 0.0f, 0.0f }, { { 0, 49 }, { 50, 79 }, { 80, 99 } },
            100 },
        { "no boost on computed ranges", { { 0, 50 }, { 50, 80 }, { 80, 100 } }, 100, { 0.0f, 0.0f },
            { { 0, 50 }, { 50, 80 }, { 80, 100 } }, 100 },
        // Computed ranges share their ends, so the first two can hold more than
        // the total: nothing is left to shrink and the third keeps its width.
        { "nothing beyond the first two", { { 0, 50 }, { 50, 100 }, { 100, 100 } }, 100, { 0.1f, 0.1f },
            { { 0, 60 }, { 61, 121 }, { 122, 122 } }, 123 },
    };
    for (Case const& c : cases) {
        ElementChances table = Table(c.before, c.total);
        // The boost moves entries only; the two weights must come through unchanged.
        table.m_WaterWeight = 7;
        table.m_FireWeight = 3;
        kelvo::ApplyChanceBoost(table, c.boost);
        EXPECT_EQ(RangesOf(table), c.after) << c.what;
        EXPECT_EQ(table.m_Total, c.totalAfter) << c.what;
        EXPECT_EQ(table.m_WaterWeight, 7) << c.what;
        EXPECT_EQ(table.m_FireWeight, 3) << c.what;
    }
}

TEST(ChanceDraw, EntriesThenWaterThenFireEachBelowItsUpperBound)
{
    ElementChances table = Table({ { 0, 49 }, { 50, 99 } }, 100);
    table.m_Ranges[1].m_Type = 6;
    struct Case {
        int32_t r, water, fire, type;
    };
    // With the total 100, water 10 and fire 5, the numbers 0 to 99 belong to the entries, 100 to
    // 109 to water (18) and 110 to 114 to fire (19). From 115 on nothing is drawn and the result
    // is -1.
    Case const cases[] = {
        { 0, 10, 5, 0 },
        { 99, 10, 5, 6 },
        { 100, 10, 5, 18 },
        { 109, 10, 5, 18 },
        { 110, 10, 5, 19 },
        { 114, 10, 5, 19 },
        { 115, 10, 5, -1 },
        // The water weight is 0 once the stream holds enough water pieces: the
        // value just past the entries is no water piece but fire.
        { 100, 0, 5, 19 },
        { 100, 0, 0, -1 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(kelvo::FindDrawnType(table, c.r, c.water, c.fire), c.type) << c.r << " " << c.water << " " << c.fire;

    // A shared end belongs to the earlier entry; an entry of type -1 stops the
    // search and leaves the value to the water and fire weights.
    ElementChances shared = Table({ { 0, 10 }, { 10, 20 } }, 20);
    EXPECT_EQ(kelvo::FindDrawnType(shared, 10, 0, 0), 0);
    shared.m_Ranges[0].m_Type = -1;
    EXPECT_EQ(kelvo::FindDrawnType(shared, 5, 3, 0), 18);
}

TEST(DynamicChances, WeightsLaidOutEndToEndAndScaledUnderTheRandomRange)
{
    kelvo::CChancesLog off(false);
    ElementChances table = Table({ { 0, 0 }, { 0, 0 }, { 0, 0 } }, 0);
    // The widths 0, 50 and 30 are added up as they come, so each range begins where the one before
    // it ended. The 10 and 20 are percentages of the total: 80 gives a water weight of 8 and a
    // fire weight of 16.
    kelvo::BuildDynamicChances(table, { 0, 50, 30 }, 10, 20, 3, off);
    EXPECT_EQ(RangesOf(table), (std::vector<Range>{ { 0, 0 }, { 0, 50 }, { 50, 80 } }));
    EXPECT_EQ(table.m_Total, 80);
    EXPECT_EQ(table.m_WaterWeight, 8);
    EXPECT_EQ(table.m_FireWeight, 16);
    // A first entry of width 0 still takes the draw 0.
    EXPECT_EQ(kelvo::FindDrawnType(table, 0, 0, 0), 0);

    ElementChances large = Table({ { 0, 0 }, { 0, 0 } }, 0);
    // The weights sum to 35000, and water and fire at 10 percent each bring that to 42000, above
    // 32767. Everything is scaled by 32767 / 42000: 20000 becomes 15603 and 15000 becomes 11702,
    // each rounded down, which ends the second range at 27305. With 2730 twice on top the sum is
    // 32765.
    kelvo::BuildDynamicChances(large, { 20000, 15000 }, 10, 10, 3, off);
    EXPECT_EQ(RangesOf(large), (std::vector<Range>{ { 0, 15603 }, { 15603, 27305 } }));
    EXPECT_EQ(large.m_Total, 27305);
    EXPECT_EQ(large.m_WaterWeight, 2730);
    EXPECT_EQ(large.m_FireWeight, 2730);
    EXPECT_LE(large.m_Total + large.m_WaterWeight + large.m_FireWeight, 32767);
}

TEST(FillReduction, EachGroupLosesItsPercentOfTheBand)
{
    kelvo::ChanceReductionGroups groups;
    groups.m_TypeGroups[0] = 1;
    groups.m_TypeGroups[1] = 1;
    groups.m_TypeGroups[2] = 1;
    groups.m_GroupPercents[1] = { 10, 50, 100 };
    kelvo::CChancesLog off(false);

    ElementChances table = Table({ { 0, 49 }, { 50, 79 }, { 80, 99 } }, 100);
    // The width is taken as last - first, so the range 0 to 49 counts as 49. Band 0 takes 10
    // percent and the rest is rounded down: 49 leaves 44, 29 leaves 26 and 19 leaves 17. Laid end
    // to end they reach 44, 70 and 87.
    kelvo::ReduceChances(table, groups, 0, off);
    EXPECT_EQ(RangesOf(table), (std::vector<Range>{ { 0, 44 }, { 44, 70 }, { 70, 87 } }));
    EXPECT_EQ(table.m_Total, 87);

    // A type in no group keeps its width; a band of 100 percent takes all.
    groups.m_TypeGroups[1] = -1;
    ElementChances cut = Table({ { 0, 49 }, { 50, 79 }, { 80, 99 } }, 100);
    kelvo::ReduceChances(cut, groups, 2, off);
    EXPECT_EQ(RangesOf(cut), (std::vector<Range>{ { 0, 0 }, { 0, 29 }, { 29, 29 } }));
    EXPECT_EQ(cut.m_Total, 29);
}

class ChanceConstants : public Engine::Testing::ScratchFolderTest {
protected:
    void LoadConstants(std::string const& rows)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on with whatever
        // constants are loaded.
        ASSERT_TRUE(kelvo::CConstants::Instance().Load(m_Scratch.Write("constants.xml", "<data>" + rows + "</data>")));
    }
};

TEST_F(ChanceConstants, GroupsCountTypesFromOneAndTakeTheLaterGroup)
{
    // Types in the file count from one, so "1" sets type 0. The minus sign does not make a
    // negative number: "-3" still puts type 2 in the first group. Type 1 is named in both groups
    // and ends in the second, "20" sets type 19, and 21 and 0 name no type.
    LoadConstants(R"(<constant group="dynamic_chances" name="group_1" value="1, 2 -3"/>
        <constant group="dynamic_chances" name="group_2" value="2 21 0 20"/>
        <constant group="dynamic_chances" name="percent_group_1" value="10 20 30"/>
        <constant group="dynamic_chances" name="percent_group_2" value="5"/>)");
    kelvo::ChanceReductionGroups const groups = kelvo::ChanceReductionGroups::FromConstants();
    EXPECT_EQ(groups.m_TypeGroups[0], 0);
    EXPECT_EQ(groups.m_TypeGroups[1], 1);
    EXPECT_EQ(groups.m_TypeGroups[2], 0);
    EXPECT_EQ(groups.m_TypeGroups[19], 1);
    EXPECT_EQ(groups.m_TypeGroups[3], -1);
    EXPECT_EQ(groups.PercentOf(0, 2), 30);
    EXPECT_EQ(groups.PercentOf(1, 0), 5);
    // The second group lists a single percentage, which serves band 0; the bands it leaves out cut
    // nothing.
    EXPECT_EQ(groups.PercentOf(1, 1), 0);
    EXPECT_EQ(groups.PercentOf(3, 0), 0);
    EXPECT_EQ(groups.PercentOf(20, 0), 0);
}

TEST_F(ChanceConstants, LogGoesToTheUserDataFolderOnlyAndInUtf8)
{
    std::filesystem::path const user = m_Root / "user";
    // Makes the scratch folder the working folder, so that a log written to a relative path would
    // show up there and be caught by the checks on m_Root.
    WorkInRoot();
    auto const compute = [](bool logging) {
        kelvo::CChancesLog log(logging);
        log.StartLevel(4);
        ElementChances table = Table({ { 0, 0 }, { 0, 0 } }, 0);
        kelvo::BuildDynamicChances(table, { 20, 10 }, 10, 0, 4, log);
        return table;
    };

    // Without a per-user folder nothing is written, not even in the working
    // folder, and the weights come out the same.
    Engine::SetAppDataFolder("");
    ElementChances const unlogged = compute(true);
    EXPECT_FALSE(std::filesystem::exists(m_Root / "chances.txt"));

    Engine::SetAppDataFolder(user.string());
    compute(false);
    EXPECT_FALSE(std::filesystem::exists(user / "chances.txt"));
    ElementChances const logged = compute(true);
    EXPECT_EQ(RangesOf(logged), RangesOf(unlogged));
    std::string const computed = Engine::Testing::ReadFile(user / "chances.txt");
    EXPECT_EQ(computed,
        "Уровень: 4\n\nЛьдинка1 - 20 (0 - 20)\nЛьдинка2 - 10 (20 - 30)\nВодный элемент - 3\nОгненный элемент - 0\n");

    // Groups left at their defaults cut nothing, so the widths 20 and 10 are logged again
    // unchanged, and band 1 is the one headed 90 percent. The new log object adds to the file that
    // the earlier one wrote.
    kelvo::ChanceReductionGroups groups;
    kelvo::CChancesLog log(true);
    ElementChances table = logged;
    kelvo::ReduceChances(table, groups, 1, log);
    EXPECT_EQ(Engine::Testing::ReadFile(user / "chances.txt"),
        computed + "------- Узор заполнен на 90 процентов ------\nЛьдинка1 - 20\nЛьдинка2 - 10\n");
    Engine::SetAppDataFolder("");
    EXPECT_FALSE(std::filesystem::exists(m_Root / "chances.txt"));
}

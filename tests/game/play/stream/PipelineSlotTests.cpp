/*
 * Checks how the stream hands out its 43 slots. Pieces form one run packed from slot 0: adding
 * appends, returning inserts near the drop point and pushes the rest right, and removing closes
 * the gap. A piece that does not fit may wait without a place, one at a time, until room appears.
 * Each case compares a picture of the slots and then calls ExpectConsistent, which also holds the
 * records, the target positions and the numbers published to CPlayerInfo against each other. The
 * remaining tests cover finding pieces, the fading mark and the pointer to the current stream.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "game/player/PlayerInfo.h"
#include "tests/game/play/stream/StreamFixture.h"

using kelvo::CElement;
using kelvo::CPipeline;

namespace {

class PipelineSlots : public StreamFixture {
public:
    // The table's cases act on the fixture from outside.
    using StreamFixture::Record;
    using StreamFixture::Stream;

    // Fills the run from slot 0 with size-1 pieces at once in the water.
    void FillWithSingles(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            ASSERT_TRUE(Stream().AddElement(Piece(1), 0.0f, 0.0f, true));
    }

    // Every record holds exactly its run and aims at it; the taken slots form
    // one run from slot 0; the free space is counted and published; at most
    // one record waits.
    void ExpectConsistent()
    {
        // The taken slots are counted first; with that number known, a free slot below it can only
        // be a gap in the run.
        int32_t taken = 0;
        for (CPipeline::Slot const& slot : Stream().m_Slots) {
            if (!slot.m_Free)
                ++taken;
        }
        for (int32_t i = 0; i < taken; ++i)
            ASSERT_FALSE(Stream().m_Slots[i].m_Free) << "gap at " << i << ": " << Slots();
        int waiting = 0;
        int32_t held = 0;
        for (auto const& record : Stream().m_Elements) {
            int32_t const size = record->m_Element.get_element_size();
            // A place of -1 marks a waiting piece. It holds no slots, so it must not enter the
            // sum.
            if (record->m_SpacePos == -1) {
                ++waiting;
                continue;
            }
            held += size;
            for (int32_t i = record->m_SpacePos; i < record->m_SpacePos + size; ++i)
                ASSERT_EQ(Stream().m_Slots[i].m_Owner, record.get()) << Slots();
            // A slot is 20 pixels wide and the target is that of the anchor: a one-slot piece at
            // slot 4 aims at 80 + 10 = 90.
            ASSERT_EQ(record->m_TargetX, 20.0f * record->m_SpacePos + record->m_Element.GetImageCenter().m_X);
        }
        // Each record was found to own its run, so equal sums mean that no slot is left over with
        // an owner that is no longer in the list.
        ASSERT_EQ(held, taken);
        ASSERT_LE(waiting, 1);
        ASSERT_EQ(Stream().m_FreeSpace, CPipeline::kSlotCount - taken);
        ASSERT_EQ(kelvo::CPlayerInfo::Instance().m_FreeSpace, Stream().m_FreeSpace);
        ASSERT_EQ(kelvo::CPlayerInfo::Instance().m_ElementsNum, Stream().EnumElements());
    }
};

// One row of the table: an action on an empty stream, the slots expected after it and the expected
// nearly-full flag. In the picture the letter stands for the record's index, not for its place.
struct SlotCase {
    char const* m_Name;
    std::function<void(PipelineSlots&)> m_Act;
    char const* m_Slots;
    bool m_NearlyFull;
};

}

TEST_F(PipelineSlots, OperationsKeepTheRunPackedFromTheLeft)
{
    // The stream of a-z pieces after each case, slot by slot.
    std::vector<SlotCase> const cases = {
        { "a size-3 piece in an empty stream takes slots 0 to 2",
            [](PipelineSlots& t) { ASSERT_TRUE(t.Stream().AddElement(Piece(3), 0.0f, 0.0f, false)); },
            "aaa........................................", false },
        { "with 42 slots taken a size-2 piece waits and the next is refused",
            [](PipelineSlots& t) {
                t.FillWithSingles(42);
                ASSERT_TRUE(t.Stream().AddElement(Piece(2), 0.0f, 0.0f, false));
                // Only slot 42 is free, which is too little for two slots, so the piece is taken
                // in without a place.
                EXPECT_EQ(t.Record(42).m_SpacePos, -1);
                EXPECT_EQ(t.Record(42).m_Element.m_Pos.m_X, 20.0f * 41 + 20.0f);
                // A single slot would be enough for this piece, but one piece is waiting already
                // and no other may be added until it has a place.
                EXPECT_FALSE(t.Stream().AddElement(Piece(1), 0.0f, 0.0f, false));
            },
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP.", true },
        { "removing the piece at slots 3 to 4 closes up and seats the waiting piece",
            [](PipelineSlots& t) {
                // 3 + 2 + 38 slots fill the stream, so the last piece waits. Removing the two-slot
                // piece frees just what it needs.
                t.FillWithSingles(3);
                ASSERT_TRUE(t.Stream().AddElement(Piece(2), 0.0f, 0.0f, true));
                t.FillWithSingles(38);
                ASSERT_TRUE(t.Stream().AddElement(Piece(2), 0.0f, 0.0f, true));
                float const before = t.Record(4).m_TargetX;
                ASSERT_TRUE(t.Stream().RemoveElement(&t.Record(3).m_Element, false, false));
                // The removed record leaves the list, so the former record 4 is now record 3. It
                // has moved left by two slots, or 40 pixels.
                EXPECT_EQ(t.Record(3).m_TargetX, before - 40.0f);
            },
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPP", false },
        { "a piece returned at x 95 takes slot 4 and pushes slots 4 to 6 right",
            [](PipelineSlots& t) {
                // Slot 4 reaches from x 80 to 100, so x 95 falls into it. The returned piece is
                // appended to the list as record 7 though it sits at slot 4, and the old records 4
                // and 6 move on to slots 5 and 7 with their middles at 110 and 150.
                t.FillWithSingles(7);
                CElement dropped = Piece(1);
                dropped.SetPos(95.0f, 300.0f);
                ASSERT_TRUE(t.Stream().ReturnElement(dropped, 0.0f, 0.0f));
                EXPECT_TRUE(t.Record(7).m_Inserted);
                EXPECT_EQ(t.Record(4).m_TargetX, 110.0f);
                EXPECT_EQ(t.Record(6).m_TargetX, 150.0f);
            },
            "abcdhefg...................................", false },
        { "a piece dropped far from every candidate goes to slot 0",
            [](PipelineSlots& t) {
                t.FillWithSingles(2);
                CElement dropped = Piece(1);
                dropped.SetPos(5000.0f, 300.0f);
                ASSERT_TRUE(t.Stream().ReturnElement(dropped, 0.0f, 0.0f));
            },
            "cab........................................", false },
        { "a size-3 piece is refused with two slots free",
            [](PipelineSlots& t) {
                // Unlike a newly added piece, a returned one is never left waiting: without enough
                // free slots it is refused and the stream stays as it was.
                t.FillWithSingles(41);
                CElement dropped = Piece(3);
                EXPECT_FALSE(t.Stream().ReturnElement(dropped, 0.0f, 0.0f));
            },
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO..", false },
    };
    for (SlotCase const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // The cases share one stream, so each has to begin with an empty one.
        Stream().Clear();
        c.m_Act(*this);
        EXPECT_EQ(Slots(), c.m_Slots);
        EXPECT_EQ(Stream().m_IsNearlyFull, c.m_NearlyFull);
        ExpectConsistent();
    }
}

TEST_F(PipelineSlots, AnEmptyStreamPublishesItsFillOnTheFirstPiece)
{
    EXPECT_EQ(Stream().get_full_percents(), 0.0f);
    ASSERT_TRUE(Stream().AddElement(Piece(3), 0.0f, 0.0f, false));
    // The piece covers slots 0 to 2, which is 60 pixels, and aims at their middle.
    EXPECT_EQ(Record(0).m_TargetX, 30.0f);
    // Above the screen: the anchor at -offY.
    EXPECT_EQ(Record(0).m_Element.m_Pos.m_Y, -20.0f);
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_FreeSpace, 40);
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_ElementsNum, 1);
    EXPECT_FLOAT_EQ(Stream().get_full_percents(), 3.0f / 43.0f);
    EXPECT_EQ(Seen(), "create;");
}

TEST_F(PipelineSlots, ThousandSeededOperationsKeepEveryInvariant)
{
    // The seed is fixed and the standard defines the generator's sequence, so a failing step comes
    // up again on the next run.
    std::mt19937 random(20);
    for (int step = 0; step < 1000; ++step) {
        SCOPED_TRACE(step);
        int const action = static_cast<int>(random() % 10);
        int32_t const type = 1 + static_cast<int32_t>(random() % 3);
        int32_t const count = Stream().EnumElements();
        // Out of ten draws four add a piece, three remove one, two return one and one runs a
        // frame. While the stream is empty the removing draws fall through to returning, which
        // also keeps the modulo below from dividing by zero.
        if (action < 4) {
            // The result is not checked, because a refusal is a normal outcome in a full stream;
            // the rules have to hold either way.
            Stream().AddElement(Piece(type), 0.0f, 0.0f, random() % 2 == 0);
        } else if (action < 7 && count > 0) {
            CElement* element = Stream().GetElement(static_cast<int32_t>(random() % count));
            ASSERT_TRUE(Stream().RemoveElement(element, false, false));
        } else if (action < 9) {
            CElement dropped = Piece(type);
            dropped.SetPos(static_cast<float>(random() % 1000), 300.0f);
            Stream().ReturnElement(dropped, 0.0f, 0.0f);
        } else {
            Stream().Update(16.0f, false);
        }
        ExpectConsistent();
        // A failed ASSERT only leaves ExpectConsistent, not this loop. Without the check the run
        // would go on with a broken stream and bury the first failure.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(PipelineSlots, PointsFindStreamPiecesFirstAndNothingWhileFading)
{
    AddLanded({ 1 });
    CElement* landed = Stream().GetElement(0);
    ASSERT_NE(landed, nullptr);
    // A copy of the landed piece goes into the bonus row at the same spot, so two pieces lie under
    // the point. The compared pointer shows that the stream's own piece is found first.
    Stream().m_BonusElements.push_back(*landed);
    int32_t const x = static_cast<int32_t>(landed->m_Pos.m_X);
    int32_t const y = static_cast<int32_t>(landed->m_Pos.m_Y);
    EXPECT_EQ(Stream().GetElementAt(x, y), landed);
    EXPECT_EQ(Stream().GetElementAt(x + 300, y), nullptr);

    Stream().FadeAllElements(300);
    EXPECT_EQ(Stream().GetElementAt(x, y), nullptr);
    // Clearing keeps the fading mark: the stream takes nothing more.
    Stream().Clear();
    CElement dropped = Piece(1);
    EXPECT_FALSE(Stream().AddElement(Piece(1), 0.0f, 0.0f, false));
    EXPECT_FALSE(Stream().ReturnElement(dropped, 0.0f, 0.0f));
    EXPECT_FALSE(Stream().ReturnBonusElement(dropped, 0.0f, 0.0f));
    EXPECT_FALSE(Stream().AddBonusElement(Piece(kBonusPiece)));
    EXPECT_FALSE(Stream().CanAddBonusElement());

    Stream().ResetFading();
    EXPECT_TRUE(Stream().AddElement(Piece(1), 0.0f, 0.0f, false));
    EXPECT_TRUE(Stream().CanAddBonusElement());
}

TEST_F(PipelineSlots, FindsTheNearestLandedPieceInTheBand)
{
    // The four landed pieces lie at x 10, 30, 50 and 70.
    AddLanded({ 1, 1, 1, 1 });
    ASSERT_TRUE(Stream().AddElement(Piece(1), 0.0f, 0.0f, false)); // falling at x 90
    std::vector<CElement*> found;
    Stream().FindNearestElement(55, 100, 1, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &Record(3).m_Element); // x 70; the falling piece at 90 does not count
    // The search now runs left from 55 down to 0 and finds the piece at x 50, the nearest on that
    // side.
    Stream().FindNearestElement(55, 0, -1, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &Record(2).m_Element);
    // The list still holds the last result, so finding it empty shows that a search without a
    // match clears it.
    Stream().FindNearestElement(200, 300, 1, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(PipelineSlots, TheBonusChoiceReadsTheCurrentStreamsFill)
{
    // One level with a single possible bonus type makes the random choice predictable: it gives
    // either that type or none.
    kelvo::CCampaign::m_Levels.assign(1, kelvo::CCampaign::CLevelInfo());
    kelvo::CCampaign::m_Levels[0].m_BonusChances[5] = 7; // only sharks
    // Between levels there is no stream, which counts as full. (The fixture's
    // level published its own stream.)
    CPipeline::s_Current = nullptr;
    EXPECT_EQ(kelvo::CBonus::ChooseRandomType(), kelvo::CBonus::SHARK);
    CPipeline::s_Current = &Stream();
    // The stream is empty here, so its fill is too low for a bonus.
    EXPECT_EQ(kelvo::CBonus::ChooseRandomType(), kelvo::CBonus::NONE);
    // 22 of 43 slots give a fill of about 0.51, which is enough for the choice to offer a bonus
    // again.
    FillWithSingles(22);
    EXPECT_EQ(kelvo::CBonus::ChooseRandomType(), kelvo::CBonus::SHARK);
    // The stream leaves the pointer when it goes.
    m_Pipeline.reset();
    EXPECT_EQ(CPipeline::s_Current, nullptr);
}

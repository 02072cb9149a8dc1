/*
 * Checks DestroyElements, which clears the landed pieces of the stream when a crab bonus acts.
 * Cleared pieces are not removed: their records stay as empty one-slot pieces, the run closes up
 * around them, and the room gained can seat a waiting piece. The tests place pieces, run an update
 * of zero length, call DestroyElements, and then compare slots, target positions, effects, score
 * and sound.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/play/effects/ElementEffects.h"
#include "game/play/effects/ScoreEffects.h"
#include "game/player/PlayerInfo.h"
#include "tests/game/play/stream/StreamFixture.h"

using kelvo::CElement;
using kelvo::CPipeline;

namespace {

class Crab : public StreamFixture {
protected:
    // Counts the level's effects of the given type. The dynamic_cast also matches types derived
    // from it.
    template <typename Effect>
    int Count()
    {
        int count = 0;
        for (auto const& effect : m_Level.m_Effects)
            count += dynamic_cast<Effect*>(effect.get()) ? 1 : 0;
        return count;
    }
};

}

TEST_F(Crab, ClearsEveryLandedPieceWithRingsTheBonusScoreAndOneSound)
{
    ASSERT_TRUE(Stream().AddElement(Piece(2), 0.0f, 0.0f, true));
    ASSERT_TRUE(Stream().AddElement(Piece(2, kelvo::CBonus::CRAB), 0.0f, 0.0f, true));
    ASSERT_TRUE(Stream().AddElement(Piece(2), 0.0f, 0.0f, true));
    Stream().Update(0.0f, false);
    // A falling piece keeps falling and keeps its slots.
    ASSERT_TRUE(Stream().AddElement(Piece(3), 0.0f, 0.0f, false));
    ASSERT_EQ(Slots(), "aabbccddd..................................");
    // The position is copied before the clearing, because the floating score must appear where the
    // bonus piece was.
    Engine::Vector2 const bonusAt = Record(1).m_Element.m_Pos;

    Stream().DestroyElements();
    EXPECT_EQ(Count<kelvo::level_effects::CSpreadEffect>(), 3);
    ASSERT_EQ(Count<kelvo::level_effects::CFloatingScoreEffect>(), 1);
    for (auto const& effect : m_Level.m_Effects) {
        if (auto* score = dynamic_cast<kelvo::level_effects::CFloatingScoreEffect*>(effect.get())) {
            EXPECT_EQ(score->m_Text, "+50");
            EXPECT_EQ(score->m_Pos, bonusAt);
        }
    }
    // The bonus is scored once: by its award.
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_Statistic.m_Score, kCrabScore);
    EXPECT_EQ(Played("SOUND_CRAB_ACTION"), 1);
    // Cleared records stay as empty one-slot pieces; the rest close up.
    EXPECT_EQ(Slots(), "abcddd.....................................");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Record(i).m_Element.m_Type, 0);
        EXPECT_EQ(Record(i).m_Element.m_Bonus.GetType(), kelvo::CBonus::NONE);
        // A slot is 20 pixels wide and a one-slot piece aims at its middle, so the record at index
        // 2 aims at x 50.
        EXPECT_EQ(Record(i).m_TargetX, 20.0f * static_cast<float>(i) + 10.0f);
    }
    EXPECT_EQ(Record(1).m_Element.m_Pos, bonusAt);
    EXPECT_FALSE(Record(3).m_InWater);
    // The falling piece moved from slot 6 to slot 3. Its run starts at x 60, and half of its 60
    // pixels puts the target at 90.
    EXPECT_EQ(Record(3).m_TargetX, 60.0f + 30.0f);
    EXPECT_EQ(Stream().EnumElements(), 4);
    EXPECT_EQ(Stream().GetCountElementsInWater(), 3);
    // Three cleared pieces hold one slot each and the falling one holds three: 43 - 3 - 3 = 37.
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_FreeSpace, 37);

    // The cleared records still lie in the water, but a second call must neither clear nor score
    // them again.
    m_Level.m_Effects.clear();
    Stream().DestroyElements();
    EXPECT_TRUE(m_Level.m_Effects.empty());
    EXPECT_EQ(Played("SOUND_CRAB_ACTION"), 1);
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_Statistic.m_Score, kCrabScore);
}

TEST_F(Crab, AWaitingPieceGetsTheRoomTheCrabMakes)
{
    // Fourteen pieces of three slots take 42 of the 43, so the next one finds no run and waits
    // with its place at -1.
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(Stream().AddElement(Piece(3), 0.0f, 0.0f, true));
    ASSERT_TRUE(Stream().AddElement(Piece(3), 0.0f, 0.0f, false));
    ASSERT_TRUE(Stream().m_IsNearlyFull);
    Stream().Update(0.0f, false);
    ASSERT_EQ(Record(14).m_SpacePos, -1);

    Stream().DestroyElements();
    // The cleared pieces shrink to slots 0 to 13, which makes slot 14 the first free one for the
    // waiting piece.
    EXPECT_EQ(Record(14).m_SpacePos, 14);
    EXPECT_FALSE(Stream().m_IsNearlyFull);
    EXPECT_EQ(Stream().m_FreeSpace, 43 - 14 - 3);
}

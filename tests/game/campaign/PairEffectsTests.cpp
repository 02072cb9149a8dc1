// The shards of pieces taken out of play and the effects of joined fire and
// water pieces, run with the game's own effect scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/play/effects/ElementEffects.h"
#include "game/play/features/PairEffects.h"
#include "game/play/features/SpatterEffect.h"
#include "particles/game/Particle.h"
#include "tests/game/play/grid/GridFixture.h"

namespace {

using kelvo::CElement;
using namespace kelvo::level_effects;

// The m_Type expected of pieces made by freezing or spattering.
constexpr int32_t kIce = 20;

// The fixture gives type 1 a shard colour, copies the two effect scripts under the test's root and
// builds one row of five free cells, columns 0 to 4.
class PairEffects : public GridFixture {
protected:
    PairEffects()
    {
        // The key is the piece type, the value its red, green, blue and alpha. No other type gets
        // a colour, which the test of the black shards relies on.
        AddConstant("spread_effect", "1", "10 20 30 200");
        Load();
        std::filesystem::path const scripts = std::filesystem::path(FLOEWARD_TEST_DATA) / "../../data/scripts/effects";
        // copy_file does not create folders, so they must exist first. It throws if a script is
        // missing, which fails the test before its body runs.
        std::filesystem::create_directories(m_Root / "scripts" / "effects");
        for (char const* script : { "water_elements.lua", "fire_elements.lua" })
            std::filesystem::copy_file(scripts / script, m_Root / "scripts" / "effects" / script);
        Build({ MakeLayer(0, 0, RowCells(0, 0, 4)) });
    }

    // Runs the effect in 20 ms steps until it ends; false when it does not
    // within ten seconds.
    static bool RunToEnd(CLevelEffect& effect)
    {
        for (int step = 0; step < 500 && !effect.IsFinished(); ++step)
            effect.Update(20.0f);
        return effect.IsFinished();
    }

    // The grid is asked by pixel position, so the cell's centre is used. A free cell gives null.
    CElement const* ElementOn(int32_t column)
    {
        kelvo::CGrid::Cell const& cell = Grid().GetCell(column, 0);
        return Grid().GetElementAt(static_cast<int32_t>(cell.center.m_X), static_cast<int32_t>(cell.center.m_Y));
    }
};

TEST_F(PairEffects, ASpreadThrowsThreeShardsACellWithinItsBoundsAndEndsWithTheLast)
{
    struct Case {
        int32_t m_Cells;
        float m_Factor;
        int32_t m_Limit;
        int32_t m_Shards;
    };
    // The count is three a cell times the factor, raised to at least 6 and cut to the limit: 3
    // cells at 0.5 give 4.5 and so 6, 10 cells at 0.5 give 15 and so 12. With -1 the 30 shards of
    // 10 cells stay uncut.
    Case const cases[] = { { 1, 1.0f, -1, 6 }, { 4, 1.0f, -1, 12 }, { 10, 1.0f, -1, 30 }, { 3, 0.5f, 12, 6 },
        { 10, 0.5f, 12, 12 }, { 25, 0.5f, 12, 12 } };
    for (Case const& c : cases)
        EXPECT_EQ(CSpreadEffect::ShardCount(c.m_Cells, c.m_Factor, c.m_Limit), c.m_Shards) << c.m_Cells;

    // A type without a colour throws black shards.
    EXPECT_EQ(CSpreadEffect::GetColor(1), Engine::Color(10, 20, 30, 200));
    EXPECT_EQ(CSpreadEffect::GetColor(2), Engine::Color(0, 0, 0, 255));

    CElement piece = PieceOn(Grid().GetCell(1, 0));
    CSpreadEffect spread(piece, 1000, Engine::Vector2(-1.0f, -1.0f), 1.0f, -1);
    ASSERT_EQ(spread.m_Particles.enum_particles(), 6);
    for (kelvo::CParticle const& shard : spread.m_Particles.GetGroups().at(0).m_Particles) {
        EXPECT_EQ(shard.m_Position, piece.m_Pos);
        EXPECT_LT(shard.m_Velocity.m_Y, -600.0f) << "upward";
        EXPECT_EQ(shard.m_Color, Engine::Color(10, 20, 30, 200));
    }
    // 999 and 1 add up to the 1000 given as the shards' lifetime.
    spread.Update(999.0f);
    EXPECT_FALSE(spread.IsFinished());
    spread.Update(1.0f);
    EXPECT_TRUE(spread.IsFinished());
}

TEST_F(PairEffects, AWaterPathFreezesItsFreeCellsAndItsWaterPiecesIntoIce)
{
    Place(0, 0, 0, 1, CElement::WATER);
    Place(0, 2, 0, 1, CElement::PLAIN);
    Place(0, 4, 0, 1, CElement::WATER);
    std::vector<kelvo::CGridCell const*> path;
    for (int32_t c = 0; c <= 4; ++c)
        path.push_back(&Grid().GetCell(c, 0));
    CInsertTwoWaterElementsEffect water(Grid(), path);
    water.Update(20.0f);
    EXPECT_FALSE(water.m_Frozen) << "the frost runs first";
    ASSERT_TRUE(RunToEnd(water));
    EXPECT_TRUE(water.m_Frozen);
    // Two water pieces turned to ice, two free cells filled with it and the plain piece in the
    // middle make five.
    ASSERT_EQ(Grid().elements.size(), 5u);
    for (int32_t c : { 0, 1, 3, 4 }) {
        ASSERT_NE(ElementOn(c), nullptr) << c;
        EXPECT_EQ(ElementOn(c)->m_Type, kIce) << c;
        EXPECT_EQ(ElementOn(c)->m_TypeElement, CElement::PLAIN) << c;
    }
    EXPECT_EQ(ElementOn(2)->m_Type, 1) << "a plain piece stays as it is";

    // The spatter fills its cells the same way.
    Build({ MakeLayer(0, 0, RowCells(0, 0, 1)) });
    // Build has replaced the grid, so the cells must be looked up after it.
    CSpatterEffect spatter(m_Grids, { &Grid().GetCell(0, 0), &Grid().GetCell(1, 0) });
    ASSERT_TRUE(RunToEnd(spatter));
    EXPECT_EQ(Grid().elements.size(), 2u);
}

TEST_F(PairEffects, AFirePairBurnsItsPathAwayAfterTheGridHasPlacedTheNewPiece)
{
    Place(0, 0, 0, 1, CElement::FIRE);
    Place(0, 2, 0);
    // The grid starts the effect from inside the insertion and returns the
    // piece it placed, which must still be there.
    kelvo::CGrid::grid_element* placed = Place(0, 4, 0, 1, CElement::FIRE);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->element.m_TypeElement, CElement::FIRE);
    ASSERT_EQ(m_Play.m_Effects.size(), 1u);
    auto* fire = dynamic_cast<CInsertTwoFireElementsEffect*>(m_Play.m_Effects[0].get());
    ASSERT_NE(fire, nullptr);
    // The second fire piece only queued the effect. Burning waits for its first update, which
    // keeps the returned pointer valid until then.
    EXPECT_EQ(Grid().elements.size(), 3u);

    size_t const levelEffects = m_Level.m_Effects.size();
    // This update takes the pieces out of the grid, so placed must not be used after it. Unlike
    // the water path, the fire also takes the plain piece in the middle.
    fire->Update(20.0f);
    EXPECT_TRUE(Grid().elements.empty());
    for (int32_t c = 0; c <= 4; ++c)
        EXPECT_TRUE(Grid().GetCell(c, 0).empty) << c;
    // Each burnt piece fades on the level.
    EXPECT_EQ(m_Level.m_Effects.size(), levelEffects + 3);
    EXPECT_TRUE(RunToEnd(*fire));
}

}

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <lua.hpp>

#include "engine/graphics/Graphics.h"
#include "game/core/app/Random.h"
#include "game/core/script/EventLua.h"
#include "game/play/cursor/Cursor.h"
#include "game/play/features/Fire.h"
#include "particles/game/Particle.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/core/script/EventScriptNotes.h"
#include "tests/game/play/ElementFixture.h"

using kelvo::CCursor;
using kelvo::CElement;
using kelvo::CFire;

namespace {

constexpr float kScaleTime = 200.0f;
constexpr float kRise = 10.0f;
constexpr int32_t kPiece = 1;

// A fireplace whose flame is a 40 x 80 picture, with out-times of 1, 2, 3 and
// 4 seconds and prices of 5, 10 and 20 pearls, at (400, 300) of a level
// numbered 3. The wood (50 x 20) lies at (460, 340); the event script notes
// the fire's clicks and hovers in the global "seen".
class Fireplace : public ElementFixture {
protected:
    Fireplace()
    {
        auto const white = [](int, int) { return 0xFFFFFFFFu; };
        for (char const* id : { "FLAME", "FLAME_ON", "IMAGE_FIREPLACE_GLOW", "IMAGE_EFFECTS_HAZE" })
            AddImage(id, 40, 80, white);
        for (char const* id : { "PLACE0", "PLACE1", "PLACE2", "PLACE3", "WOOD0", "WOOD1", "WOOD2", "WOOD3", "LIGHT" })
            AddImage(id, 50, 20, white);
        AddConstant("fire", "scale_time", std::to_string(kScaleTime));
        AddConstant("fire", "add_y", std::to_string(kRise));
        Load();
        kelvo::FireInfoT& info = CFire::m_Info;
        info = kelvo::FireInfoT();
        info.image = "FLAME";
        info.image_on = "FLAME_ON";
        info.fireplace_image = "PLACE0";
        info.fireplace_images = { "PLACE1", "PLACE2", "PLACE3" };
        info.wood_image = "WOOD0";
        info.wood_images = { "WOOD1", "WOOD2", "WOOD3" };
        info.wood_light = "LIGHT";
        info.delay_0 = 1000;
        info.delay = { 2000, 3000, 4000 };
        info.cost = { 5, 10, 20 };
        info.wood_offset = Engine::Vector2(60.0f, 40.0f);
        info.wood_start_level = 2;
        kelvo::ElementTypeRecord piece;
        piece.m_Shapes[0][0] = 1;
        kelvo::g_ElementTypes = { kelvo::ElementTypeRecord(), piece };
        m_Location.m_FirePos = Engine::Vector2(400.0f, 300.0f);
        m_Level.m_Number = 3;
        m_Level.m_Location = &m_Location;

        std::filesystem::create_directory(m_Root / "scripts");
        std::ofstream(m_Root / "scripts" / "events.lua") << R"(seen = ""
function on_mouse_click(id, x, y, cursor, flag) seen = seen .. "click " .. id .. " " .. tostring(flag) .. ";" end
function on_mouse_enter(id, cursor) seen = seen .. "enter " .. id .. ";" end
function main() end
)";
        kelvo::CEventLua::AddRegistration(&CElement::RegisterLua);
        kelvo::CEventLua::AddRegistration(&CCursor::RegisterLua);
        TakeSeen();
    }

    static std::string TakeSeen() { return kelvo::testing::TakeSeen(); }

    // The cursor carries a piece of the kind, taken from the stream or, with
    // the octopus, from a grid.
    static void Carry(CCursor& cursor, int32_t kind, int32_t state = CCursor::ELEMENT_STATE)
    {
        cursor.m_Element = CElement(kPiece, 0, kind);
        cursor.SetState(state);
    }

    // A left click in the middle of the flame.
    static bool ClickFlame(CFire& fire, CCursor& cursor)
    {
        Engine::TRect<int32_t> const& rect = fire.m_Rect;
        return fire.OnMouseDown(rect.m_X + rect.m_Width / 2, rect.m_Y + rect.m_Height / 2, 1, &cursor);
    }

    static bool ClickWood(CFire& fire, CCursor& cursor) { return fire.OnMouseDown(470, 350, 1, &cursor); }

    kelvo::CPlayerInfo& Player() { return kelvo::CPlayerInfo::Instance(); }

    kelvo::CCampaign::CLocationInfo m_Location;
    kelvo::CCampaign::CLevelInfo m_Level;
};

TEST_F(Fireplace, StandsOnTheLocationsFirePositionWithTheFlameOnItsBottomEdge)
{
    CFire fire;
    fire.StartLevel(m_Level);
    // The fire position is the flame cel's bottom middle.
    EXPECT_FLOAT_EQ(fire.m_FirePos.m_X, 420.0f);
    EXPECT_FLOAT_EQ(fire.m_FirePos.m_Y, 380.0f);
    // Fire level 0 draws the flame at 0.85: 34 x 68.
    EXPECT_EQ(fire.m_Rect, Engine::TRect<int32_t>(403, 312, 34, 68));
    EXPECT_TRUE(fire.Contains(403, 379));
    EXPECT_FALSE(fire.Contains(437, 379));
    EXPECT_TRUE(fire.m_WoodEnabled);
    EXPECT_EQ(fire.m_Image.m_Alpha, 255);

    struct Case {
        int32_t m_Number;
        bool m_Wood;
    };
    for (Case const c : { Case{ 1, false }, Case{ 2, true }, Case{ kelvo::CCampaign::kTutorialNumber, false } }) {
        m_Level.m_Number = c.m_Number;
        fire.StartLevel(m_Level);
        EXPECT_EQ(fire.m_WoodEnabled, c.m_Wood) << c.m_Number;
    }
}

TEST_F(Fireplace, BurningAPieceOrAWaterPieceTakesTheFireOutForItsDelay)
{
    CFire fire;
    fire.StartLevel(m_Level);
    CCursor cursor;
    Carry(cursor, CElement::PLAIN);
    // A burn does not consume the click.
    EXPECT_FALSE(ClickFlame(fire, cursor));
    EXPECT_EQ(TakeSeen(), "click 16 false;");
    EXPECT_EQ(cursor.m_State, CCursor::FREE);
    EXPECT_EQ(cursor.m_Element.m_Type, 0);
    EXPECT_TRUE(fire.m_IsFaded);
    EXPECT_FLOAT_EQ(fire.m_DelayTimeLeft, 1000.0f);
    EXPECT_TRUE(Player().m_IsDestroyElementInFire);
    EXPECT_EQ(Player().m_Flags & 0x10, 0x10u);
    // The 2D display shows no melt.
    EXPECT_TRUE(fire.m_Effects.empty());

    // Shrinking over the first 200 ms: half way the flame is at 3/4 size,
    // half risen and half seen.
    fire.Update(100.0f, false);
    EXPECT_FLOAT_EQ(fire.m_Image.m_Scale, 0.85f * 0.75f);
    EXPECT_FLOAT_EQ(fire.m_AddY, -5.0f);
    EXPECT_EQ(fire.m_Image.m_Alpha, 127);
    // Held small and unseen, then growing back over the last 200 ms.
    fire.Update(500.0f, false);
    EXPECT_EQ(fire.m_Image.m_Alpha, 0);
    EXPECT_FLOAT_EQ(fire.m_AddY, -kRise);
    // Out, a click only tells the script: the piece stays on the cursor.
    Carry(cursor, CElement::PLAIN);
    ClickFlame(fire, cursor);
    EXPECT_EQ(TakeSeen(), "click 16 true;");
    EXPECT_EQ(cursor.m_State, CCursor::ELEMENT_STATE);
    fire.Update(300.0f, false);
    EXPECT_GT(fire.m_Image.m_Alpha, 0);
    fire.Update(100.0f, false);
    EXPECT_FALSE(fire.m_IsFaded);
    EXPECT_FLOAT_EQ(fire.m_Image.m_Scale, 0.85f);

    // A water piece keeps it out half as long again; the next burn after the
    // recovery has the plain delay again.
    Carry(cursor, CElement::WATER);
    ClickFlame(fire, cursor);
    EXPECT_FLOAT_EQ(fire.m_DelayTimeLeft, 1500.0f);
    fire.Update(1499.0f, false);
    EXPECT_TRUE(fire.m_IsFaded);
    fire.Update(1.0f, false);
    EXPECT_FALSE(fire.m_IsFaded);
    fire.Update(1.0f, false);
    Carry(cursor, CElement::PLAIN);
    ClickFlame(fire, cursor);
    EXPECT_FLOAT_EQ(fire.m_DelayTimeLeft, 1000.0f);
}

TEST_F(Fireplace, AFirePieceFlaresALitFireAndRelightsOneThatIsOut)
{
    CFire fire;
    fire.StartLevel(m_Level);
    CCursor cursor;
    Carry(cursor, CElement::FIRE);
    ClickFlame(fire, cursor);
    EXPECT_FALSE(fire.m_IsFaded);
    EXPECT_FLOAT_EQ(fire.m_FlareTime, 999.0f);
    EXPECT_EQ(cursor.m_State, CCursor::FREE);
    // The flare swells the flame to 1.5 times at its middle and back.
    fire.Update(499.0f, false);
    EXPECT_NEAR(fire.m_Image.m_Scale, 0.85f * 1.5f, 0.01f);
    fire.Update(500.0f, false);
    EXPECT_FLOAT_EQ(fire.m_Image.m_Scale, 0.85f);
    EXPECT_FLOAT_EQ(fire.m_FlareTime, 0.0f);

    Carry(cursor, CElement::PLAIN);
    ClickFlame(fire, cursor);
    fire.Update(500.0f, false);
    Player().m_IsDestroyElementInFire = false;
    Player().m_Flags = 0;
    Carry(cursor, CElement::FIRE);
    ClickFlame(fire, cursor);
    // The grow-back starts at once; a relight counts nothing.
    EXPECT_FLOAT_EQ(fire.m_DelayTimeLeft, kScaleTime);
    EXPECT_EQ(cursor.m_State, CCursor::FREE);
    EXPECT_EQ(cursor.m_Element.m_Type, 0);
    EXPECT_FALSE(Player().m_IsDestroyElementInFire);
    EXPECT_EQ(Player().m_Flags, 0u);
    fire.Update(kScaleTime, false);
    EXPECT_FALSE(fire.m_IsFaded);
}

TEST_F(Fireplace, APieceTheOctopusFetchedBurnsWithoutPuttingTheFireOut)
{
    CFire fire;
    fire.StartLevel(m_Level);
    CCursor cursor;
    Carry(cursor, CElement::PLAIN, CCursor::OCTOPUS_ELEMENT);
    cursor.m_Element.m_Bonus.m_Type = kelvo::CBonus::SNAIL;
    ClickFlame(fire, cursor);
    EXPECT_FALSE(fire.m_IsFaded);
    EXPECT_EQ(cursor.m_State, CCursor::OCTOPUS);
    EXPECT_EQ(cursor.m_Element.m_Type, 0);
    // A burnt animal is a missed one.
    EXPECT_TRUE(Player().m_Statistic.m_AnimalMissed);
    EXPECT_TRUE(Player().m_IsDestroyElementInFire);

    // A save's bonus flag leaves the fire lit after any burn.
    fire.m_IsBonus = true;
    Carry(cursor, CElement::WATER);
    ClickFlame(fire, cursor);
    EXPECT_FALSE(fire.m_IsFaded);
    EXPECT_EQ(cursor.m_Element.m_Type, 0);
}

TEST_F(Fireplace, TheWoodSellsFireLevelsForPearls)
{
    CFire fire;
    fire.StartLevel(m_Level);
    CCursor cursor;
    Player().m_Points = 14;
    EXPECT_TRUE(ClickWood(fire, cursor));
    EXPECT_EQ(TakeSeen(), "click 17 false;");
    EXPECT_EQ(Player().m_Points, 9);
    EXPECT_EQ(Player().m_FireLevel, 1);
    EXPECT_EQ(Player().m_Flags & 0x20, 0x20u);
    EXPECT_EQ(fire.m_Fireplace.m_Id, "PLACE1");
    EXPECT_EQ(fire.m_Wood.m_Id, "WOOD1");
    EXPECT_EQ(fire.m_Delay, 2000);
    // Too few pearls: only the click event.
    EXPECT_FALSE(ClickWood(fire, cursor));
    EXPECT_EQ(TakeSeen(), "click 17 false;");
    EXPECT_EQ(Player().m_FireLevel, 1);
    // A carried piece does not buy.
    Carry(cursor, CElement::PLAIN);
    Player().m_Points = 100;
    EXPECT_FALSE(ClickWood(fire, cursor));
    EXPECT_EQ(TakeSeen(), "");

    // A purchase during an outage keeps the outage's share of the new delay.
    ClickFlame(fire, cursor);
    fire.Update(500.0f, false);
    EXPECT_TRUE(ClickWood(fire, cursor));
    EXPECT_FLOAT_EQ(fire.m_DelayTimeLeft, 1500.0f * 3000.0f / 2000.0f);
    EXPECT_TRUE(ClickWood(fire, cursor));
    EXPECT_EQ(Player().m_FireLevel, 3);
    EXPECT_EQ(Player().m_Points, 70);
    // Level 3 is the last.
    EXPECT_FALSE(ClickWood(fire, cursor));
    EXPECT_EQ(Player().m_Points, 70);
}

TEST_F(Fireplace, ANewLevelAfterAnOutageWithoutDelayStartsTheNewOutage)
{
    // A delay of 0 would make the rescaled outage not a number, and the
    // fire would never light again.
    CFire::m_Info.delay_0 = 0;
    CFire fire;
    fire.StartLevel(m_Level);
    fire.m_DelayTimeLeft = 50.0f;
    fire.m_IsFaded = true;
    fire.SetFireLevel(1);
    EXPECT_FLOAT_EQ(fire.m_DelayTimeLeft, 2000.0f);
    fire.Update(2000.0f, false);
    EXPECT_FALSE(fire.m_IsFaded);

    // Any other level asks for the next one; a stored level outside 0..3 is
    // never an index.
    fire.SetFireLevel(-7);
    EXPECT_EQ(Player().m_FireLevel, 2);
    Player().m_FireLevel = 99;
    fire.SetFireLevel(-1);
    EXPECT_EQ(Player().m_FireLevel, 99);
    EXPECT_EQ(CFire::GetFireLevel(), 3);
}

TEST_F(Fireplace, TheFirstMoveAfterAMouseDownIsIgnoredAndHoverSwitchesTheFlame)
{
    CFire fire;
    fire.StartLevel(m_Level);
    CCursor cursor;
    Carry(cursor, CElement::PLAIN);
    int32_t const x = fire.m_Rect.m_X + 5;
    int32_t const y = fire.m_Rect.m_Y + 5;
    // A right click is not the fire's, and sets no guard.
    EXPECT_FALSE(fire.OnMouseDown(0, 0, -1, &cursor));
    EXPECT_TRUE(fire.OnMouseMove(x, y, &cursor));
    EXPECT_EQ(TakeSeen(), "enter 16;");
    EXPECT_EQ(fire.m_Image.m_Id, "FLAME_ON");
    EXPECT_FALSE(fire.OnMouseMove(0, 0, &cursor));
    EXPECT_EQ(fire.m_Image.m_Id, "FLAME");

    fire.OnMouseDown(0, 0, 1, &cursor);
    EXPECT_FALSE(fire.OnMouseMove(x, y, &cursor));
    EXPECT_FALSE(fire.m_IsOverFire);
    EXPECT_EQ(TakeSeen(), "");
    EXPECT_TRUE(fire.OnMouseMove(x, y, &cursor));
    // A mouse-up clears the guard as well.
    fire.OnMouseDown(0, 0, 1, &cursor);
    fire.OnMouseUp(0, 0, 1, &cursor);
    EXPECT_TRUE(fire.OnMouseMove(x, y, &cursor));

    // Over the wood with an empty cursor the highlight shows.
    TakeSeen();
    cursor.Reset();
    EXPECT_TRUE(fire.OnMouseMove(470, 350, &cursor));
    EXPECT_TRUE(fire.m_IsLightWood);
    EXPECT_EQ(TakeSeen(), "enter 17;");

    // On a bonus level the fire takes no input at all.
    Player().m_IsBonusLevel = true;
    Carry(cursor, CElement::PLAIN);
    EXPECT_FALSE(ClickFlame(fire, cursor));
    EXPECT_FALSE(fire.OnMouseMove(x, y, &cursor));
    EXPECT_EQ(cursor.m_State, CCursor::ELEMENT_STATE);
    EXPECT_FALSE(fire.m_IsFaded);
}

TEST_F(Fireplace, ManualModeHoldsTheFireOutUntilItEnds)
{
    CFire fire;
    fire.StartLevel(m_Level);
    fire.SetManualDropFire(true);
    EXPECT_TRUE(fire.m_IsFaded);
    fire.Update(5000.0f, false);
    EXPECT_TRUE(fire.m_IsFaded);
    fire.SetManualDropFire(false);
    fire.Update(kScaleTime, false);
    EXPECT_FALSE(fire.m_IsFaded);
}

TEST_F(Fireplace, TheSavedFireComesBackAndDrawsWhereItWas)
{
    kelvo::CImage::RegisterSaveType();
    CFire::RegisterSaveType();
    CFire fire;
    fire.StartLevel(m_Level);
    Player().m_Points = 100;
    CCursor cursor;
    ClickWood(fire, cursor);
    Carry(cursor, CElement::PLAIN);
    ClickFlame(fire, cursor);
    fire.Update(300.0f, false);
    int32_t row = -1;
    std::string const text = SaveToText(
        m_Scratch.Root() / "game.sav", [&] { return fire.Save(); }, row);

    kelvo::save::g_Reader->LoadText(text, "game.sav");
    CFire loaded;
    loaded.Load(row);
    EXPECT_TRUE(loaded.m_IsFaded);
    EXPECT_FLOAT_EQ(loaded.m_DelayTimeLeft, 1700.0f);
    EXPECT_EQ(loaded.m_Delay, 2000);
    EXPECT_EQ(loaded.m_Rect, fire.m_Rect);
    EXPECT_EQ(loaded.m_Fireplace.m_Id, "PLACE1");
    Engine::TRect<int32_t> const& rect = loaded.m_Rect;
    EXPECT_EQ(loaded.m_FireControl.m_Pos,
        Engine::Vector2(
            static_cast<float>(rect.m_X + rect.m_Width / 2), static_cast<float>(rect.m_Y + rect.m_Height / 2)));
    // It goes on where it stopped: lit again after the rest of its outage.
    loaded.Update(1700.0f, false);
    EXPECT_FALSE(loaded.m_IsFaded);
    Engine::Graphics g;
    loaded.Draw(g);
}

TEST_F(Fireplace, AMeltSendsUpPuffsByTheCellsAndEndsWithTheLast)
{
    struct Case {
        int32_t m_Cells;
        int32_t m_Puffs;
    };
    for (Case const c :
        { Case{ 1, 8 }, Case{ 3, 8 }, Case{ 4, 10 }, Case{ 5, 12 }, Case{ 6, 15 }, Case{ 10, 25 }, Case{ 25, 25 } })
        EXPECT_EQ(kelvo::CMeltEffect::PuffCount(c.m_Cells), c.m_Puffs) << c.m_Cells;

    // Puffs start up to (40 x size) / 7 pixels from the piece; a piece of
    // size 0 puts every puff on its own position.
    for (int32_t const size : { 7, 0 }) {
        kelvo::g_ElementTypes[kPiece].m_ElementSize = size;
        kelvo::SeedRandom(7);
        CElement piece(kPiece, 0, 0);
        piece.SetPos(100.0f, 200.0f);
        kelvo::CMeltEffect melt(piece);
        ASSERT_EQ(melt.m_Particles.enum_particles(), 8);
        for (kelvo::CParticle const& puff : melt.m_Particles.GetGroups().at(0).m_Particles) {
            float const dx = puff.m_Position.m_X - 100.0f;
            float const dy = puff.m_Position.m_Y - 200.0f;
            EXPECT_LE(std::sqrt(dx * dx + dy * dy), static_cast<float>(40 * size / 7) + 0.01f) << size;
            EXPECT_GE(puff.get_lifetime(), 2000);
            EXPECT_LT(puff.get_lifetime(), 3000);
            EXPECT_LE(puff.m_Velocity.m_Y, 0.0f);
        }
    }
    CElement piece(kPiece, 0, 0);
    kelvo::CMeltEffect melt(piece);
    melt.Update(1999.0f);
    EXPECT_FALSE(melt.m_Finished);
    melt.Update(1000.0f);
    EXPECT_TRUE(melt.m_Finished);
}

}

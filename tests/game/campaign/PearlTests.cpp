/*
 * Checks the life of a CPearl: how the time left sets its alpha and glow, when the event script
 * hears of it, and what survives a save. The time left counts down from kLifeTime in milliseconds,
 * and only while the pearl is active. The event tests put a small script in a scratch folder that
 * gathers the announced ids in the Lua global seen, which they read back after each update.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/campaign/Pearl.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "tests/game/core/EventScript.h"
#include "tests/game/core/SaveText.h"
#include "tests/support/ScratchFolder.h"

using kelvo::CPearl;

namespace {

TEST(Pearl, FadesInAndOutOverHalfASecondAndIsOpaqueBetween)
{
    struct Case {
        float m_TimeLeft;
        int32_t m_Alpha;
    };
    // The life is 10000 ms with a fade of 500 ms at each end. At 9750 the pearl is 250 ms old, so
    // the alpha is 255 x 250 / 500 = 127.5, cut to 127; 250 ms before the end gives the same.
    Case const cases[] = { { 10000.0f, 0 }, { 9750.0f, 127 }, { 9500.0f, 255 }, { 5000.0f, 255 }, { 500.0f, 255 },
        { 250.0f, 127 }, { 0.0f, 0 }, { -20.0f, 0 } };
    CPearl pearl;
    for (Case const& c : cases) {
        pearl.m_TimeLeft = c.m_TimeLeft;
        EXPECT_EQ(pearl.GetDrawAlpha(), c.m_Alpha) << c.m_TimeLeft;
    }
    // The glow turns once every three seconds of the life left.
    struct Angle {
        float m_TimeLeft;
        float m_Angle;
    };
    // The fraction of a millisecond is dropped and a full turn counts as 6.28: 7500.9 becomes
    // 7500, which leaves 1500 of 3000, half a turn or 3.14.
    for (Angle const a : { Angle{ 9000.0f, 0.0f }, Angle{ 7500.9f, 3.14f }, Angle{ 750.0f, 1.57f } }) {
        pearl.m_TimeLeft = a.m_TimeLeft;
        EXPECT_FLOAT_EQ(pearl.GetGlowAngle(), a.m_Angle) << a.m_TimeLeft;
    }
}

class PearlEvents : public Engine::Testing::ScratchFolderTest {
protected:
    static void SetUpTestSuite()
    {
        kelvo::CImage::RegisterSaveType();
        CPearl::RegisterSaveType();
    }

    PearlEvents()
    {
        // The script needs to be in place before the first event, and the root has to be the
        // working folder for its relative path to be found.
        m_Scratch.Write("scripts/events.lua",
            "seen = ''\n"
            "function on_pearl_creation(id) seen = seen .. id .. ';' end\n"
            "function main() end\n");
        WorkInRoot();
    }
};

TEST_F(PearlEvents, APearlIsAnnouncedOnceHalfASecondAfterItAppearsAndDiesAtTheEnd)
{
    CPearl pearl;
    pearl.SetPos(Engine::Vector2(120.75f, 80.5f));
    // The control stands on whole pixels, while the pearl keeps its fraction, as the loading test
    // shows with 64.5.
    EXPECT_EQ(pearl.m_Control.m_Pos.m_X, 120.0f);
    std::string const id = std::to_string(pearl.m_Control.m_Id) + ";";
    // A waiting pearl neither counts down nor is announced.
    pearl.Update(600.0f);
    EXPECT_EQ(pearl.m_TimeLeft, CPearl::kLifeTime);
    pearl.SetActive(true);
    // Exactly 500 ms is not yet enough; the announcement needs the one millisecond more that
    // follows.
    pearl.Update(500.0f);
    EXPECT_EQ(EventScriptText("seen"), "");
    pearl.Update(1.0f);
    EXPECT_EQ(EventScriptText("seen"), id);
    pearl.Update(4000.0f);
    EXPECT_EQ(EventScriptText("seen"), id);
    EXPECT_TRUE(pearl.m_Active);
    // The steps add up to the whole life, 500 + 1 + 4000 + 5499 = 10000 ms, so the time left
    // reaches 0 here.
    pearl.Update(5499.0f);
    EXPECT_FALSE(pearl.m_Active);
    EXPECT_TRUE(pearl.m_Dead);
    EXPECT_EQ(EventScriptText("seen"), id);
}

TEST_F(PearlEvents, ALoadedPearlGoesOnWhereItStoodAndIsAnnouncedAgain)
{
    CPearl pearl;
    pearl.SetPos(Engine::Vector2(64.5f, 32.0f));
    pearl.SetActive(true);
    pearl.Update(1000.0f);
    int32_t row = -1;
    std::string const text = SaveToText(
        m_Root / "game.sav", [&] { return pearl.Save(); }, row);
    EXPECT_NE(text.find(R"(enabled="1" time="9000." dead="0")"), std::string::npos) << text;

    kelvo::save::g_Reader->LoadText(text, "game.sav");
    CPearl loaded;
    loaded.Load(row);
    EXPECT_TRUE(loaded.m_Active);
    EXPECT_FALSE(loaded.m_Dead);
    EXPECT_FLOAT_EQ(loaded.m_TimeLeft, 9000.0f);
    EXPECT_FLOAT_EQ(loaded.m_Pos.m_X, 64.5f);
    EXPECT_EQ(loaded.m_Control.m_Pos.m_Y, 32.0f);
    EXPECT_NE(loaded.m_Control.m_Id, pearl.m_Control.m_Id);
    // The first pearl was already announced by its update of 1000 ms, so the loaded one must add
    // exactly its own new id to this text.
    std::string const before = EventScriptText("seen");
    loaded.Update(10.0f);
    EXPECT_EQ(EventScriptText("seen"), before + std::to_string(loaded.m_Control.m_Id) + ";");
    EXPECT_THROW(loaded.Load(row + 1), kelvo::CDataError);

    // A damaged time is brought into the pearl's life; a place no pixel can
    // hold refuses the save.
    struct Case {
        char const* m_Time;
        float m_TimeLeft;
    };
    for (Case const c : { Case{ "nan", 0.0f }, Case{ "1e30", CPearl::kLifeTime }, Case{ "-3", 0.0f } }) {
        kelvo::save::g_Reader->LoadText(ReplaceOnce(text, R"(time="9000.")", std::string("time=\"") + c.m_Time + "\""));
        CPearl damaged;
        damaged.Load(row);
        EXPECT_FLOAT_EQ(damaged.m_TimeLeft, c.m_TimeLeft) << c.m_Time;
    }
    for (char const* pos : { "nan 0", "0 -1e30" }) {
        // The trailing space belongs to the saved form of a position; without a match ReplaceOnce
        // fails the test.
        kelvo::save::g_Reader->LoadText(ReplaceOnce(text, R"(pos="64.5 32. ")", std::string("pos=\"") + pos + "\""));
        EXPECT_THROW(CPearl().Load(row), kelvo::CDataError) << pos;
    }
}

}

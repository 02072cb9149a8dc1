/*
 * Saves a stream to text, loads the text into a second stream over the same water and level, and
 * compares the two. Some tests damage the text between saving and loading, to show that places are
 * checked and the free space is counted again instead of being taken from the save. The loaded
 * stream is swapped into m_Pipeline, because the fixture's helpers, such as Slots and Record, read
 * the stream from there. A last test lets scripts walk the stream and add to it.
 */
#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/player/PlayerInfo.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/play/stream/StreamFixture.h"

using kelvo::CElement;
using kelvo::CPipeline;

namespace {

// The fixture's stream is the one being saved; LoadText builds the one that is compared with it.
class PipelineSave : public StreamFixture {
protected:
    // A second registration would declare the attributes twice: the types
    // are registered once for the whole test program.
    static void SetUpTestSuite()
    {
        kelvo::CImage::RegisterSaveType();
        CElement::RegisterSaveType();
        CPipeline::RegisterSaveTypes();
    }

    // The row is an output: it tells the later load which row of the saved table holds the stream.
    std::string SaveText(int32_t& row)
    {
        return SaveToText(
            m_Root / "game.sav", [this] { return Stream().Save(); }, row);
    }

    // Loads the text into a new stream over the same water and level.
    std::unique_ptr<CPipeline> LoadText(std::string const& text, int32_t row)
    {
        // The text goes into the global reader first, because Load takes only a row number and
        // reads the rest from there.
        kelvo::save::g_Reader->LoadText(text, "game.sav");
        auto loaded = std::make_unique<CPipeline>(&m_Water, &m_Level);
        loaded->Load(row);
        return loaded;
    }

    // The row of the table as text, for the attribute checks.
    static std::string RowOf(std::string const& text, std::string const& table)
    {
        // The space after the name matters: without it a search for "pipeline" could stop at a
        // "pipeline_element" row. A table that is not found gives an empty string.
        size_t const at = text.find("<" + table + " ");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("/>", at) - at);
    }
};

}

TEST_F(PipelineSave, AnEmptyStreamSavesItsFlags)
{
    int32_t row = -1;
    std::string const text = SaveText(row);
    std::string const pipeline = RowOf(text, "pipeline");
    for (char const* attribute : { "elements=\" \"", "bonus_elements=\" \"", "falling_bonus_elements=\" \"",
             "is_full=\"0\"", "is_nearly_full=\"0\"", "free_space=\"43\"", "level_begin=\"1\"" })
        EXPECT_NE(pipeline.find(attribute), std::string::npos) << attribute << " in " << pipeline;
    // The flag is 1 in the first save, so changing it and saving again proves that the attribute
    // follows the field.
    Stream().m_LevelBegin = false;
    EXPECT_NE(RowOf(SaveText(row), "pipeline").find("level_begin=\"0\""), std::string::npos);
}

TEST_F(PipelineSave, LandedAndWaitingPiecesComeBackInTheirSlots)
{
    // Three pieces of two slots and one of a single slot take 7 slots, which leaves 43 - 7 = 36
    // free.
    AddLanded({ 2, 2, 2 });
    ASSERT_TRUE(Stream().AddElement(Piece(1), 3.0f, 100.0f, false));
    Stream().m_LevelBegin = false;
    Stream().AddBonusElement(Piece(kBonusPiece));
    CElement dropped = Piece(kBonusPiece);
    ASSERT_TRUE(Stream().ReturnBonusElement(dropped, 1.5f, 2.5f));
    std::string const before = Slots();
    ASSERT_EQ(before, "aabbccd....................................");

    int32_t row = -1;
    std::string const text = SaveText(row);
    // The published value is spoiled on purpose, so the 36 checked below can only come from
    // loading.
    kelvo::CPlayerInfo::Instance().m_FreeSpace = 0;
    std::unique_ptr<CPipeline> loaded = LoadText(text, row);
    // From here on Stream, Slots and Record look at the loaded stream, while the saved one lives
    // on in the local pointer until the test ends.
    std::swap(m_Pipeline, loaded);
    EXPECT_EQ(Slots(), before);
    EXPECT_EQ(Stream().m_FreeSpace, 36);
    EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_FreeSpace, 36);
    EXPECT_FALSE(Stream().m_LevelBegin);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Record(i).m_InWater) << i;
        // A loaded landed piece already lies on its target, so it has no way left to slide.
        EXPECT_EQ(Record(i).m_TargetX, Record(i).m_Element.m_Pos.m_X) << i;
        // The owner must be the new stream. Kept from the saved one, it would point to an object
        // that goes away on its own.
        EXPECT_EQ(Record(i).m_Owner, m_Pipeline.get());
        // A two-slot piece is 40 pixels wide with its target in the middle: 20, 60 and 100.
        EXPECT_EQ(Record(i).m_TargetX, 40.0f * static_cast<float>(i) + 20.0f);
    }
    EXPECT_FALSE(Record(3).m_InWater);
    EXPECT_EQ(Record(3).m_Vel, 3.0f);
    EXPECT_EQ(Record(3).m_Acc, 100.0f);
    ASSERT_EQ(Stream().m_BonusElements.size(), 1u);
    // The row's entry x of 877 is the left end of the piece, and the anchor lies half of its 60
    // pixels further right.
    EXPECT_EQ(Stream().m_BonusElements.front().m_Pos.m_X, 877.0f + 30.0f);
    ASSERT_EQ(Stream().m_FallingBonusElements.size(), 1u);
    EXPECT_EQ(Stream().m_FallingBonusElements.front()->m_Acc, 2.5f);
    EXPECT_EQ(Stream().m_FallingBonusElements.front()->m_Owner, m_Pipeline.get());
    // The loaded pieces land no second time.
    RunScript("seen = ''");
    Stream().Update(10.0f, false);
    EXPECT_EQ(Seen(), "");
}

TEST_F(PipelineSave, DamagedPlacesWaitAndTheFreeSpaceIsRecounted)
{
    // The pieces take slots 0, 1 and 2 to 4, so 43 - 5 = 38 slots are free.
    AddLanded({ 1, 1, 3 });
    int32_t row = -1;
    std::string const text = SaveText(row);
    struct Case {
        char const* m_Name;
        std::string m_Text;
        char const* m_Slots;
        int32_t m_FreeSpace;
    };
    // The third record's place is the third "pipeline_element" row's.
    std::string const third = "space_pos=\"2\"";
    // Place 57 is past the 43 slots and place 1 belongs to the second record. In both cases the
    // third piece loses its place and is seated again behind the other two, so all four cases end
    // with the same slots and the same free space.
    std::vector<Case> const cases = {
        { "a place past the row", ReplaceOnce(text, third, "space_pos=\"57\""),
            "abccc......................................", 38 },
        { "a place that collides", ReplaceOnce(text, third, "space_pos=\"1\""),
            "abccc......................................", 38 },
        { "a saved free space that does not match", ReplaceOnce(text, "free_space=\"38\"", "free_space=\"3\""),
            "abccc......................................", 38 },
        { "a row without the falling pieces", ReplaceOnce(text, " falling_bonus_elements=\" \"", ""),
            "abccc......................................", 38 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        std::unique_ptr<CPipeline> loaded = LoadText(c.m_Text, row);
        std::swap(m_Pipeline, loaded);
        EXPECT_EQ(Slots(), c.m_Slots);
        EXPECT_EQ(Stream().m_FreeSpace, c.m_FreeSpace);
        EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_FreeSpace, c.m_FreeSpace);
        EXPECT_FALSE(Stream().m_IsNearlyFull);
        EXPECT_TRUE(Stream().m_FallingBonusElements.empty());
        // The original stream goes back into the fixture before the next case, and the loaded one
        // is destroyed with the local pointer.
        std::swap(m_Pipeline, loaded);
    }
}

TEST_F(PipelineSave, ScriptsWalkTheStreamAndGetNilPastItsEnd)
{
    AddLanded({ 1, 2 });
    lua_State* state = kelvo::CEventLua::Instance().GetState();
    luabind::globals(state)["pipeline"] = m_Pipeline.get();
    luabind::globals(state)["piece"] = &Record(0).m_Element;
    RunScript(R"(
        local n = pipeline:EnumElements()
        seen = n .. " " .. pipeline:GetElement(1):get_element_size() .. " " .. tostring(pipeline:GetElement(n))
            .. " " .. tostring(pipeline:GetElement(-1)) .. " " .. string.format("%.4f", pipeline:get_full_percents())
        pipeline:PauseElementsFall(true))");
    // There are two pieces and the one at index 1 has two slots. Index 2 is just past the end and
    // -1 before the start, so both give nil. The fill is 3 of 43 slots, or 0.0698.
    EXPECT_EQ(Seen(), "2 2 nil nil 0.0698");
    EXPECT_TRUE(Stream().m_FallPaused);
    // While the stream fades, a script's AddElement is refused with false; it works again after
    // ResetFading.
    Stream().FadeAllElements(100);
    RunScript("seen = tostring(pipeline:AddElement(piece, 0, 0, false))");
    EXPECT_EQ(Seen(), "false");
    Stream().ResetFading();
    RunScript("seen = tostring(pipeline:AddElement(piece, 0, 0, false))");
    EXPECT_EQ(Seen(), "true");
    EXPECT_EQ(Stream().EnumElements(), 3);
    // The globals hold plain pointers into the fixture's stream. They are cleared because the
    // script state lives on after the test, and the stream does not.
    luabind::globals(state)["pipeline"] = luabind::nil;
    luabind::globals(state)["piece"] = luabind::nil;
}

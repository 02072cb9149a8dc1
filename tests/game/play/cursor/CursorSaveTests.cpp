/*
 * Saves cursors to a file and loads them from hand-written rows. A cursor row refers to its
 * element and its image by row index, so all three save types are registered before a test runs.
 * Saving goes through the shared g_Writer and loading through the shared g_Reader, which ReadRow
 * fills before a cursor loads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "tests/game/play/cursor/CursorFixture.h"

using kelvo::CCursor;

namespace {

// The pointer number the application reports while a bonus cursor is set; a free cursor gives 0.
constexpr int kNoPointer = 11;

class CursorSave : public CursorFixture {
protected:
    CursorSave()
    {
        kelvo::CImage::RegisterSaveType();
        kelvo::CElement::RegisterSaveType();
        CCursor::RegisterSaveType();
    }

    // Loads a saved game of one cursor row (its attributes given), the
    // carried element of type 1 and an empty image row.
    static void ReadRow(std::string const& attributes)
    {
        // Each table holds exactly one row, so 0 is the only valid index, both for Load and for
        // the references inside the cursor row.
        kelvo::save::g_Reader->LoadText("<data><cursor " + attributes + "/><element id=\"1\"/><image/></data>");
    }
};

}

TEST_F(CursorSave, AFreeCursorStillWritesItsElementAndImageRows)
{
    CCursor cursor;
    MoveMouse(12, 34);
    // The update takes the mouse position into m_Pos, which is where the saved 12 and 34 come
    // from.
    cursor.Update(0.0f, 0.0f);
    std::string const path = (m_Root / "game.sav").string();
    ASSERT_TRUE(kelvo::save::g_Writer->Open(path, 0, ""));
    EXPECT_EQ(cursor.Save(), 0);
    EXPECT_EQ(cursor.Save(), 1);
    // The file is closed before it is read back, so that the whole text is on disk.
    ASSERT_TRUE(kelvo::save::g_Writer->Close());

    std::ifstream file(path);
    std::string const text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The element writes its own image row before the cursor writes its image's.
    EXPECT_NE(text.find("<cursor state=\"0\" element=\"0\" pos=\"12. 34. \" image=\"1\" get_by_octopus=\"0\"/>"),
        std::string::npos)
        << text;
    // Saving again appends new rows instead of reusing the old ones: images 0 and 1 belong to the
    // first save, 2 and 3 to the second.
    EXPECT_NE(text.find("<cursor state=\"0\" element=\"1\" pos=\"12. 34. \" image=\"3\" get_by_octopus=\"0\"/>"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("<element id=\"0\""), std::string::npos);

    // A closed writer takes nothing.
    EXPECT_EQ(cursor.Save(), 0);
}

TEST_F(CursorSave, ACarryingCursorComesBackSilentlyAndForgetsTheOctopus)
{
    // The row says get_by_octopus is 1, yet the flag must end up false in this state, and the load
    // must not sound like a bonus ending.
    ReadRow("state=\"1\" element=\"0\" pos=\"100 200\" image=\"0\" get_by_octopus=\"1\"");
    CCursor cursor;
    cursor.Load(0);
    EXPECT_EQ(cursor.m_State, CCursor::ELEMENT_STATE);
    EXPECT_EQ(cursor.m_Element.m_Type, 1);
    EXPECT_EQ(cursor.m_Pos, Engine::Vector2(100.0f, 200.0f));
    EXPECT_FALSE(cursor.m_GetByOctopus);
    EXPECT_EQ(TakePlayed("SOUND_BONUS_OFF"), 0);
}

TEST_F(CursorSave, ASavedBonusCursorHidesThePointerAndKeepsItsOctopusFlag)
{
    ReadRow("state=\"6\" element=\"0\" pos=\"1 2\" image=\"0\" get_by_octopus=\"1\"");
    CCursor cursor;
    cursor.Load(0);
    EXPECT_EQ(cursor.m_State, CCursor::OCTOPUS_ELEMENT);
    EXPECT_EQ(cursor.m_Image.m_Id, "IMAGE_GUI_CURSOR_OCTOPUS");
    EXPECT_EQ(m_App.GetCursor(), kNoPointer);
    EXPECT_TRUE(cursor.m_GetByOctopus);
}

TEST_F(CursorSave, AStateOutsideTheEnumerationLoadsAsFree)
{
    // 5 is a gap below the valid 6, and 7 lies just above it. SetState would store a 5 as it is,
    // but loading turns it into FREE.
    for (char const* state : { "5", "7", "-1", "2147483647" }) {
        ReadRow(std::string("state=\"") + state + "\" element=\"0\" image=\"0\"");
        CCursor cursor;
        // Starting from a bonus state makes sure that FREE and pointer 0 come from the load and
        // not from the constructor.
        cursor.SetState(CCursor::MEDUSA);
        cursor.Load(0);
        EXPECT_EQ(cursor.m_State, CCursor::FREE) << state;
        EXPECT_EQ(m_App.GetCursor(), 0) << state;
    }
}

TEST_F(CursorSave, ARowThatIsNotThereLeavesTheCursorAlone)
{
    ReadRow("state=\"2\"");
    CCursor cursor;
    for (int32_t row : { -1, 1 }) {
        cursor.Load(row);
        EXPECT_EQ(cursor.m_State, CCursor::FREE) << row;
    }
    // Missing attributes read as their empty defaults: row 0 of the element
    // and the image, position (0, 0).
    cursor.Load(0);
    EXPECT_EQ(cursor.m_State, CCursor::MEDUSA);
    EXPECT_EQ(cursor.m_Element.m_Type, 1);
    EXPECT_EQ(cursor.m_Pos, Engine::Vector2());
}

TEST_F(CursorSave, AnElementRowThatIsNotThereRefusesTheSave)
{
    // An absent reference reads as row 0, which exists, but an explicit 3 points past the single
    // element row and makes the load throw.
    ReadRow("state=\"1\" element=\"3\"");
    CCursor cursor;
    EXPECT_THROW(cursor.Load(0), kelvo::CDataError);
}

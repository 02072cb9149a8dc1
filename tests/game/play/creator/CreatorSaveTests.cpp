/*
 * Saves a creator to text and loads it into a new one, checking which values travel in the saved
 * row and which are taken again from the campaign's level record. The loaded creator works on the
 * same stream and grids as the saved one, so it can be updated further to show that the countdown
 * and the forced type carry on. Altered text and a wrong row number must end in a data error.
 */
#include <gtest/gtest.h>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/play/creator/CreatorFixture.h"

using kelvo::CElementCreator;

namespace {

class CreatorSave : public CreatorFixture {
protected:
    // Registered once for the whole test program: a second registration would
    // declare the attributes twice.
    static void SetUpTestSuite()
    {
        // This static function hides the fixture's own one, so the base set-up has to be called by
        // name.
        CreatorFixture::SetUpTestSuite();
        CElementCreator::RegisterSaveType();
    }

    // The row number comes back through the reference, and LoadText needs it to find the creator
    // again.
    std::string SaveText(CElementCreator& creator, int32_t& row)
    {
        return SaveToText(
            m_Root / "game.sav", [&] { return creator.Save(); }, row);
    }

    std::unique_ptr<CElementCreator> LoadText(std::string const& text, int32_t row)
    {
        // The text goes into the shared reader first, because Load takes nothing but a row number
        // and reads from there.
        kelvo::save::g_Reader->LoadText(text, "game.sav");
        auto creator = std::make_unique<CElementCreator>(&m_Pipeline, &m_Grids);
        creator->Load(row);
        return creator;
    }
};

}

TEST_F(CreatorSave, RoundTripContinuesTheCountdownAndTheForcedType)
{
    kelvo::CCampaign::CLevelInfo& level = StartLevel(Chances({ { 3, 10 } }), 2000.0f);
    m_Creator->m_TimeLeftToCreate = 1234.5f;
    m_Creator->ForceElements(7);
    m_Creator->m_LastElem = 4;
    m_Creator->m_RepeatNum = 2;
    m_Creator->m_SkippedCreation = true;
    m_Creator->m_Was90Percent = true;
    int32_t row = -1;
    std::string const text = SaveText(*m_Creator, row);
    EXPECT_EQ(row, 0);
    EXPECT_NE(text.find("<creator level=\"0\" last_elem=\"4\" repeat_num=\"2\" time_left=\"1234.5\" "
                        "skipped_creation=\"1\" was_85_percent=\"0\" was_90_percent=\"1\" was_95_percent=\"0\" "
                        "enabled=\"1\" force_elems=\"7\"/>"),
        std::string::npos)
        << text;

    // The record's values come back from the campaign, the rest from the row.
    level.m_ElementVel = 12.0f;
    std::unique_ptr<CElementCreator> loaded = LoadText(text, row);
    EXPECT_EQ(loaded->m_LevelIndex, 0);
    EXPECT_EQ(loaded->m_LastElem, 4);
    EXPECT_EQ(loaded->m_RepeatNum, 2);
    EXPECT_TRUE(loaded->m_SkippedCreation);
    EXPECT_TRUE(loaded->m_Was90Percent);
    EXPECT_FALSE(loaded->m_Was95Percent);
    EXPECT_FLOAT_EQ(loaded->m_ElementVel, 12.0f);
    EXPECT_FLOAT_EQ(loaded->m_Interval, 2000.0f);
    EXPECT_EQ(loaded->m_Chances.m_Total, 10);

    Fill(1);
    // A set skip flag would make the next update try again at once, and so would an empty stream.
    // Clearing the flag and marking some slots as taken leaves the countdown alone in charge:
    // 1234.5 - 234.5 = 1000, and the piece comes when those 1000 have passed as well.
    loaded->m_SkippedCreation = false;
    m_Pipeline.m_FreeSpace = 40;
    loaded->Update(234.5f);
    EXPECT_FLOAT_EQ(loaded->m_TimeLeftToCreate, 1000.0f);
    EXPECT_TRUE(m_Pipeline.m_Elements.empty());
    loaded->Update(1000.0f);
    EXPECT_EQ(LastType(), 7);
}

TEST_F(CreatorSave, AGameWhoseCreatorNamesNoLevelOrRowIsRefused)
{
    StartLevel(Chances({ { 3, 10 } }));
    int32_t row = -1;
    std::string const text = SaveText(*m_Creator, row);
    EXPECT_THROW(LoadText(ReplaceOnce(text, "level=\"0\"", "level=\"57\""), row), kelvo::CDataError);
    EXPECT_THROW(LoadText(ReplaceOnce(text, "force_elems=\"-1\"", "force_elems=\"99\""), row), kelvo::CDataError);
    EXPECT_THROW(LoadText(text, row + 1), kelvo::CDataError);
    // The unaltered text still loads, so the errors above come from the changed values and the
    // wrong row.
    EXPECT_NO_THROW(LoadText(text, row));
}

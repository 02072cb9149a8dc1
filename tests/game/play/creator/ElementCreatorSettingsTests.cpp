/*
 * Feeds element_creator rows to the XML reader and checks what arrives in the static s_Current
 * settings. Because s_Current outlives a test, each test resets it before reading. A read declares
 * the schema on a fresh reader, loads the XML and then copies the values over.
 * CheckElementCreatorSettings is called afterwards and reports on the outcome of the latest read.
 */
#include <gtest/gtest.h>

#include "game/core/data/XmlDataReader.h"
#include "game/play/creator/ElementCreatorSettings.h"

using kelvo::ElementCreatorSettings;

namespace {

// The rows get a common root element, so a test can pass several sibling rows in one string.
void ReadSettings(std::string const& rows)
{
    kelvo::CXmlDataReader reader;
    kelvo::DeclareElementCreatorSchema(reader);
    reader.LoadText("<data>" + rows + "</data>", "config.xml");
    kelvo::ReadElementCreatorSettings(reader, nullptr);
}

}

TEST(ElementCreatorSettings, RowZeroIsReadCellByCell)
{
    ElementCreatorSettings::s_Current = ElementCreatorSettings();
    // The second row would set 0.1, so the 0.7 below proves that rows after the first are not
    // merged in.
    ReadSettings(R"(<element_creator grid_full_percents="0.7" pipeline_full_percents="0.8" chance_boost="0.1 0.05"
        chance_boost_2="0.2 0.1" must_lose_levels="3" lose_chance_boost="0.15"/>
        <element_creator grid_full_percents="0.1"/>)");
    ElementCreatorSettings const& settings = ElementCreatorSettings::s_Current;
    EXPECT_FLOAT_EQ(settings.grid_full_percents, 0.7f);
    EXPECT_FLOAT_EQ(settings.pipeline_full_percents, 0.8f);
    EXPECT_EQ(settings.chance_boost, Engine::Vector2(0.1f, 0.05f));
    EXPECT_EQ(settings.chance_boost_2, Engine::Vector2(0.2f, 0.1f));
    EXPECT_EQ(settings.must_lose_levels, 3);
    // A vector cell with a single number fills the first component and leaves the second at 0.
    EXPECT_EQ(settings.lose_chance_boost, Engine::Vector2(0.15f, 0.0f));
}

TEST(ElementCreatorSettings, AFileWithoutTheTableLeavesThemAndOneWarningFollows)
{
    ElementCreatorSettings::s_Current = ElementCreatorSettings();
    // The hand-set 4 would be lost if a read without the table replaced the settings.
    ElementCreatorSettings::s_Current.must_lose_levels = 4;
    ReadSettings("<other a=\"1\"/>");
    EXPECT_EQ(ElementCreatorSettings::s_Current.must_lose_levels, 4);
    // Capturing starts after the read, so only the check's own output counts. Both streams are
    // joined because the test does not care which one carries the warning.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    kelvo::CheckElementCreatorSettings();
    std::string const printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("\"element_creator\""), std::string::npos) << printed;

    // Once a read finds the table, the same check must print nothing at all.
    ReadSettings("<element_creator must_lose_levels=\"2\"/>");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    kelvo::CheckElementCreatorSettings();
    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
}

TEST(ElementCreatorSettings, TheGameDataHoldsARow)
{
    ElementCreatorSettings::s_Current = ElementCreatorSettings();
    kelvo::CXmlDataReader reader;
    kelvo::DeclareElementCreatorSchema(reader);
    reader.LoadFile(std::string(FLOEWARD_TEST_DATA) + "/../../data/properties/config.xml");
    kelvo::ReadElementCreatorSettings(reader, nullptr);
    ElementCreatorSettings const& settings = ElementCreatorSettings::s_Current;
    // Only ranges are checked, so the game data can be tuned without touching this test.
    EXPECT_GT(settings.grid_full_percents, 0.0f);
    EXPECT_LE(settings.grid_full_percents, 1.0f);
    EXPECT_GT(settings.pipeline_full_percents, 0.0f);
    EXPECT_LE(settings.pipeline_full_percents, 1.0f);
    EXPECT_GT(settings.must_lose_levels, 0);
    EXPECT_GT(settings.chance_boost.m_X, 0.0f);
}

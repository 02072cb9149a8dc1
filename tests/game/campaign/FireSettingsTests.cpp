/*
 * Checks two ways a fire gets its data: from settings rows in XML, and from its own row in a save.
 * Settings text goes through a reader whose properties were declared beforehand, and
 * LoadProperties puts the values in the static CFire::m_Info, where the price lookup and newly
 * built fires find them. A save goes from a fire's Save to text, then through the global save
 * reader into another fire's Load. Because m_Info outlives a single test, both fixtures reset it
 * before their tests run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/play/features/Fire.h"
#include "tests/game/core/SaveText.h"
#include "tests/support/ScratchFolder.h"

using kelvo::CFire;
using kelvo::CFireSettings;

namespace {

TEST(FireRect, ReadsFourDecimalNumbersAndLeavesMissingOnesZero)
{
    struct Case {
        char const* m_Text;
        Engine::TRect<int32_t> m_Rect;
    };
    // Reading stops at the first text that is no number, and the fields after it are zero. In "7 x
    // 8 9" the x ends it, so 8 and 9 are lost; "0x1F" yields its 0, then the x ends the row before
    // the 5.
    Case const cases[] = {
        { "10 20 30 40", { 10, 20, 30, 40 } },
        { "10 20", { 10, 20, 0, 0 } },
        // A leading zero is no octal, and no hexadecimal is read.
        { "010 -020 0x1F 5", { 10, -20, 0, 0 } },
        { "", { 0, 0, 0, 0 } },
        { "7 x 8 9", { 7, 0, 0, 0 } },
    };
    for (Case const& c : cases) {
        // Starting from ones shows that the zeros are written by StringToRect and not left over
        // from the rectangle.
        Engine::TRect<int32_t> rect(1, 1, 1, 1);
        kelvo::StringToRect(c.m_Text, rect);
        EXPECT_EQ(rect.m_X, c.m_Rect.m_X) << c.m_Text;
        EXPECT_EQ(rect.m_Y, c.m_Rect.m_Y) << c.m_Text;
        EXPECT_EQ(rect.m_Width, c.m_Rect.m_Width) << c.m_Text;
        EXPECT_EQ(rect.m_Height, c.m_Rect.m_Height) << c.m_Text;
    }
    EXPECT_EQ(kelvo::RectToString({ -3, 20, 300, 4 }), "-3 20 300 4");
}

class FireSettings : public ::testing::Test {
protected:
    FireSettings()
    {
        // Without this reset, a field that a row fails to fill could still hold the value of an
        // earlier test.
        CFire::m_Info = kelvo::FireInfoT();
        // Declared twice, as when the campaign declares it again.
        CFireSettings::DeclareProperties(m_Reader);
        CFireSettings::DeclareProperties(m_Reader);
    }

    // Loads the rows as one settings file. Clearing comes last, since LoadProperties needs the
    // rows, and it keeps them from being applied again with the next file.
    void ReadFile(std::string const& rows, std::string const& name)
    {
        m_Reader.LoadText("<data>" + rows + "</data>", name);
        CFireSettings::LoadProperties(m_Reader, nullptr);
        m_Reader.Clear();
    }

    kelvo::CXmlDataReader m_Reader;
};

TEST_F(FireSettings, EveryColumnFillsItsFieldAndTheLastRowWins)
{
    ReadFile(R"(<fire image="FLAME" image_on="FLAME_ON" delay_0="9000" cost_1="5" delay_1="12000" cost_2="10"
        delay_2="15000" cost_3="20" delay_3="20000" fireplace_image="PLACE" fireplace_offset="-10 12.5"
        fireplace_image_1="PLACE1" fireplace_image_2="PLACE2" fireplace_image_3="PLACE3" wood_start_level="4"
        wood_image="WOOD" wood_offset="3 4" wood_image_1="WOOD1" wood_image_2="WOOD2" wood_image_3="WOOD3"
        wood_light="LIGHT"/>)",
        "config.xml");
    // A reference to the static settings, so the checks after each later ReadFile see the new
    // values through it.
    kelvo::FireInfoT const& info = CFire::m_Info;
    EXPECT_EQ(info.image, "FLAME");
    EXPECT_EQ(info.image_on, "FLAME_ON");
    EXPECT_EQ(info.delay_0, 9000);
    // The columns count from 1 and the array from 0: cost_1 is cost[0]. The delays shift likewise,
    // but delay_0, for the level before any purchase, has its own field.
    EXPECT_EQ(info.cost, (std::array<int32_t, 3>{ 5, 10, 20 }));
    EXPECT_EQ(info.delay, (std::array<int32_t, 3>{ 12000, 15000, 20000 }));
    EXPECT_EQ(info.fireplace_image, "PLACE");
    EXPECT_FLOAT_EQ(info.fireplace_offset.m_X, -10.0f);
    EXPECT_FLOAT_EQ(info.fireplace_offset.m_Y, 12.5f);
    EXPECT_EQ(info.fireplace_images, (std::array<std::string, 3>{ "PLACE1", "PLACE2", "PLACE3" }));
    EXPECT_EQ(info.wood_start_level, 4);
    EXPECT_EQ(info.wood_image, "WOOD");
    EXPECT_FLOAT_EQ(info.wood_offset.m_Y, 4.0f);
    EXPECT_EQ(info.wood_images, (std::array<std::string, 3>{ "WOOD1", "WOOD2", "WOOD3" }));
    EXPECT_EQ(info.wood_light, "LIGHT");

    struct Cost {
        int32_t m_Level;
        int32_t m_Cost;
    };
    // Levels 1 to 3 have a price, level 3 being cost[2] = 20. Levels outside that range cost 0 and
    // must not index the array.
    for (Cost const c : { Cost{ -1, 0 }, Cost{ 0, 0 }, Cost{ 1, 5 }, Cost{ 3, 20 }, Cost{ 4, 0 } })
        EXPECT_EQ(kelvo::GetFireUpgradeCost(c.m_Level), c.m_Cost) << c.m_Level;

    // Of two rows the second wins, its missing columns included; a later file
    // wins over an earlier one, and a file without rows changes nothing.
    ReadFile(R"(<fire image="A" cost_1="1"/><fire image="B" delay_0="7"/>)", "data.xml");
    EXPECT_EQ(info.image, "B");
    EXPECT_EQ(info.delay_0, 7);
    EXPECT_EQ(info.cost[0], 0);
    EXPECT_EQ(info.fireplace_image, "");
    ReadFile(R"(<fire image="C"/>)", "level_config.xml");
    ReadFile("", "locations.xml");
    EXPECT_EQ(info.image, "C");
    // ReadFile has cleared the reader, so there is no row 0 to read and the result is 0.
    EXPECT_EQ(CFireSettings::GetPropertiesRow(m_Reader, "fire", 0, CFire::m_Info), 0);
}

TEST_F(FireSettings, TheSampleDataNamesPicturesTheResourcesHold)
{
    std::string const data = std::string(FLOEWARD_TEST_DATA) + "/../../data/properties/";
    m_Reader.LoadFile(data + "config.xml");
    CFireSettings::LoadProperties(m_Reader, nullptr);
    kelvo::FireInfoT const& info = CFire::m_Info;
    // Each fire level costs more than the one before.
    EXPECT_GT(kelvo::GetFireUpgradeCost(1), 0);
    EXPECT_GT(kelvo::GetFireUpgradeCost(2), kelvo::GetFireUpgradeCost(1));
    EXPECT_GT(kelvo::GetFireUpgradeCost(3), kelvo::GetFireUpgradeCost(2));
    // The resources are searched as plain text. The closing quote in the search keeps FLAME from
    // being found inside FLAME_ON.
    std::string const resources = Engine::Testing::ReadFile(data + "resources.xml");
    std::vector<std::string> ids
        = { info.image, info.image_on, info.fireplace_image, info.wood_image, info.wood_light };
    ids.insert(ids.end(), info.fireplace_images.begin(), info.fireplace_images.end());
    ids.insert(ids.end(), info.wood_images.begin(), info.wood_images.end());
    for (std::string const& id : ids)
        EXPECT_NE(resources.find("id=\"" + id + "\""), std::string::npos) << id;
}

class FireSave : public ::testing::Test {
protected:
    // The fire's row refers to its sprites by their row numbers, so the sprite type is registered
    // along with the fire's.
    static void SetUpTestSuite()
    {
        kelvo::CImage::RegisterSaveType();
        CFire::RegisterSaveType();
    }

    FireSave()
    {
        // Set before a test builds its fires, because a new fire takes its sprite ids from these
        // settings.
        CFire::m_Info = kelvo::FireInfoT();
        CFire::m_Info.image = "FLAME";
        CFire::m_Info.wood_image = "WOOD";
    }

    // Saves the fire and returns the save's text; row receives the number that Load needs to find
    // the fire again.
    std::string SaveText(CFire& fire, int32_t& row)
    {
        return SaveToText(
            m_Scratch.Root() / "game.sav", [&] { return fire.Save(); }, row);
    }

    Engine::Testing::ScratchFolder m_Scratch;
};

TEST_F(FireSave, TheFireComesBackAsItWasSaved)
{
    CFire fire;
    fire.m_IsFaded = true;
    fire.m_Pos = Engine::Vector2(812.5f, 404.0f);
    fire.m_FirePos = Engine::Vector2(800.0f, 420.25f);
    fire.m_Rect = Engine::TRect<int32_t>(790, 380, 64, 96);
    fire.m_Delay = 15000;
    fire.m_Image.SetImageId("FLAME_ON");
    fire.m_Fireplace.m_Pos = Engine::Vector2(790.0f, 460.0f);
    fire.m_Wood.SetImageId("WOOD2");
    fire.m_LightWood.m_Time = 120.0f;
    fire.m_IsLightWood = true;
    fire.m_IsBonus = true;
    // Below the limit of one and a half delays (22500 for 15000), so loading leaves it as it is.
    fire.m_DelayTimeLeft = 1234.5f;
    fire.m_AddY = -3.25f;
    fire.m_ManualDropFire = true;
    fire.m_WoodEnabled = true;
    // Starts at -1 so that the 0 expected below must come from the save.
    int32_t row = -1;
    std::string const text = SaveText(fire, row);
    EXPECT_EQ(row, 0);
    EXPECT_NE(text.find(R"( rect="790 380 64 96")"), std::string::npos) << text;

    // Load takes its row from this global reader, so the text has to be loaded first.
    kelvo::save::g_Reader->LoadText(text, "game.sav");
    CFire loaded;
    loaded.Load(row);
    EXPECT_TRUE(loaded.m_IsFaded);
    EXPECT_FLOAT_EQ(loaded.m_Pos.m_X, 812.5f);
    EXPECT_FLOAT_EQ(loaded.m_FirePos.m_Y, 420.25f);
    EXPECT_EQ(loaded.m_Rect.m_X, 790);
    EXPECT_EQ(loaded.m_Rect.m_Height, 96);
    EXPECT_EQ(loaded.m_Delay, 15000);
    // The flame goes back to the settings' flame; the other sprites keep theirs.
    EXPECT_EQ(loaded.m_Image.m_Id, "FLAME");
    EXPECT_FLOAT_EQ(loaded.m_Fireplace.m_Pos.m_Y, 460.0f);
    EXPECT_EQ(loaded.m_Wood.m_Id, "WOOD2");
    EXPECT_FLOAT_EQ(loaded.m_LightWood.m_Time, 120.0f);
    EXPECT_TRUE(loaded.m_IsLightWood);
    EXPECT_TRUE(loaded.m_IsBonus);
    EXPECT_FLOAT_EQ(loaded.m_DelayTimeLeft, 1234.5f);
    EXPECT_FLOAT_EQ(loaded.m_AddY, -3.25f);
    EXPECT_TRUE(loaded.m_ManualDropFire);
    EXPECT_TRUE(loaded.m_WoodEnabled);

    // The save holds a single fire, row 0; asking for a row past the end throws.
    EXPECT_THROW(loaded.Load(1), kelvo::CDataError);
}

TEST_F(FireSave, ADamagedRowKeepsItsSpritesAndAClockThatRuns)
{
    CFire fire;
    fire.m_Delay = 1000;
    fire.m_Wood.SetImageId("WOOD3");
    int32_t row = -1;
    std::string const saved = SaveText(fire, row);

    struct Case {
        char const* m_TimeLeft;
        float m_Expected;
    };
    // With a delay of 1000 the time left is held within 0 to 1500, the longest outage, which a
    // water piece causes. Negative values and nan become 0, inf and 1e30 become 1500, and 1499.5
    // passes unchanged. A nan needs its own care, as it compares false with both limits and would
    // never count down.
    Case const cases[] = { { "nan", 0.0f }, { "inf", 1500.0f }, { "-inf", 0.0f }, { "-5", 0.0f }, { "1e30", 1500.0f },
        { "1499.5", 1499.5f } };
    for (Case const& c : cases) {
        // Each case edits a fresh copy of the saved text. The search relies on the writer's form
        // of a zero float, "0.", so a change of number format breaks it here.
        std::string text
            = ReplaceOnce(saved, R"(delay_time_left="0.")", std::string("delay_time_left=\"") + c.m_TimeLeft + "\"");
        // Without its attribute the wood stays the sprite it was built as,
        // not the save's first sprite row.
        text = ReplaceOnce(text, R"( wood="2")", "");
        kelvo::save::g_Reader->LoadText(text, "game.sav");
        CFire loaded;
        loaded.Load(row);
        EXPECT_FLOAT_EQ(loaded.m_DelayTimeLeft, c.m_Expected) << c.m_TimeLeft;
        EXPECT_EQ(loaded.m_Wood.m_Id, "WOOD") << c.m_TimeLeft;
        // A bad clock does not cost the row its other values.
        EXPECT_EQ(loaded.m_Delay, 1000);
    }
}

}

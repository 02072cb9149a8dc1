/*
 * Checks how the campaign takes in location, trophy and animal rows, builds textured and text
 * images, and warns of a level layout that the map cannot show. Rows run from text through the XML
 * reader into the campaign's static lists, and the tests compare those lists and the collected
 * warnings. Since that state is shared, the fixture clears it before and after each test. Location
 * rows attach only to locations that already exist, so tests that need them create them first.
 */
#include "game/campaign/Campaign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fonts/SysFont.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/support/Color.h"
#include "game/core/data/XmlDataReader.h"
#include "tests/support/TestImages.h"

namespace {

using kelvo::CCampaign;

class CampaignLoaderTest : public ::testing::Test {
protected:
    CampaignLoaderTest()
    {
        // The campaign is static, so records and warnings of an earlier test would otherwise show
        // up in the lists compared here.
        CCampaign::Clear();
        // The reader must know the tables and their defaults before it is given text.
        CCampaign::DeclareProperties(m_Reader);
    }
    ~CampaignLoaderTest() override { CCampaign::Clear(); }

    // Two locations, as the level rows of an earlier file made them.
    static void TwoLocations()
    {
        // The rows find their location by its position in this list, so 0 and 1 are valid and 99
        // or -1 are not.
        CCampaign::m_Locations.resize(2);
        CCampaign::m_Locations[0].m_Index = 0;
        CCampaign::m_Locations[1].m_Index = 1;
    }

    void Run(std::string const& rows, std::string const& source = "locations.xml")
    {
        // The source name is a label for the text held in memory, and it returns at the head of
        // the warnings. The null passed to Load means that there are no resources.
        m_Reader.LoadText("<data>" + rows + "</data>", source);
        CCampaign::Load(m_Reader, nullptr);
    }

    // Levels with the numbers given and the locations of their indexes.
    static void Levels(std::vector<std::pair<int32_t, size_t>> const& levels, size_t tutorialLocation)
    {
        // The levels keep pointers into this list, so it gets its full size before an address is
        // taken. Growing it later could move the locations and leave those pointers dangling.
        CCampaign::m_Locations.resize(4);
        CCampaign::m_TutorialLevel.m_Number = CCampaign::kTutorialNumber;
        CCampaign::m_TutorialLevel.m_Location = &CCampaign::m_Locations[tutorialLocation];
        for (auto const& [number, location] : levels) {
            // Levels are appended, so a test that calls this twice has to clear the campaign in
            // between.
            CCampaign::CLevelInfo& level = CCampaign::m_Levels.emplace_back();
            level.m_Number = number;
            level.m_Location = &CCampaign::m_Locations[location];
            CCampaign::m_Locations[location].m_Index = static_cast<int32_t>(location);
        }
    }

    kelvo::CXmlDataReader m_Reader;
};

TEST_F(CampaignLoaderTest, LocationRowsAttachByIndexAndOthersAreDropped)
{
    TwoLocations();
    // Rows are counted from 0 within each table. Location 99 is therefore row 2 of the images, and
    // location -1 is row 1 of the configs.
    Run("<location_image location=\"0\" image=\"SKY\" pos=\"1.5 2\" z=\"3\" max_level=\"10\" bonus=\"1\" "
        "waver=\"1500 4\"/>"
        "<location_image location=\"1\" image=\"FLOE\"/>"
        "<location_image location=\"99\" image=\"LOST\"/>"
        "<location_config location=\"1\" level_z=\"12\" fire_pos=\"880 600\"/>"
        "<location_config location=\"-1\" level_z=\"7\"/>"
        "<path location=\"1\" path=\"0 600 \"/><path location=\"1\" path=\"0 610 \"/>"
        "<bonus_path location=\"0\" bonus_path=\"0 620 \"/>");

    auto const& first = CCampaign::m_Locations[0];
    auto const& second = CCampaign::m_Locations[1];
    ASSERT_EQ(first.m_Images.size(), 1u);
    EXPECT_EQ(first.m_Images[0].m_Image, "SKY");
    EXPECT_FLOAT_EQ(first.m_Images[0].m_Pos.m_X, 1.5f);
    EXPECT_EQ(first.m_Images[0].m_Z, 3);
    EXPECT_EQ(first.m_Images[0].m_MaxLevel, 10);
    EXPECT_EQ(first.m_Images[0].m_Bonus, 1);
    EXPECT_EQ(first.m_Images[0].m_Waver, "1500 4");
    ASSERT_EQ(second.m_Images.size(), 1u);
    // "melt" defaults to 4.
    EXPECT_EQ(second.m_Images[0].m_Melt, 4);
    EXPECT_EQ(second.m_LevelZ, 12);
    EXPECT_FLOAT_EQ(second.m_FirePos.m_Y, 600.0f);
    // This location has no config row of its own, and the dropped row for -1 must not reach it.
    EXPECT_EQ(first.m_LevelZ, 0);
    // Repeated path rows add up in their order, and each text keeps its trailing blank.
    EXPECT_EQ(second.m_Paths, (std::vector<std::string>{ "0 600 ", "0 610 " }));
    EXPECT_EQ(first.m_BonusPaths, (std::vector<std::string>{ "0 620 " }));
    EXPECT_EQ(CCampaign::m_Warnings,
        (std::vector<std::string>{ "locations.xml, table \"location_image\", row 2, column \"location\": location 99 "
                                   "does not exist (2 locations); the row is dropped",
            "locations.xml, table \"location_config\", row 1, column \"location\": location -1 does not exist (2 "
            "locations); the row is dropped" }));

    // A later run without level rows keeps the locations' indexes.
    Run("<trophy image=\"CUP\"/>", "trophy.xml");
    EXPECT_EQ(CCampaign::m_Locations[0].m_Index, 0);
    EXPECT_EQ(CCampaign::m_Locations[1].m_Index, 1);
}

TEST_F(CampaignLoaderTest, BonusAnimalCountsStandInReverseOrder)
{
    TwoLocations();
    // The count "3 2" puts its first number into the second count and its second number into the
    // first, giving 2 and 3.
    Run("<bonus_animals location=\"0\" animals=\"1 2 3\" count=\"3 2\"/>"
        "<bonus_animals location=\"1\" animals=\"4\" count=\"5\"/>");
    EXPECT_EQ(CCampaign::m_Locations[0].m_BonusAnimals, "1 2 3");
    EXPECT_EQ(CCampaign::m_Locations[0].m_BonusAnimalCount1, 2);
    EXPECT_EQ(CCampaign::m_Locations[0].m_BonusAnimalCount2, 3);
    // A single number sets only the second count.
    CCampaign::m_Locations[1].m_BonusAnimalCount1 = 7;
    Run("<bonus_animals location=\"1\" animals=\"4\" count=\"5\"/>");
    // The 7 set by hand has to survive the row, which shows that the first count is left alone and
    // not written as 0.
    EXPECT_EQ(CCampaign::m_Locations[1].m_BonusAnimalCount1, 7);
    EXPECT_EQ(CCampaign::m_Locations[1].m_BonusAnimalCount2, 5);
}

TEST_F(CampaignLoaderTest, TrophyRoomRowsAndBonusAnimalImages)
{
    // The rows cover a scale given and left out, a waver of one number instead of two, and animals
    // with and without a bonus type. The first animal names the same image in two columns.
    Run("<trophy image=\"CUP\" pos=\"10 20\" scale=\"0.5\" text=\"$1\"/>"
        "<medal image=\"STAR\" pos=\"1 2\" text=\"$2\"/>"
        "<trophy_room_image image=\"WALL\" pos=\"3 4\" z=\"9\" waver=\"2.5\" front=\"1\"/>"
        "<animal id=\"a\" type=\"bonus_fish\" move=\"IMAGE_FISH 3 4\" think=\"IMAGE_FISH 9\"/>"
        "<animal id=\"b\" type=\"fish\" move=\"IMAGE_PLAIN\"/>"
        "<animal id=\"c\" type=\"bonus_octopus\" rotate=\" IMAGE_OCTOPUS\"/>",
        "trophy.xml");
    ASSERT_EQ(CCampaign::m_Trophies.size(), 1u);
    EXPECT_FLOAT_EQ(CCampaign::m_Trophies[0].m_Scale, 0.5f);
    EXPECT_FLOAT_EQ(CCampaign::m_Trophies[0].m_Pos.m_Y, 20.0f);
    EXPECT_EQ(CCampaign::m_Trophies[0].m_Text, "$1");
    ASSERT_EQ(CCampaign::m_Medals.size(), 1u);
    // An empty scale reads 0.
    EXPECT_EQ(CCampaign::m_Medals[0].m_Scale, 0.0f);
    ASSERT_EQ(CCampaign::m_TrophyRoomImages.size(), 1u);
    // The single number 2.5 fills the first half of the pair, and the second half reads 0.
    EXPECT_FLOAT_EQ(CCampaign::m_TrophyRoomImages[0].m_Waver.m_X, 2.5f);
    EXPECT_EQ(CCampaign::m_TrophyRoomImages[0].m_Waver.m_Y, 0.0f);
    EXPECT_EQ(CCampaign::m_TrophyRoomImages[0].m_Front, 1);
    // One entry per image of the bonus kinds; words after the id do not count.
    std::vector<std::string> ids;
    // IMAGE_FISH stands under both move and think but is listed once. IMAGE_PLAIN is left out
    // because its animal is of type "fish", not a bonus kind.
    for (auto const& entry : CCampaign::m_BonusAnimalImages)
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<std::string>{ "IMAGE_FISH", "IMAGE_OCTOPUS" }));
    // Without resources nothing is built and nothing is reported.
    EXPECT_EQ(CCampaign::GetNameValue("IMAGE_FISH"), nullptr);
    EXPECT_EQ(CCampaign::GetNameValue("IMAGE_PLAIN"), nullptr);
    EXPECT_TRUE(CCampaign::m_Warnings.empty());
}

TEST_F(CampaignLoaderTest, TexturedImageTakesTheTextureWhereTheShapeIsOpaque)
{
    // A 4 x 4 shape, opaque on its diagonal and in its last row; a 3 x 2
    // texture that repeats across and, being shorter, down.
    std::vector<Engine::ARGB> shape(16, 0x00FFFFFF);
    for (int i = 0; i < 4; ++i) {
        // An alpha of 1 is enough to count as opaque here. At i = 3 both lines write index 15, and
        // the second one wins with full alpha.
        shape[static_cast<size_t>(i * 4 + i)] = 0x01000000;
        shape[static_cast<size_t>(12 + i)] = 0xFF000000;
    }
    auto shapeImage = Engine::Testing::MakeImage(4, 4, shape);
    // The shape gets two columns and an animation of two cels, so that the test can tell whether
    // the made image takes its cel layout from the shape.
    shapeImage->m_NumCols = 2;
    shapeImage->m_Animation = std::make_unique<Engine::CelAnimation>();
    shapeImage->m_Animation->m_NumCels = 2;
    auto texture
        = Engine::Testing::MakeImage(3, 2, { 0x80000001, 0xFF000002, 0xFF000003, 0x10000004, 0xFF000005, 0xFF000006 });

    auto made = CCampaign::MakeTexturedImage(shapeImage.get(), texture.get());
    ASSERT_NE(made, nullptr);
    std::vector<Engine::ARGB> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            pixels.push_back(Engine::Testing::PixelAt(*made, x, y));
    }
    // Pixel (x, y) takes the texture at (x mod 3, y mod 2), alpha included. So (2, 2) takes
    // texture pixel (2, 0), which is 0xFF000003, and (3, 3) takes (0, 1), which is 0x10000004.
    // Where the shape is clear the result is 0, not the shape's own 0x00FFFFFF.
    EXPECT_EQ(pixels,
        (std::vector<Engine::ARGB>{ 0x80000001, 0, 0, 0, //
            0, 0xFF000005, 0, 0, //
            0, 0, 0xFF000003, 0, //
            0x10000004, 0xFF000005, 0xFF000006, 0x10000004 }));
    EXPECT_EQ(made->m_NumCols, 2);
    EXPECT_EQ(made->m_NumRows, 1);
    ASSERT_NE(made->m_Animation, nullptr);
    EXPECT_EQ(made->m_Animation->m_NumCels, 2);
    // Missing images build nothing.
    EXPECT_EQ(CCampaign::MakeTexturedImage(shapeImage.get(), nullptr), nullptr);
    EXPECT_EQ(CCampaign::MakeTexturedImage("NO_SHAPE", "NO_TEXTURE"), nullptr);
}

TEST_F(CampaignLoaderTest, TextImageHoldsTheTextInItsColour)
{
    // The expected size comes from the same font object, so the test does not depend on the
    // measurements of the font in use.
    Engine::SysFont font("DejaVu Sans", 12, false, false, false);
    auto image = CCampaign::MakeTextImage("300", &font, Engine::Color(255, 240, 200));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), font.StringWidth("300"));
    EXPECT_EQ(image->GetHeight(), font.GetHeight());
    // The text's solid pixels have the colour; the rest of the image is clear.
    int solid = 0;
    int clear = 0;
    for (int y = 0; y < image->GetHeight(); ++y) {
        for (int x = 0; x < image->GetWidth(); ++x) {
            Engine::ARGB const pixel = Engine::Testing::PixelAt(*image, x, y);
            clear += (pixel >> 24) == 0;
            // Half-covered pixels at the edges of the glyphs count neither as solid nor as clear,
            // and their colour is not compared.
            if ((pixel >> 24) != 0xFF)
                continue;
            ++solid;
            // The font's blend may round each channel down by one.
            for (int shift : { 16, 8, 0 })
                EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF), (0xFFF0C8 >> shift) & 0xFF, 1) << x << ", " << y;
        }
    }
    // Without these two checks an image that is wholly clear, or filled all over with the colour,
    // could pass.
    EXPECT_GT(solid, 0);
    EXPECT_GT(clear, 0);
    EXPECT_EQ(CCampaign::MakeTextImage("300", nullptr, Engine::Color(255, 240, 200)), nullptr);
}

TEST_F(CampaignLoaderTest, TheCheckWarnsOfACampaignTheMapCannotShow)
{
    // The fixture has just cleared the campaign, so the check sees no levels at all.
    CCampaign::Check();
    EXPECT_EQ(CCampaign::m_Warnings,
        (std::vector<std::string>{ "properties\\level_config.xml, table \"level\": the campaign has no levels" }));

    // Ten levels in location 1 with the bonus level at 5, then 11 and 12 in
    // location 2; the tutorial on a location of its own.
    CCampaign::Clear();
    std::vector<std::pair<int32_t, size_t>> levels;
    for (int32_t number = 1; number <= 12; ++number)
        levels.push_back({ number, number <= 10 ? 1 : 2 });
    // Location 0 goes to the tutorial alone. Level 5 is at index 4, a place where a bonus level is
    // allowed.
    Levels(levels, 0);
    CCampaign::m_Levels[4].m_IsBonus = true;
    CCampaign::Check();
    // The tutorial takes row 0, so a level's row equals its number. The warning points to row 11,
    // the first level of the location that is short.
    EXPECT_EQ(CCampaign::m_Warnings,
        (std::vector<std::string>{ "properties\\level_config.xml, table \"level\", row 11, column \"location\": "
                                   "location 2 holds 2 levels (11 to 12), 10 expected" }));

    // A bonus level at 6 and a tutorial on level 1's location.
    CCampaign::Clear();
    // Dropping levels 11 and 12 leaves location 1 with its full ten, so the size warning must not
    // return.
    levels.resize(10);
    Levels(levels, 1);
    // Index 5 holds level 6, and 6 mod 10 is not 5.
    CCampaign::m_Levels[5].m_IsBonus = true;
    CCampaign::Check();
    EXPECT_EQ(CCampaign::m_Warnings,
        (std::vector<std::string>{
            "properties\\level_config.xml, table \"level\", row 0, column \"location\": the tutorial shares its "
            "location with level 1",
            "properties\\level_config.xml, table \"level\", row 6, column \"bonus\": level 6 is a bonus level; bonus "
            "levels are numbered 5 mod 10" }));
}

}

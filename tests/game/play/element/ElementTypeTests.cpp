/*
 * Tests the element catalogue g_ElementTypes, from parsing shape text to the values, pictures and
 * errors that its XML rows produce. Each fixture test calls Load() first, then passes rows to
 * ReadTypes and looks at the global catalogue directly or through a CElement. ReadTypes appends to
 * that catalogue, so an index in an expectation is the position of the row among all the rows the
 * test has read so far.
 */
#include <gtest/gtest.h>

#include "engine/graphics/MemoryImage.h"
#include "game/core/data/DataError.h"
#include "game/play/element/Element.h"
#include "tests/game/play/ElementFixture.h"

using kelvo::ElementShape;
using kelvo::g_ElementTypes;

namespace {

// Sets cells (0, 0) and (1, 0), two neighbours in the top row.
char const kTwoCells[] = "11000 00000 00000 00000 00000";

// The text runs row by row but the array is stored column by column. Cell (1, 0) is the second
// digit of the text, yet it lands in slot 5 * 1 + 0 = 5.
ElementShape ShapeOf(std::initializer_list<std::pair<int, int>> cells)
{
    // The braces zero the array, so cells that are not listed compare as empty and an empty list
    // gives an empty shape.
    ElementShape shape{};
    for (auto const& [x, y] : cells)
        shape[5 * x + y] = 1;
    return shape;
}

}

TEST(ElementShapeText, SkipsEverythingButDigitsAndStopsAfterTwentyFive)
{
    struct Case {
        char const* m_Text;
        ElementShape m_Shape;
    };
    // In the last case 2 and 9 use up no cell: 0 fills (0, 0) and 1 therefore lands on (1, 0).
    Case const cases[] = {
        { "1100000000000000000000001", ShapeOf({ { 0, 0 }, { 1, 0 }, { 4, 4 } }) },
        // Blanks and line breaks between the digits change nothing.
        { "11000\n 00000\r\n\t00000 00000 00001", ShapeOf({ { 0, 0 }, { 1, 0 }, { 4, 4 } }) },
        // Rows are five digits: the sixth digit is cell (0, 1).
        { "00000 1", ShapeOf({ { 0, 1 } }) },
        // Digits after the 25th are ignored, as are other digits.
        { "00000 00000 00000 00000 00000 11111", ShapeOf({}) },
        { "2 9 0 1", ShapeOf({ { 1, 0 } }) },
    };
    for (Case const& c : cases)
        EXPECT_EQ(kelvo::ParseElementShape(c.m_Text), c.m_Shape) << c.m_Text;
}

TEST_F(ElementFixture, RowsTakeDefaultsSizesAndImages)
{
    Load();
    // The fourth row separates its colour with commas while other rows in these tests use spaces;
    // both forms have to be read.
    ReadTypes(Row("00000 00000 00000 00000 00000") + Row("10000") + Row("11100")
        + "<element image=\"PIECE\" color=\"1,2,3\" image_center=\"30 17\" positions=\"2\" score=\"7\" "
          "sink_depth=\"5\" group=\"3\" grid1=\""
        + kTwoCells + "\"/>");
    // Fatal on a mismatch, because the lines below index up to entry 3.
    ASSERT_EQ(g_ElementTypes.size(), 4u);
    // The width in stream slots: 1 + the widest run of shape 0.
    EXPECT_EQ(g_ElementTypes[0].m_ElementSize, 1);
    // One cell gives 1 + 1 = 2 and the run of three gives 1 + 3 = 4; the empty shape above keeps
    // just the 1.
    EXPECT_EQ(g_ElementTypes[1].m_ElementSize, 2);
    EXPECT_EQ(g_ElementTypes[2].m_ElementSize, 4);
    EXPECT_EQ(g_ElementTypes[2].m_CellCount, 3);
    EXPECT_EQ(g_ElementTypes[0].m_Positions, 6);
    EXPECT_EQ(g_ElementTypes[0].m_ImageCenter, Engine::Vector2(0, 0));
    EXPECT_EQ(g_ElementTypes[0].m_Color, Engine::Color(10, 20, 30, 255));
    kelvo::ElementTypeRecord const& last = g_ElementTypes[3];
    EXPECT_EQ(last.m_Positions, 2);
    EXPECT_EQ(last.m_ImageCenter, Engine::Vector2(30, 17));
    EXPECT_EQ(last.m_Score, 7);
    EXPECT_EQ(last.m_SinkDepth, 5);
    EXPECT_EQ(last.m_Group, 3);
    // Three numbers make an opaque colour: alpha is filled in as 255.
    EXPECT_EQ(last.m_Color, Engine::Color(1, 2, 3, 255));
    EXPECT_NE(last.m_Image, nullptr);
    // The row names one image only, yet the light image must be there as well.
    EXPECT_NE(last.m_LightImage, nullptr);
    // With four types the valid indices are 0 to 3, so 4 is the first one past the end. An index
    // outside the range gives null instead of throwing.
    EXPECT_EQ(kelvo::GetElementType(4), nullptr);
    EXPECT_EQ(kelvo::GetElementType(-1), nullptr);
}

TEST_F(ElementFixture, PositionsPickShapesWhileOffsetsFollowTheStep)
{
    Load();
    // Shape text may be shorter than 25 digits and the rest stays empty: "1" is cell (0, 0) and
    // "01" is cell (1, 0).
    std::string row = "<element image=\"PIECE\" color=\"0 0 0\" positions=\"2\" grid1=\"1\" grid2=\"01\" "
                      "center1=\"1 1\" center2=\"2 2\" size1=\"10 10\" size2=\"20 20\"/>";
    // All six offsets differ although there are only two positions, so an offset picked by
    // position instead of by step would show.
    std::string offsets = "<element_offset offset1=\"1 0\" offset2=\"2 0\" offset3=\"3 0\" offset4=\"4 0\" "
                          "offset5=\"5 0\" offset6=\"6 0\"/>";
    ReadTypes(row + offsets);
    kelvo::CElement element(0, 0, 0);
    for (int step = 0; step < 6; ++step) {
        element.SetAngle(step);
        // Step 3 with two positions uses shape 3 % 2 = 1, hence centre (2, 2) and size (20, 20),
        // but its own fourth offset (4, 0).
        EXPECT_EQ(element.GetShape(-1), g_ElementTypes[0].m_Shapes[step % 2]) << step;
        EXPECT_EQ(element.GetCenter(), Engine::Vector2(1.0f + step % 2, 1.0f + step % 2)) << step;
        EXPECT_EQ(element.GetSize(), Engine::Vector2(10.0f + 10 * (step % 2), 10.0f + 10 * (step % 2))) << step;
        EXPECT_EQ(element.GetGridOffset(), Engine::Vector2(step + 1.0f, 0)) << step;
        // The stream width is shape 0's whatever the step.
        EXPECT_EQ(element.get_element_size(), 2);
    }
}

TEST_F(ElementFixture, FilesAppendTypesAndOffsetRowsCountFromTheFirstType)
{
    Load();
    ReadTypes(Row(kTwoCells), "config.xml");
    ReadTypes(Row(kTwoCells), "data.xml");
    ReadTypes("<element_offset offset1=\"7 8\"/>", "offsets.xml");
    ASSERT_EQ(g_ElementTypes.size(), 2u);
    // The offset row comes from a third file and still lands on type 0, not on the type added
    // last.
    EXPECT_EQ(g_ElementTypes[0].m_Offsets[0], Engine::Vector2(7, 8));
    EXPECT_EQ(g_ElementTypes[1].m_Offsets[0], Engine::Vector2(0, 0));
    // Rows beyond the catalogue are reported and dropped.
    EXPECT_NO_THROW(ReadTypes("<element_offset/><element_offset/><element_offset offset1=\"1 1\"/>"));
    // Three offset rows met two types, and the third did not create a new type.
    EXPECT_EQ(g_ElementTypes.size(), 2u);
}

TEST_F(ElementFixture, BadRowsNameFileRowAndColumn)
{
    Load();
    struct Case {
        std::string m_Row;
        char const* m_Column;
    };
    // Positions 0 and 7 are one too few and one too many, and the last colour has two numbers
    // where three are needed.
    Case const cases[] = {
        { "<element image=\"NO_SUCH_IMAGE\" color=\"1 2 3\"/>", "image" },
        { "<element image=\"PIECE\" color=\"1 2 3\" positions=\"0\"/>", "positions" },
        { "<element image=\"PIECE\" color=\"1 2 3\" positions=\"7\"/>", "positions" },
        { "<element image=\"PIECE\" color=\"255 0\"/>", "color" },
    };
    for (Case const& c : cases) {
        try {
            // The valid row in front puts the bad one second, and rows count from 1. Each pass
            // expects "row 2" again, so the number is relative to the text being read and not to
            // the growing catalogue.
            ReadTypes(Row(kTwoCells) + c.m_Row, "data.xml");
            // Reached only when nothing was thrown.
            ADD_FAILURE() << c.m_Row;
        } catch (kelvo::CDataError const& error) {
            std::string const text = error.what();
            EXPECT_NE(text.find("data.xml"), std::string::npos) << text;
            EXPECT_NE(text.find("row 2"), std::string::npos) << text;
            EXPECT_NE(text.find(std::string("\"") + c.m_Column + "\""), std::string::npos) << text;
        }
    }
}

TEST_F(ElementFixture, TooFewTypesStopStartUp)
{
    Load();
    // Leaves the catalogue one type short; the single row read after the check brings it exactly
    // to the limit, which must pass.
    for (int i = 0; i < kelvo::kRequiredElementTypes - 1; ++i)
        ReadTypes(Row(kTwoCells));
    EXPECT_THROW(kelvo::CheckElementTypeCount(), kelvo::CDataError);
    ReadTypes(Row(kTwoCells));
    EXPECT_NO_THROW(kelvo::CheckElementTypeCount());
}

TEST_F(ElementFixture, DepthImageTakesTheDepthColourWhereCelZeroIsOpaque)
{
    Load();
    ReadTypes(Row(kTwoCells));
    kelvo::ElementTypeRecord const& record = g_ElementTypes[0];
    ASSERT_NE(record.m_DepthImage, nullptr);
    Engine::MemoryImage& depth = *record.m_DepthImage;
    ASSERT_EQ(depth.GetWidth(), 60);
    ASSERT_EQ(depth.GetHeight(), 35);
    // Pixels are stored row by row, so (x, y) is at y * 60 + x.
    uint32_t const* bits = depth.GetBits();
    struct Case {
        int m_X, m_Y;
        uint32_t m_Pixel;
    };
    // The piece is opaque in x < 40, y < 20; the depth colour covers 30 x 30.
    Case const cases[]
        = { { 0, 0, kDepthColour }, { 29, 19, kDepthColour }, { 30, 5, 0 }, { 39, 19, 0 }, { 5, 20, 0 }, { 50, 5, 0 } };
    // A pixel is coloured only where both areas overlap, which is x < 30, y < 20. (29, 19) is the
    // last such corner, (30, 5) is opaque but past the depth colour, and (5, 20) is within the
    // depth colour but transparent.
    for (Case const& c : cases)
        EXPECT_EQ(bits[c.m_Y * 60 + c.m_X], c.m_Pixel) << c.m_X << "," << c.m_Y;
}

TEST_F(ElementFixture, OffsetsFileText)
{
    Load();
    ReadTypes(Row(kTwoCells) + "<element_offset offset1=\"1.9 -2\" offset6=\"100 5\"/>");
    // Numbers are cut to integers and padded to three places, so 1.9 becomes "  1" and -2 becomes
    // " -2". Offsets the row left out are written as zeros, and no line break follows the closing
    // tag.
    EXPECT_EQ(kelvo::FormatElementOffsets(),
        "<?xml version=\"1.0\" ?>\n<data>\n\t<element_offset offset1=\"  1  -2\" offset2=\"  0   0\" "
        "offset3=\"  0   0\" offset4=\"  0   0\" offset5=\"  0   0\" offset6=\"100   5\" />\n</data>");
}

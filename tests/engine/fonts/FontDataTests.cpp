/*
 * Loads font descriptors, from fixture files or written on the spot, and checks the log and the
 * layers, maps and colours that FontData holds afterwards. The commands of a descriptor build on
 * each other: a layer must be created before it is filled, and its image set before rectangles are
 * cut from it. Errors go to stderr, so the tests capture it around Load and then read
 * m_Initialized, m_Error and the layer data.
 */
#include "engine/fonts/FontData.h"

#include "engine/graphics/MemoryImage.h"
#include "tests/support/FakeResourceHost.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

std::string FontFixture(std::string const& name)
{
    return std::string(FLOEWARD_TEST_DATA) + "/fonts/" + name;
}

// Loads the descriptor and returns what it logged.
std::string LoadLogged(FontData& data, FontHost* host, std::string const& path)
{
    // gtest allows one capture of stderr at a time, so it is closed right after Load. The result
    // of Load is dropped; callers read m_Initialized.
    testing::internal::CaptureStderr();
    data.Load(host, path);
    return testing::internal::GetCapturedStderr();
}

}

class FontDataTests : public testing::Test {
protected:
    // Each call writes the same font.txt, so a text has to be loaded before the next is written.
    std::string DescriptorOf(std::string const& text) { return m_Scratch.Write("font.txt", text); }

    Testing::ScratchFolder m_Scratch;
    Testing::FakeResourceHost m_Host;
};

// Each fixture fails with one error text of the language or of the commands,
// reported as one log line with the file, the line and the command: a run
// without a display shows no box.
TEST_F(FontDataTests, ReportsEveryErrorWithFileLineAndCommand)
{
    struct Case {
        char const* file;
        char const* logged;
        bool loads;
    };
    // The texts are searched for in the log, so some give only the start of the command. Just one
    // case still loads: a repeated CreateLayer is reported but does not stop the file, and MAIN
    // counts as the existing Main.
    Case const cases[] = {
        { "font_unknown_command.txt", "Unknown Command on Line 3: Frobnicate Main", false },
        { "font_invalid_number_of_parameters.txt", "Invalid Number of Parameters on Line 2: CreateLayer Main Extra",
            false },
        { "font_invalid_paramater_type.txt", "Invalid Paramater Type on Line 3: LayerSetDrawMode Main 2", false },
        { "font_list_size_mismatch.txt", "List Size Mismatch on Line 2: SetCharMap ('a' 'b') ('x')", false },
        { "font_undefined_layer.txt", "Undefined Layer on Line 3: LayerSetAscent Nope 5", false },
        { "font_layer_already_exists.txt", "Layer Already Exists on Line 3: CreateLayer MAIN", true },
        { "font_failed_to_load_image.txt", "Failed to Load Image on Line 3: LayerSetImage Main 'missing.png'", false },
        { "font_layer_image_not_set.txt", "Layer image not set on Line 3: LayerSetImageMap Main ('a') ((0 0 1 1))",
            false },
        { "font_image_rectangle_out_of_bounds.txt",
            "Image rectangle out of bounds on Line 4: LayerSetImageMap Main ('a' 'b') ((0 0 4 4) (4 0 5 4))", false },
        { "font_missing_command.txt", "Missing Command on Line 2: (CreateLayer) Main", false },
        { "font_unexpected_list_end.txt", "Unexpected List End on Line 3: LayerSetOffset Main (1 2))", false },
        { "font_unexpected_list_start.txt", "Unexpected List Start on Line 3: LayerSetOffset Main(1 2)", false },
        { "font_unterminated_single_quotes.txt",
            "Unterminated Single Quotes on Line 3: LayerSetImage Main 'sheet_8x8.png; CreateLayer Other;", false },
        { "font_unterminated_double_quotes.txt",
            "Unterminated Double Quotes on Line 3: LayerSetImage Main \"sheet_8x8.png;", false },
        { "font_unterminated_list.txt", "Unterminated List on Line 3: LayerSetOffset Main (1 2", false },
        { "font_unable_to_dereference.txt", "Unable to Dereference \"Wide\" on Line 3: Define Widths (1 Wide 3)",
            false },
        { "font_list_nested_too_deep.txt", "List Nested Too Deep on Line 2: Define Deep (((", false },
        { "font_list_too_long.txt", "List Too Long on Line 7: Define C5 (C4 C4", false },
    };
    for (Case const& c : cases) {
        auto* data = new FontData();
        data->AddRef();
        std::string path = FontFixture(c.file);
        std::string log = LoadLogged(*data, &m_Host, path);
        EXPECT_NE(log.find("Font Descriptor Error in " + path + " " + c.logged), std::string::npos)
            << c.file << " logged: " << log;
        EXPECT_EQ(data->m_Initialized, c.loads) << c.file;
        data->Release();
    }
}

TEST_F(FontDataTests, ReportsAnUndefinedLayerAndThenTheParameter)
{
    FontData data;
    std::string log = LoadLogged(data, &m_Host, FontFixture("font_undefined_layer.txt"));
    // One unknown layer name gives two messages: first the layer is reported, then the parameter
    // that named it.
    size_t undefined = log.find("Undefined Layer");
    size_t parameter = log.find("Invalid Paramater Type");
    ASSERT_NE(undefined, std::string::npos);
    ASSERT_NE(parameter, std::string::npos);
    EXPECT_LT(undefined, parameter);
    EXPECT_FALSE(data.m_Initialized);
}

TEST_F(FontDataTests, ExecutesLayerCommands)
{
    FontData data;
    std::string descriptor = DescriptorOf("CreateLayer Main; CreateLayer MAIN;\n"
                                          "LayerSetAscent main 12;\n"
                                          "LayerSetImage Main '"
        + FontFixture("sheet_8x8.png")
        + "';\n"
          "Define Rects (0 0 3 5);\n"
          "LayerSetCharOffsets Main ('b') ((0 2));\n"
          "LayerSetImageMap Main ('a' 'b') (Rects (3 0 2 6));\n"
          "LayerSetCharWidths Main ('a' 'b') (4 3);\n"
          "LayerSetKerningPairs Main ('ab' 'ba') (200 -1);\n"
          "LayerSetColorMult Main 0xFF808080;\n"
          "LayerSetColorAdd Main (1 0.5 0 1);\n"
          "LayerRequireTags Main ('bold');\n"
          "CreateHorzSpanRectList Row (0 40 0 20) (8 9 10);\n"
          "CreateLayerFrom Copy Main;\n"
          "LayerSetBaseOrder Copy -1;\n"
          "SetCharMap ('A') ('a');\n"
          "SetDefaultPointSize 16;\n");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(data.Load(&m_Host, descriptor));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(data.m_Initialized) << data.m_Error;
    // The error of the repeated CreateLayer remains in m_Error although the load succeeded, so
    // m_Initialized is what tells success.
    EXPECT_EQ(data.m_Error, "Layer Already Exists");
    EXPECT_FALSE(data.Load(&m_Host, descriptor)); // loaded once only

    // These are Main, the refused MAIN and Copy: the repeated command still adds a list entry,
    // while the map keeps the first layer under the upper-case name.
    ASSERT_EQ(data.m_FontLayerList.size(), 3u);
    FontLayer const& main = *data.m_FontLayerMap.at("MAIN");
    EXPECT_EQ(&main, &data.m_FontLayerList.front());
    EXPECT_EQ(main.m_Ascent, 12);
    EXPECT_EQ(main.m_CharData['a'].m_ImageRect, Rect(0, 0, 3, 5));
    EXPECT_EQ(main.m_CharData['b'].m_ImageRect, Rect(3, 0, 2, 6));
    EXPECT_EQ(main.m_DefaultHeight, 8); // b: 6 high, 2 down
    EXPECT_EQ(main.m_CharData['a'].m_Width, 4);
    // Kerning wraps like a signed byte: 200 - 256 = -56.
    EXPECT_EQ(main.m_CharData['a'].m_KerningOffsets['b'], -56);
    EXPECT_EQ(main.m_CharData['b'].m_KerningOffsets['a'], -1);
    EXPECT_EQ(main.m_ColorMult, Color(128, 128, 128, 255));
    // Fractions are scaled by 255 and cut off: 0.5 gives 127.5, stored as 127.
    EXPECT_EQ(main.m_ColorAdd, Color(255, 127, 0, 255));
    EXPECT_EQ(main.m_RequiredTags, std::vector<std::string>{ "BOLD" });
    FontLayer const& copy = *data.m_FontLayerMap.at("COPY");
    EXPECT_EQ(copy.m_CharData['b'].m_ImageRect, Rect(3, 0, 2, 6));
    // A layer made from another takes over its character data and shares its image object instead
    // of copying the pixels.
    EXPECT_EQ(copy.m_Image.GetImage(), main.m_Image.GetImage());
    EXPECT_EQ(copy.m_BaseOrder, -1);
    EXPECT_EQ(data.m_CharMap[static_cast<uint8_t>('A')], 'a');
    EXPECT_EQ(data.m_DefaultPointSize, 16);
    // Each rectangle begins where the one before ended: 0, 0 + 8 = 8, 8 + 9 = 17. Widths come from
    // the second list, y 40 and height 20 from the first.
    EXPECT_EQ(
        DescParser::DataElementToString(data.Dereference("row")), "((0, 40, 8, 20), (8, 40, 9, 20), (17, 40, 10, 20))");
}

TEST_F(FontDataTests, AppliesTheGoodEntriesOfAListWithABadOne)
{
    struct Case {
        char const* command;
        char const* error;
        bool mapsA;
    };
    // Pairs are applied one by one, so 'a' is mapped before 'bc' is refused, and the mapping
    // stays. Lists of different length are refused before the first pair. 5x starts with a digit,
    // which makes it a value and not a name.
    Case const cases[] = {
        { "SetCharMap ('a' 'bc') ('x' 'y')", "Invalid Paramater Type", true },
        { "SetCharMap ('a') ('x' 'y')", "List Size Mismatch", false },
        { "Define 5x (1 2)", "Invalid Paramater Type", false },
        { "LayerSetAscent Main Five", "Invalid Paramater Type", false },
        { "LayerSetColorMult Main (1 1 1)", "Invalid Paramater Type", false },
    };
    for (Case const& c : cases) {
        // A new object per case, because font data loads once and its character map would carry
        // over.
        FontData data;
        testing::internal::CaptureStderr();
        data.Load(&m_Host, DescriptorOf(std::string("CreateLayer Main;\n") + c.command + ";"));
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(data.m_Initialized) << c.command;
        EXPECT_EQ(data.m_Error, c.error) << c.command;
        EXPECT_EQ(data.m_CharMap[static_cast<uint8_t>('a')] == 'x', c.mapsA) << c.command;
    }
}

TEST_F(FontDataTests, LoadsTheOlderWidthFileForm)
{
    MemoryImage strip;
    strip.Create(11, 9);
    FontData data;
    // The file gives the width of a blank, the ascent, then pairs of character and width. Glyphs
    // are cut from left to right over the full height, so b starts at 5 and ends at 5 + 6 = 11,
    // the width of the strip.
    ASSERT_TRUE(data.LoadLegacy(&strip, m_Scratch.Write("widths.txt", "4 12 a 5 b 6")));
    ASSERT_TRUE(data.m_Initialized);
    FontLayer const& layer = data.m_FontLayerList.front();
    EXPECT_EQ(layer.m_CharData[' '].m_Width, 4);
    EXPECT_EQ(layer.m_Ascent, 12);
    EXPECT_EQ(layer.m_CharData['a'].m_ImageRect, Rect(0, 0, 5, 9));
    EXPECT_EQ(layer.m_CharData['b'].m_ImageRect, Rect(5, 0, 6, 9));
    // Capitals without a glyph fall back to the small letter if that has one; there is no c, so C
    // maps to itself.
    EXPECT_EQ(data.m_CharMap[static_cast<uint8_t>('A')], 'a');
    EXPECT_EQ(data.m_CharMap[static_cast<uint8_t>('B')], 'b');
    EXPECT_EQ(data.m_CharMap[static_cast<uint8_t>('C')], 'C');
    EXPECT_FALSE(data.LoadLegacy(&strip, m_Scratch.Write("widths.txt", "4 12")));
}

/*
 * Loads the start-up groups of the game's manifest through a ResourceManager on a fake host,
 * checks that cursors and fonts come out of it, then draws one line of text into a MemoryImage.
 * The drawing is judged by counting the pixels that differ from the background, not by comparing
 * it with a stored picture. The manifest is opened by a relative path, so the working folder has
 * to be switched before anything is parsed.
 */
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/Jpeg2000Reader.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/resources/ResourceManager.h"
#include "tests/support/FakeResourceHost.h"
#include "tests/support/FakeSound.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;

// The game's own manifest in data/: the start-up groups load, and FONT_DEFAULT
// draws a line of text (written to a PNG for a person to look at).
TEST(GameDataResourcesTests, LoadsTheStartUpGroupsAndDrawsText)
{
    std::string const linePath = Testing::TestOutputPath("resources/font_default_line.png").string();
    Testing::WorkingFolder data(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
    // The game's manifest names a JPEG 2000 picture: the codec is loaded, as the
    // application loads it at start.
    ImageLib::LoadJpeg2000Codec();
    Testing::FakeResourceHost host;
    host.m_SoundManager = std::make_unique<Testing::FakeSoundManager>();
    ResourceManager manager(&host);
    ASSERT_TRUE(manager.ParseResourcesFile("properties\\resources.xml")) << manager.GetErrorText();
    // A group that fails to load does not end the test, so one run reports the errors of all five
    // groups.
    for (char const* group : { "Init", "MainMenu", "General", "Game", "Map" })
        EXPECT_TRUE(manager.LoadResources(group)) << group << ": " << manager.GetErrorText();
    EXPECT_GT(manager.GetNumResources("General"), 0);
    EXPECT_GT(manager.GetNumResources("Game"), 0);
    for (char const* cursor :
        { "IMAGE_GUI_CURSOR_NORMAL", "IMAGE_GUI_CURSOR_HAND", "IMAGE_GUI_CURSOR_DRAG", "IMAGE_GUI_CURSOR_TEXT" })
        EXPECT_NE(manager.GetImage(cursor).GetImage(), nullptr) << cursor;
    for (char const* font :
        { "FONT_DEFAULT", "FONT_TEXT", "FONT_TITLE", "FONT_BODY", "FONT_SYSTEM", "FONT_SCORE", "FONT_TEXT_COMBO" })
        EXPECT_NE(manager.GetFont(font), nullptr) << font;

    Font* font = manager.GetFont("FONT_DEFAULT");
    ASSERT_NE(font, nullptr);
    // The text ends in single bytes above 0x7F to reach glyphs outside ASCII.
    std::string const text = "Floeward 2: ice floes, fish & pearls \x80 \xE9t\xE9";
    // The 16 and 12 are margins: 8 pixels left and right, 6 above and below, matching the start
    // point of DrawString, whose y is the baseline.
    int const width = font->StringWidth(text) + 16;
    int const height = font->GetHeight() + 12;
    MemoryImage line;
    line.Create(width, height);
    Graphics graphics(&line);
    Color const background(24, 52, 96);
    graphics.SetColor(background);
    graphics.FillRect(0, 0, width, height);
    graphics.SetColor(Color(250, 250, 255));
    graphics.SetFont(font);
    graphics.DrawString(text, 8, 6 + font->GetAscent());

    int inked = 0;
    for (int i = 0; i < width * height; ++i)
        inked += line.GetBits()[i] != (0xFF000000u | background.ToInt()) ? 1 : 0;
    EXPECT_GT(inked, width * 2);

    EXPECT_TRUE(ImageLib::WritePNG(linePath.c_str(), Testing::CaptureImage(line).get()));
    std::printf("drew %s\n", linePath.c_str());
}

/*
 * Checks how LoadLoadingImages fills the global list g_LoadingImages from the menu file and then
 * from the branches file. The first test writes its own files to pin order, defaults and
 * reloading; the second reads the game's data and checks what the loading screen depends on. The
 * loader takes no path, so the working folder has to be set before it is called.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/data/LoadingImages.h"
#include "tests/support/ScratchFolder.h"

using kelvo::g_LoadingImages;
using kelvo::LoadingImageInfo;

namespace {

class LoadingImages : public Engine::Testing::ScratchFolderTest {
protected:
    void SetUp() override { WorkInRoot(); }
};

}

TEST_F(LoadingImages, TheMenuFilesRowsComeFirstAndMissingColumnsTakeTheirDefaults)
{
    m_Scratch.Write("properties/mainmenu.xml",
        "<data>\n"
        "  <loading_image image=\"BACK\"/>\n"
        "  <loading_image image=\"SIGN\" pos=\"12.5 -3\" start_fade_out=\"0.25\" start_fade_in=\"0.5\"\n"
        "      size=\"200 -1\" text=\"$136\" font=\"FONT\" color=\"1 2 3 4\"/>\n"
        "</data>\n");
    // The branches file holds XML although its name has no extension.
    m_Scratch.Write("properties/branches", "<data><loading_image image=\"BRANCH\" color=\"9 8\"/></data>\n");
    kelvo::LoadLoadingImages();
    ASSERT_EQ(g_LoadingImages.size(), 3u);

    LoadingImageInfo const& back = g_LoadingImages[0];
    EXPECT_EQ(back.m_Image, "BACK");
    EXPECT_EQ(back.m_Pos, Engine::Vector2(0, 0));
    EXPECT_EQ(back.m_StartFadeOut, 1.0f);
    EXPECT_EQ(back.m_StartFadeIn, 0.0f);
    EXPECT_EQ(back.m_Size, Engine::Vector2(-1, -1));
    EXPECT_EQ(back.m_Text, "");
    // Without a color attribute the picture is opaque white. That differs from a color text that
    // is too short, which is filled up from opaque black.
    EXPECT_EQ(back.m_Color, Engine::Color(255, 255, 255, 255));

    LoadingImageInfo const& sign = g_LoadingImages[1];
    EXPECT_EQ(sign.m_Pos, Engine::Vector2(12.5f, -3));
    EXPECT_EQ(sign.m_StartFadeOut, 0.25f);
    EXPECT_EQ(sign.m_StartFadeIn, 0.5f);
    EXPECT_EQ(sign.m_Size, Engine::Vector2(200, -1));
    EXPECT_EQ(sign.m_Text, "$136") << "references are resolved by the screen, not here";
    EXPECT_EQ(sign.m_Font, "FONT");
    EXPECT_EQ(sign.m_Color, Engine::Color(1, 2, 3, 4));

    EXPECT_EQ(g_LoadingImages[2].m_Image, "BRANCH");
    // Channels the text leaves out keep the default colour's: black, opaque.
    EXPECT_EQ(g_LoadingImages[2].m_Color, Engine::Color(9, 8, 0, 255));

    // A file that cannot be loaded adds nothing; a new application reads the
    // rows anew instead of after the old ones.
    std::filesystem::remove(m_Root / "properties" / "mainmenu.xml");
    kelvo::LoadLoadingImages();
    // The list is emptied before reading: appending to the three old rows would give four.
    ASSERT_EQ(g_LoadingImages.size(), 1u);
    EXPECT_EQ(g_LoadingImages[0].m_Image, "BRANCH");
}

TEST_F(LoadingImages, TheGamesDataStartsWithTheBackgroundAndShowsTheLoadingText)
{
    // The data folder lies two levels above the test data path.
    WorkIn(std::filesystem::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data");
    kelvo::LoadLoadingImages();
    ASSERT_GE(g_LoadingImages.size(), 4u);
    EXPECT_EQ(g_LoadingImages[0].m_Image, "IMAGE_LOADING_BACKGROUND");
    int fadingOut = 0;
    int fadingIn = 0;
    int texts = 0;
    for (LoadingImageInfo const& info : g_LoadingImages) {
        // Each comparison adds 0 or 1, so the sums count the pictures that leave the default fade
        // values.
        fadingOut += info.m_StartFadeOut < 1.0f;
        fadingIn += info.m_StartFadeIn > 0.0f;
        // The loading text counts when its row also names a font.
        texts += info.m_Text == "$136" && !info.m_Font.empty();
    }
    EXPECT_EQ(fadingOut, 1);
    EXPECT_EQ(fadingIn, 1);
    EXPECT_EQ(texts, 1);
}

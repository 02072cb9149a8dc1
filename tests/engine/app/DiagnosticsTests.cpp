// The developer's keys, the statistics overlay and the diagnostic files:
// screenshots (software and 3D), the image dump, the video statistics, the
// screen saver's error log and the state text of crash reports.
#include "engine/app/AppBase.h"
#include "engine/app/DebugOverlays.h"
#include "engine/app/Diagnostics.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/imagefile/JpegCodec.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/support/PathHelpers.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "platform/gl/GLContext.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSound.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

using namespace Engine;
using namespace Engine::Testing;

namespace {

enum : int { Shift = 16, Ctrl = 17, Alt = 18, F3 = 114, F8 = 119, F10 = 121, F11 = 122 };

class DiagApp : public AppBase {
public:
    DiagApp()
    {
        m_CommandLineParsed = true;
        m_RegKey = "Halvane Studio\\Floeward 2\\";
        m_CompanyName = "Merrowin Halvane";
        auto sound = std::make_unique<FakeSoundManager>();
        m_Sound = sound.get();
        m_SoundManager = std::move(sound);
        m_MusicInterface = std::make_unique<FakeMusic>();
        m_Width = 64;
        m_Height = 48;
    }
    int MsgBox(std::string const& text, std::string const& title, uint32_t flags) override
    {
        m_Boxes.emplace_back(title, text);
        return 1;
    }
    // A key pressed with the modifiers held in the widget manager's table.
    bool Press(int key, std::initializer_list<int> modifiers = {})
    {
        for (int modifier : modifiers)
            m_WidgetManager->m_KeyDown[modifier] = true;
        bool consumed = DebugKeyDown(key);
        for (int modifier : modifiers)
            m_WidgetManager->m_KeyDown[modifier] = false;
        return consumed;
    }

    FakeSoundManager* m_Sound = nullptr;
    std::vector<std::pair<std::string, std::string>> m_Boxes;
};

class DiagnosticsTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetAppDataFolder(m_Scratch.Path("user"));
        std::filesystem::create_directories(m_Root / "user");
    }
    void TearDown() override { SetAppDataFolder(""); }

    std::filesystem::path User(std::string const& name) const { return m_Root / "user" / name; }
};

TEST(CommaSeparateTest, GroupsOfThreeFromTheRight)
{
    struct Case {
        int64_t m_Value;
        char const* m_Text;
    };
    for (Case c : { Case{ 0, "0" }, Case{ 999, "999" }, Case{ 1000, "1,000" }, Case{ 1234567, "1,234,567" },
             Case{ 100000, "100,000" }, Case{ -5, "" } })
        EXPECT_EQ(CommaSeparate(c.m_Value), c.m_Text) << c.m_Value;
}

TEST_F(DiagnosticsTest, FrameRateAndStepKeys)
{
    DiagApp app;
    // Shift+F3 steps through the modes and never switches the overlay off.
    EXPECT_FALSE(app.Press(F3, { Shift }));
    EXPECT_EQ(app.m_ShowFPSMode, 1);
    EXPECT_TRUE(app.m_ShowFPS);
    app.Press(F3, { Shift });
    EXPECT_EQ(app.m_ShowFPSMode, 0);
    EXPECT_TRUE(app.m_ShowFPS);
    app.Press(F3);
    EXPECT_FALSE(app.m_ShowFPS);

    // Ctrl+F10 is slow motion, back to normal speed from slow motion only.
    app.m_UpdateMultiplier = 1.5;
    EXPECT_TRUE(app.Press(F10, { Ctrl }));
    EXPECT_EQ(app.m_UpdateMultiplier, 0.25);
    app.Press(F10, { Ctrl, Shift });
    EXPECT_EQ(app.m_UpdateMultiplier, 1.0);
    EXPECT_EQ(app.m_StepMode, 0);

    EXPECT_TRUE(app.Press(F10));
    EXPECT_EQ(app.m_StepMode, 1);
    EXPECT_TRUE(app.Press(F10, { Shift }));
    EXPECT_EQ(app.m_StepMode, 0);

    // Alt+R forgets every held key; R alone and other keys do nothing.
    app.m_WidgetManager->m_KeyDown['W'] = true;
    EXPECT_FALSE(app.Press('R'));
    EXPECT_TRUE(app.m_WidgetManager->m_KeyDown['W']);
    EXPECT_FALSE(app.Press('R', { Alt }));
    EXPECT_FALSE(app.m_WidgetManager->m_KeyDown['W']);
    EXPECT_FALSE(app.Press('Q'));
}

TEST_F(DiagnosticsTest, TheFirstFrameRateIsZeroThenTheRateOfTheSecond)
{
    FakeClock clock;
    DiagApp app;
    app.MakeWindow();
    DebugOverlays overlays(&app, app.m_DDInterface.get());
    overlays.RestartFrameRate();
    overlays.DrawFPS();
    EXPECT_EQ(overlays.m_FPSText, "FPS: 0");
    DDImage* image = overlays.GetFPSImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 50);

    // Within the second the text stays; 50 paints in it show 50.
    for (int frame = 1; frame < 50; ++frame) {
        clock.AdvanceMilliseconds(20);
        overlays.DrawFPS();
    }
    EXPECT_EQ(overlays.m_FPSText, "FPS: 0");
    clock.AdvanceMilliseconds(20);
    overlays.DrawFPS();
    EXPECT_EQ(overlays.m_FPSValue, 50);
    EXPECT_EQ(overlays.m_FPSText, "FPS: 50");

    // White text on black.
    ARGB const* bits = image->GetBits();
    int white = 0, black = 0;
    for (int i = 0; i < image->GetWidth() * image->GetHeight(); ++i) {
        white += (bits[i] & 0xFFFFFF) == 0xFFFFFF;
        black += (bits[i] & 0xFFFFFF) == 0;
    }
    EXPECT_GT(white, 5);
    EXPECT_GT(black, image->GetWidth() * image->GetHeight() / 2);
}

TEST_F(DiagnosticsTest, AtTwiceTheSpeedTheReplayTimeRepaintsEveryHalfSecond)
{
    FakeClock clock;
    DiagApp app;
    app.MakeWindow();
    DebugOverlays overlays(&app, app.m_DDInterface.get());
    overlays.DrawDemoTime(2.0, 3725);
    EXPECT_EQ(overlays.m_DemoTimeText, "01:02:05");
    clock.AdvanceMilliseconds(499);
    overlays.DrawDemoTime(2.0, 3724);
    EXPECT_EQ(overlays.m_DemoTimeText, "01:02:05");
    clock.AdvanceMilliseconds(1);
    overlays.DrawDemoTime(2.0, 3724);
    EXPECT_EQ(overlays.m_DemoTimeText, "01:02:04");
}

TEST_F(DiagnosticsTest, TheOverlayIsDrawnInTheGameAreasLowerRightCorner)
{
    FakeClock clock;
    DiagApp app;
    app.MakeWindow();
    struct Backdrop : Widget {
        void Draw(Graphics* g) override
        {
            g->SetColor(Color(0, 0, 255));
            g->FillRect(0, 0, m_Width, m_Height);
        }
    } backdrop;
    backdrop.Resize(0, 0, app.m_Width, app.m_Height);
    app.m_WidgetManager->AddWidget(&backdrop);
    app.Press(F3);
    app.DrawDirtyStuff();
    app.m_WidgetManager->RemoveWidget(&backdrop);

    DDImage* fps = app.m_DebugOverlays->GetFPSImage();
    ASSERT_NE(fps, nullptr);
    plat::Surface& frame = *app.m_DDInterface->m_DrawSurface;
    int left = app.m_Width - fps->GetWidth() - 10;
    int top = app.m_Height - fps->GetHeight() - 10;
    DDImage reader(app.m_DDInterface.get());
    reader.SetSurface(app.m_DDInterface->m_DrawSurface);
    ARGB const* bits = reader.GetBits();
    auto at = [&](int x, int y) { return bits[y * frame.GetWidth() + x] & 0xFFFFFF; };
    ImageLib::Image picture(frame.GetWidth(), frame.GetHeight());
    std::copy(bits, bits + frame.GetWidth() * frame.GetHeight(), picture.GetBits());
    ImageLib::WritePNG(TestOutputPath("diag/overlay.png").string().c_str(), &picture);
    EXPECT_EQ(at(left, top), 0u);
    EXPECT_EQ(at(left - 1, top), at(0, 0));
    EXPECT_NE(at(0, 0), 0u);
    EXPECT_EQ(at(app.m_Width - 11, app.m_Height - 11), 0u);
    EXPECT_NE(at(app.m_Width - 10, app.m_Height - 10), 0u);
}

class ScreenshotTest : public DiagnosticsTest, public ::testing::WithParamInterface<bool> { };

TEST_P(ScreenshotTest, TheFrameIsNumberedAfterTheHighestScreenshot)
{
    bool is3D = GetParam();
    if (is3D) {
        std::string reason;
        if (!plat::GLContext::CreateHeadless(reason))
            GTEST_SKIP() << "no OpenGL here: " << reason;
        DiagApp setup;
        setup.RegistryWriteBoolean("Is3D", true);
    }
    std::filesystem::path folder = User("_screenshots");
    for (char const* name : { "image7.png", "image12.png", "image40.txt", "shot99.png", "imageX.png", "image.png" })
        WriteFile(folder / name, "x");
    std::filesystem::create_directories(folder / "image50.png");

    DiagApp app;
    app.MakeWindow();
    ASSERT_EQ(app.Is3DAccelerated(), is3D);
    Graphics screen(app.m_DDInterface->GetScreenImage());
    screen.SetColor(Color(200, 40, 16));
    screen.FillRect(0, 0, app.m_Width, app.m_Height);
    screen.SetColor(Color(0, 255, 0));
    screen.FillRect(0, 0, 1, 1);
    app.TakeScreenshot();

    auto shot = ImageLib::ReadPNGImage((folder / "image13.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->GetWidth(), app.m_Width);
    ASSERT_EQ(shot->GetHeight(), app.m_Height);
    // Opaque, top row first; a 16-bit surface keeps the high bits of each
    // channel, and its fill keeps 255/256 of the colour.
    auto near = [](uint32_t pixel, uint32_t expected) {
        for (int shift = 0; shift < 32; shift += 8) {
            int difference = static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
            if (difference > 0 || difference < -8)
                return false;
        }
        return true;
    };
    EXPECT_PRED2(near, shot->GetBits()[0], 0xFF00FF00u);
    EXPECT_PRED2(near, shot->GetBits()[app.m_Width * app.m_Height - 1], 0xFFC82810u);
}

INSTANTIATE_TEST_SUITE_P(Paths, ScreenshotTest, ::testing::Values(false, true),
    [](::testing::TestParamInfo<bool> const& info) { return info.param ? "ThreeD" : "Software"; });

TEST_F(DiagnosticsTest, TheImageDumpListsTheImagesLargestFirst)
{
    DiagApp app;
    MemoryImage small;
    small.Create(4, 4);
    small.GetBits();
    MemoryImage wide;
    wide.Create(8, 2);
    wide.GetBits();
    MemoryImage large;
    large.Create(10, 10);
    large.m_FilePath = "images\\large.png";
    large.GetBits()[0] = 0xFF112233;
    large.PaletteReduce();
    large.m_IsVolatile = true;
    WriteFile(User("_dump") / "old.txt", "left from before");

    app.DumpProgramInfo();

    std::string html = ReadFile(User("_dump") / "imagelist.html");
    EXPECT_FALSE(std::filesystem::exists(User("_dump") / "old.txt"));
    ASSERT_TRUE(std::regex_search(html,
        std::regex("^<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=\\+2><B>[A-Z][a-z]{2} [A-Z][a-z]{2} \\d\\d "
                   "\\d\\d:\\d\\d:\\d\\d \\d{4}\n</B></FONT><BR>\n")))
        << html;
    // The palettised image: 100 + 1024 bytes of palette (its 32-bit pixels
    // went); the two others 64 bytes each.
    EXPECT_NE(html.find("Total Image Allocation: 1,252 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>\n"),
        std::string::npos);
    std::string largeRow = "<TR>\n"
                           "<TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
                           "<TD ALIGN=RIGHT>10 x 10<BR>1,124 bytes</TD>\n"
                           "<TD>&nbsp;</TD>\n<TD>Palletized<BR>1,124</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                           "<TD>Volatile</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>HasTrans</TD>\n"
                           "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                           "<TD>images\\large.png</TD>\n</TR>\n";
    EXPECT_NE(html.find(largeRow), std::string::npos) << html;
    // Equal totals keep the set's order (by address).
    bool smallFirst = &small < &wide;
    std::string first = smallFirst ? "4 x 4" : "8 x 2";
    std::string second = smallFirst ? "8 x 2" : "4 x 4";
    size_t firstAt = html.find("<TD ALIGN=RIGHT>" + first + "<BR>64 bytes</TD>\n<TD>mBits<BR>64</TD>\n");
    size_t secondAt = html.find("<TD ALIGN=RIGHT>" + second + "<BR>64 bytes</TD>\n<TD>mBits<BR>64</TD>\n");
    ASSERT_NE(firstAt, std::string::npos);
    ASSERT_NE(secondAt, std::string::npos);
    EXPECT_LT(html.find("img0000.png"), firstAt);
    EXPECT_LT(firstAt, secondAt);
    EXPECT_NE(html.find("<TD>&nbsp;</TD>\n</TR>\n<TR>\n<TD>Totals</TD>\n<TD>1,252</TD>\n<TD>128</TD>\n"
                        "<TD>1,124</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                        "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n"
                        "<TD>&nbsp;</TD>\n</TR>\n</TABLE></CENTER></BODY></HTML>"),
        std::string::npos)
        << html;

    // The largest is file 0000: its pixels, and a 64 x 64 thumbnail.
    auto copy = ImageLib::ReadPNGImage(User("_dump/img0000.png").string().c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetWidth(), 10);
    EXPECT_EQ(copy->GetBits()[0], 0xFF112233u);
    auto thumbnail = ImageLib::ReadJPEGImage(User("_dump/thumb0000.jpg").string().c_str());
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetWidth(), 64);
    EXPECT_TRUE(std::filesystem::exists(User("_dump/img0002.png")));
    // The dump left the image as it was.
    EXPECT_EQ(large.m_Bits, nullptr);
}

TEST_F(DiagnosticsTest, WithTheDebugKeysOnF11AndShiftF11WriteTheirFiles)
{
    DiagApp app;
    app.MakeWindow();
    app.m_Running = true;
    auto send = [&](uint32_t message, uint32_t key) {
        app.WindowProc(plat::Message{ app.m_HWnd.get(), message, key, 0 });
        while (app.ProcessDeferredMessages(true)) { }
    };
    send(plat::WM_KEYDOWN, F11);
    EXPECT_FALSE(std::filesystem::exists(User("_screenshots")));
    send(plat::WM_KEYDOWN, plat::VK_CONTROL);
    send(plat::WM_KEYDOWN, plat::VK_MENU);
    send(plat::WM_KEYDOWN, 'D');
    send(plat::WM_KEYUP, plat::VK_MENU);
    send(plat::WM_KEYUP, plat::VK_CONTROL);
    ASSERT_TRUE(app.m_DebugKeysEnabled);

    send(plat::WM_KEYDOWN, F11);
    EXPECT_TRUE(std::filesystem::exists(User("_screenshots/image1.png")));
    send(plat::WM_KEYDOWN, plat::VK_SHIFT);
    send(plat::WM_KEYDOWN, F11);
    EXPECT_FALSE(std::filesystem::exists(User("_screenshots/image2.png")));
    // A row per image and one of totals.
    std::string html = ReadFile(User("_dump/imagelist.html"));
    size_t rows = 0;
    for (size_t at = html.find("<TR>"); at != std::string::npos; at = html.find("<TR>", at + 1))
        ++rows;
    EXPECT_EQ(rows, app.m_MemoryImageSet.size() + 1);
}

TEST_F(DiagnosticsTest, ShiftF8SwitchesThe3DPathAndSaysHowItIsNow)
{
    std::string reason;
    if (!plat::GLContext::CreateHeadless(reason))
        GTEST_SKIP() << "no OpenGL here: " << reason;
    DiagApp app;
    app.MakeWindow();
    ASSERT_FALSE(app.Is3DAccelerated());
    EXPECT_TRUE(app.Press(F8, { Shift }));
    EXPECT_TRUE(app.Is3DAccelerated());
    EXPECT_TRUE(app.m_DDInterface->GetScreenImage()->Check3D());
    app.Press(F8, { Shift });
    EXPECT_FALSE(app.Is3DAccelerated());
    using Box = std::pair<std::string, std::string>;
    EXPECT_EQ(app.m_Boxes, (std::vector<Box>{ { "Mode Switch", "3D-Mode: ON" }, { "Mode Switch", "3D-Mode: OFF" } }));
}

TEST_F(DiagnosticsTest, TheDumpGivesUpWhenItsFolderCannotBeMade)
{
    FakeClock clock;
    DiagApp app;
    WriteFile(User("blocked"), "a file where the data folder should be");
    SetAppDataFolder(User("blocked").string());
    app.DumpProgramInfo();
    EXPECT_EQ(clock.m_Slept, 49 * 100 * 1000000LL);
}

TEST_F(DiagnosticsTest, VideoStatisticsWithoutTextures)
{
    DiagApp app;
    app.m_Sound->m_Loaded[3] = "click.wav";
    MemoryImage image;
    app.ShowVideoStats();
    ASSERT_EQ(app.m_Boxes.size(), 1u);
    EXPECT_EQ(app.m_Boxes[0].first, "Video Stats");
    EXPECT_EQ(app.m_Boxes[0].second,
        "3D-Mode is Off (3D is Unsupported on this system)\r\n\r\n"
        "Num Images: 1\r\nNum Sounds: 1\r\nVideo Memory: 0/0 KB\r\nTexture Memory: 0 KB\r\n"
        "A8R8G8B8: 0 - 0 KB\r\nA4R4G4B4: 0 - 0 KB\r\nR5G6B5: 0 - 0 KB\r\nPalette8: 0 - 0 KB\r\n");
}

TEST_F(DiagnosticsTest, TheScreenSaverLogIsAppendedToAndStartsAfreshEachRun)
{
    std::regex line("(first|second|third) \\d\\d:\\d\\d:\\d\\d \\d+\n");
    {
        DiagApp run;
        run.LogScreenSaverError("first");
        run.LogScreenSaverError("second");
    }
    std::string log = ReadFile(User("ScrError.txt"));
    EXPECT_EQ(log.rfind("first ", 0), 0u) << log;
    EXPECT_NE(log.find("\nsecond "), std::string::npos) << log;
    DiagApp next;
    next.LogScreenSaverError("third");
    log = ReadFile(User("ScrError.txt"));
    EXPECT_TRUE(std::regex_match(log, line)) << log;
    EXPECT_EQ(log.rfind("third ", 0), 0u);
}

TEST_F(DiagnosticsTest, TheStateTextOfCrashReports)
{
    FakeClock clock;
    DiagApp app;
    app.m_ProdName = "Floeward 2";
    app.m_ProductVersion = "2.0";
    app.m_IsWindowed = false;
    app.m_PrimaryThreadId = 0x1A2B;
    clock.AdvanceMilliseconds(3725 * 1000 + 999);
    char buffer[256];
    std::string const text(buffer, app.GetGameSEHInfo(buffer, sizeof(buffer)));
    EXPECT_EQ(text,
        "Product: Floeward 2\r\nVersion: 2.0\r\nTime Loaded: 01:02:05\r\nFullscreen: Yes\r\n"
        "Primary ThreadId: 1A2B\r\n");
    // A small buffer takes the beginning.
    EXPECT_EQ(std::string(buffer, app.GetGameSEHInfo(buffer, 12)), "Product: Flo");
}

}

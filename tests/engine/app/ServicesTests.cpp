// What the application offers the game besides its loop.
#include "engine/app/AppBase.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/imagefile/Jpeg2000Reader.h"
#include "engine/widgets/WidgetManager.h"
#include "tests/support/FakeSound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Tries the services of the application base one by one, with fakes in the places of sound and
// music. The base owns the fakes while this class keeps plain pointers to them, so a test calls a
// service and then reads what the fakes or the public fields recorded. Each test builds its own
// application, and only the one about an early shutdown calls Init. Several tests write fields
// directly to bring about a state, such as a task count or a foreign primary thread, and the last
// ones use child processes and real threads.
class ServicesApp : public AppBase {
public:
    ServicesApp()
    {
        m_CommandLineParsed = true;
        auto sound = std::make_unique<FakeSoundManager>();
        // The plain pointer is taken before the move, which leaves the local unique_ptr empty.
        m_Sound = sound.get();
        m_SoundManager = std::move(sound);
        auto music = std::make_unique<FakeMusic>();
        m_Music = music.get();
        m_MusicInterface = std::move(music);
    }
    // This one-argument override hides the base's version with a click count, which is why the
    // dialog test calls that one through ButtonListener.
    void ButtonPress(int id) override { m_Pressed.push_back(id); }
    void ButtonRelease(int id) override { m_Released.push_back(id); }

    // Not owned: valid as long as the base keeps the manager it was given.
    FakeSoundManager* m_Sound = nullptr;
    FakeMusic* m_Music = nullptr;
    std::vector<int> m_Pressed;
    std::vector<int> m_Released;
};

// The dialog's button number chooses the offset and the dialog's id is added to it: 1000 gives
// 2000 + 5 = 2005 and 1001 gives 3000 + 5 = 3005. The number 1002 belongs to neither button and
// reports nothing.
TEST(ServicesTest, DialogButtonsBecomeButtonIdsOfTheApplication)
{
    ServicesApp app;
    app.DialogButtonPress(5, 1000);
    app.DialogButtonPress(5, 1001);
    app.DialogButtonPress(5, 1002);
    app.DialogButtonDepress(7, 1000);
    app.DialogButtonDepress(7, 1001);
    EXPECT_EQ(app.m_Pressed, (std::vector<int>{ 2005, 3005 }));
    EXPECT_EQ(app.m_Released, (std::vector<int>{ 2007, 3007 }));
    // The press with a click count goes to the plain press.
    app.ButtonListener::ButtonPress(9, 2);
    EXPECT_EQ(app.m_Pressed.back(), 9);
}

TEST(ServicesTest, TheAdditiveClampTableSaturatesAt255)
{
    ServicesApp app;
    EXPECT_EQ(app.m_AddClampTable[200], 200);
    // The index is a sum of two colour bytes, at most 255 + 255 = 510, so 512 entries cover every
    // sum without a range check.
    for (int i = 255; i < 512; ++i)
        EXPECT_EQ(app.m_AddClampTable[static_cast<size_t>(i)], 255) << i;
}

TEST(ServicesTest, MutesNestAndOnlyThePlayersOnesAreStored)
{
    // Two mutes and one unmute leave a count of 1, so the sound must still be off.
    ServicesApp app;
    app.Mute(true);
    app.Mute(true);
    app.Unmute(true);
    EXPECT_TRUE(app.IsMuted());
    EXPECT_EQ(app.m_Music->m_Volumes.back(), 0.0);
    EXPECT_EQ(app.m_Sound->m_Volumes.back(), 0.0);
    // The argument true marks a mute as automatic, and such mutes are counted in both fields. The
    // difference is what the player asked for, here 1 - 1 = 0, so the stored flag is 0 although
    // the game is silent.
    EXPECT_EQ(app.m_MuteCount - app.m_AutoMuteCount > 0 ? 1 : 0, 0);
    app.Unmute(true);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_EQ(app.m_Music->m_Volumes.back(), app.m_MusicVolume);

    // An unmute with nothing muted changes no count but applies the volumes again.
    size_t applied = app.m_Sound->m_Volumes.size();
    // The count must stop at 0; if it went to -1, the next mute would only bring it back to 0 and
    // silence nothing.
    app.Unmute(false);
    EXPECT_EQ(app.m_MuteCount, 0);
    EXPECT_EQ(app.m_Sound->m_Volumes.size(), applied + 1);

    app.SetMusicVolume(0.4);
    app.SetSfxVolume(0.3);
    // Nothing is muted at this point, so new volumes reach the interfaces at once.
    EXPECT_EQ(app.m_Music->m_Volumes.back(), 0.4);
    EXPECT_EQ(app.m_Sound->m_Volumes.back(), 0.3);
    app.SetMasterVolume(0.6);
    EXPECT_EQ(app.GetMasterVolume(), 0.6);
}

TEST(ServicesTest, SamplesPlayOnceAndReleaseThemselves)
{
    ServicesApp app;
    app.PlaySample(3, -500);
    app.PlaySample(4);
    app.PlaySample(999);
    // Three calls but two instances: 999 has no sound behind it and is passed over. The check is
    // an ASSERT because the next line indexes the list.
    ASSERT_EQ(app.m_Sound->m_Instances.size(), 2u);
    FakeSoundInstance& panned = *app.m_Sound->m_Instances[0];
    EXPECT_EQ(panned.m_Pan, -500);
    EXPECT_TRUE(panned.m_Played);
    EXPECT_FALSE(panned.m_Looping);
    // The caller gets no instance to hold on to, so it has to release itself, and a looping one
    // would never come to that.
    EXPECT_TRUE(panned.m_AutoRelease);
}

TEST(ServicesTest, ColoursConvertBetweenRgbAndHsl)
{
    ServicesApp app;
    // Without saturation the lightness goes into all three channels, 128 = 0x80, and the alpha is
    // set to opaque. In the next line full saturation at lightness 127 gives red 2 * 127 = 254 =
    // 0xFE.
    EXPECT_EQ(app.HSLToRGB(0, 0, 128), 0xFF808080u);
    EXPECT_EQ(app.HSLToRGB(0, 255, 127), 0xFFFE0000u);
    // The packed value has the hue in the lowest byte, then saturation, lightness and alpha. A
    // grey has neither hue nor saturation, so the low 16 bits are 0.
    EXPECT_EQ(app.RGBToHSL(90, 90, 90) & 0xFFFF, 0u);
    EXPECT_EQ((app.RGBToHSL(90, 90, 90) >> 16) & 0xFF, 90u);
    // A saturation or hue of 256 stays in its byte.
    uint32_t red = app.RGBToHSL(255, 0, 0);
    EXPECT_EQ(red >> 24, 0xFFu);
    // Lightness is the middle of the largest and smallest channel, (255 + 0) / 2 = 127 in whole
    // numbers.
    EXPECT_EQ((red >> 16) & 0xFF, 127u);
    EXPECT_EQ((red >> 8) & 0xFF, 255u);

    // Two alphas that are not opaque, to show that the array conversions carry each pixel's own
    // alpha along where the single ones set 0xFF.
    uint32_t pixels[2] = { 0x80404040, 0x1200FF00 };
    uint32_t hsl[2];
    uint32_t back[2];
    app.ConvertRGBToHSL(pixels, hsl, 2);
    app.ConvertHSLToRGB(hsl, back, 2);
    EXPECT_EQ(hsl[0] >> 24, 0x80u);
    // The grey comes back exactly; for the green only the alpha is compared.
    EXPECT_EQ(back[0], 0x80404040u);
    EXPECT_EQ(back[1] >> 24, 0x12u);
}

TEST(ServicesTest, SharedImagesAreFoundRegardlessOfLetterCaseAndCleanedWhenUnused)
{
    ServicesApp app;
    bool created = false;
    SharedImageHandle first = app.GetSharedImage("!Made", "A", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(first.GetImage(), nullptr);
    // The name and the variant both differ in case from the first request, and still the existing
    // entry is returned.
    SharedImageHandle second = app.GetSharedImage("!MADE", "a", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(second.GetImage(), first.GetImage());
    // A missing file still makes an entry, with no image.
    SharedImageHandle missing = app.GetSharedImage("no such file", "", &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(missing.GetImage(), nullptr);
    // One entry for the picture shared by two handles and one for the missing file.
    EXPECT_EQ(app.m_SharedImageMap.size(), 2u);

    // Both handles have to let go before the entry is unused. Releasing only sets the flag; the
    // entry stays in the map until UpdateFrames cleans it.
    first.Release();
    second.Release();
    EXPECT_TRUE(app.m_CleanSharedImages);
    app.UpdateFrames();
    // The entry without an image survives because its handle is still held.
    EXPECT_EQ(app.m_SharedImageMap.size(), 1u);
    EXPECT_FALSE(app.m_CleanSharedImages);
}

TEST(ServicesTest, MemoryImagesRegisterWithTheApplication)
{
    ServicesApp app;
    {
        // The image is given no application and finds the current one itself, so the application
        // has to exist first.
        MemoryImage image;
        EXPECT_EQ(app.m_MemoryImageSet.count(&image), 1u);
    }
    // The image's destructor took it out again, so no dangling pointer is left in the set.
    EXPECT_TRUE(app.m_MemoryImageSet.empty());
}

TEST(ServicesTest, LoadingProgressCountsTheLoadersTasks)
{
    ServicesApp app;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0);
    app.m_LoadingThreadStarted = true;
    // Started but with a task count of 0: the answer is 0 and not a division by zero.
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.0);
    app.m_NumLoadingThreadTasks = 4;
    app.m_CompletedLoadingThreadTasks = 1;
    EXPECT_EQ(app.GetLoadingThreadProgress(), 0.25);
    app.m_CompletedLoadingThreadTasks = 9;
    // More tasks done than announced, 9 of 4, would be 2.25 and is held at 1.
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
    app.m_CompletedLoadingThreadTasks = 0;
    app.m_LoadingCompletedHandled = true;
    // Once the completion has been handled the counters no longer matter: 0 of 4 still reads as 1.
    EXPECT_EQ(app.GetLoadingThreadProgress(), 1.0);
}

TEST(ServicesTest, OnlyWebAddressesAreOpened)
{
    ServicesApp app;
    EXPECT_FALSE(app.OpenURL("file:///etc/passwd"));
    // A refused address must leave no opening under way.
    EXPECT_FALSE(app.m_OpeningURL);
    // Sets up by hand an opening already under way for the same address; asking for it again then
    // reports success.
    app.m_OpeningURL = true;
    app.m_OpeningURLName = "http://example.org/";
    EXPECT_TRUE(app.OpenURL("http://example.org/"));
}

TEST(ServicesTest, TextsAreLookedUpByIdWithTheCallersDefault)
{
    ServicesApp app;
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", "x"), "OK");
    EXPECT_EQ(app.GetString("NOT_THERE", "fallback"), "fallback");
    // Texts go in as UTF-16 and come out as narrow strings; setting an id that exists replaces its
    // text.
    app.SetString("DIALOG_BUTTON_OK", u"Fine");
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", "x"), "Fine");
}

TEST(ServicesTest, ShutdownFromAnotherThreadOnlyAsksAndTheLoopCarriesItOut)
{
    ServicesApp app;
    app.m_PrimaryThreadId = 1; // not a thread id the kernel hands out to this test's threads
    // Joined at once, so the flags below are read after the other thread has finished with them.
    std::thread([&] { app.Shutdown(); }).join();
    EXPECT_TRUE(app.m_ShutdownRequested);
    EXPECT_FALSE(app.m_Shutdown);
    // With 0 as the primary id the request is no longer a foreign thread's, and Process carries it
    // out here.
    app.m_PrimaryThreadId = 0;
    app.Process(false);
    EXPECT_TRUE(app.m_Shutdown);
    EXPECT_EQ(app.m_Music->m_StopAllCount, 1);
    // A repeated shutdown does nothing more, so the music is stopped once.
    app.Shutdown();
    EXPECT_EQ(app.m_Music->m_StopAllCount, 1);
}

TEST(ServicesTest, AShutdownBeforeInitLeavesInitAndStartWithNothingToDo)
{
    ServicesApp app;
    // The order is the point: after the shutdown Init and Start must return without making a
    // window or starting the loading thread.
    app.Shutdown();
    app.Init();
    app.Start();
    EXPECT_FALSE(app.m_Initialized);
    EXPECT_FALSE(app.m_HWnd);
    EXPECT_FALSE(app.m_LoadingThreadStarted);
}

TEST(ServicesTest, JpegTwoThousandPicturesLoadFromConstructionUntilShutdown)
{
    std::string const picture = std::string(FLOEWARD_TEST_DATA) + "/images/rgb.jp2";
    ServicesApp app;
    EXPECT_NE(ImageLib::ReadJPEG2000Image(picture.c_str()), nullptr);
    app.Shutdown();
    // The same file loaded two lines earlier, so the null comes from the shutdown and not from the
    // picture.
    EXPECT_EQ(ImageLib::ReadJPEG2000Image(picture.c_str()), nullptr);
}

TEST(ServicesDeathTest, AManifestThatCannotBeReadIsShownWithItsReasonAndEndsTheProgramAsAFailure)
{
    ServicesApp app;
    // The working directory holds no properties folder at this point, which is the first of the
    // two failures.
    EXPECT_EXIT(
        app.ParseResourceManifest(), testing::ExitedWithCode(1), "FATAL ERROR.*Resource file not found: properties");

    std::string folder = (std::filesystem::temp_directory_path() / "floeward-manifest-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own buffer.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::filesystem::create_directories(std::filesystem::path(folder) / "properties");
    std::ofstream(std::filesystem::path(folder) / "properties" / "resources.xml").close();
    // The change of directory happens in the child, so the tests after this one keep theirs.
    EXPECT_EXIT(
        {
            std::filesystem::current_path(folder);
            app.ParseResourceManifest();
        },
        testing::ExitedWithCode(1), "FATAL ERROR.*Expecting ResourceManifest tag on Line 1 in File");
    std::filesystem::remove_all(folder);
}

// The loading thread keeps using the widget tree while the application is
// destroyed: the destructor must wait for it before deleting anything.
TEST(ServicesTest, DestructionWaitsForTheLoadingThreadBeforeItDeletesWhatItUses)
{
    // The thread reads the widget manager well after the shutdown began; what
    // it read is kept outside the application.
    struct LoadingApp : AppBase {
        LoadingApp(std::atomic<bool>& entered, std::atomic<int>& touched)
            : m_Entered(entered)
            , m_Touched(touched)
        {
        }
        // Runs on the loading thread while the test's thread is inside the destructor. Overriding
        // members are gone by then, but the base part has to last until this returns.
        void LoadingThreadProc() override
        {
            // Only the engine's part is left while the end runs: what this
            // part holds is taken first.
            AppBase& application = *this;
            // Bound before the signal is given, because the member reference belongs to the
            // derived part, which is destroyed first. The atomic itself belongs to the test.
            std::atomic<int>& touched = m_Touched;
            m_Entered = true;
            while (!application.m_Shutdown)
                std::this_thread::yield();
            // Gives the destructor 50 ms to run ahead; if it did not wait for this thread, the
            // widget manager could be deleted before the next read.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            touched = application.m_WidgetManager->m_Width;
        }
        using AppBase::StartLoadingThread;
        std::atomic<bool>& m_Entered;
        std::atomic<int>& m_Touched;
    };
    // Both atomics are declared before the application and so outlive it. The -1 below means that
    // the thread never wrote.
    std::atomic<bool> entered{ false };
    std::atomic<int> touched{ -1 };
    auto app = std::make_unique<LoadingApp>(entered, touched);
    app->m_CommandLineParsed = true;
    app->m_WidgetManager->m_Width = 321;
    app->StartLoadingThread();
    // The thread runs this application's procedure before the end begins.
    while (!entered)
        std::this_thread::yield();
    // Returns only after the thread has ended, which makes the value read in the next line final.
    app.reset();
    EXPECT_EQ(touched.load(), 321);
}

}

// The sample application run headless on the engine: scripted clicks reach its
// button, a recorded session replays to the same events and the same last
// frame, a second instance hands over to the first, and a window that cannot
// be made stops the start with a clear error.
#include "engine/app/WindowPlacement.h"
#include "engine/graphics/imagefile/ImageCompare.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "platform/ShellCommandLine.h"
#include "tests/engine/app/SampleApp.h"
#include "tests/support/FakeClock.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

// Drives the sample shell in three ways: inside the test process with scripted input, in a
// death-test child for starts that must end with exit code 1, and as spawned programs for the
// hand-over between two instances. An in-process test sets the game's command line, fills the
// script, then calls Init and Start, and reads the log, the counters and the final frame from the
// application object afterwards. The command line goes in through a free function and not through
// the object, so it has to be set before Init. The placement test at the end needs no application
// and checks plain arithmetic.
extern char** environ;

using namespace Engine;
using Kind = SampleApp::ScriptStep::Kind;

using namespace Engine::Testing;

namespace {

using Names = std::vector<std::string>;

// Puts a program name in front, where a real start has it, so the options begin at index 1. The
// pointers borrow from the caller's strings, which outlive the call below.
void SetGameCommandLine(std::vector<std::string> const& options)
{
    std::vector<char const*> argv{ "sample" };
    for (std::string const& option : options)
        argv.push_back(option.c_str());
    plat::SetCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Keeps the order of the entries and drops the others, so the expected lists need not say where an
// entry such as "loading completed" falls.
Names ButtonEvents(Names const& log)
{
    Names events;
    for (std::string const& entry : log) {
        // With 0 as the last position rfind can match at the very start only, which makes this a
        // prefix test.
        if (entry.rfind("button ", 0) == 0)
            events.push_back(entry);
    }
    return events;
}

// Two clicks with a key between them, then the close request that ends the run. The first release
// is 3 pixels off its press but still on the button, so it counts as a click.
std::vector<SampleApp::ScriptStep> ClickScript()
{
    int centre = SampleApp::ButtonX + SampleApp::ButtonSize / 2;
    int middle = SampleApp::ButtonY + SampleApp::ButtonSize / 2;
    // A step holds the update it is due at, its kind and two numbers; a key carries its character
    // in the first. The move at update 12 goes 30 pixels below the button and so leaves it. The
    // press at 14 is back at the centre without a move of its own, and has to bring the enter
    // event with it.
    return {
        { 3, Kind::Move, 10, 10 },
        { 5, Kind::Move, centre, middle },
        { 6, Kind::Press, centre, middle },
        { 8, Kind::Release, centre + 3, middle },
        { 9, Kind::Key, 'k', 0 },
        { 12, Kind::Move, centre, SampleApp::ButtonY + SampleApp::ButtonSize + 30 },
        { 14, Kind::Press, centre, middle },
        { 15, Kind::Release, centre, middle },
        { 40, Kind::Close, 0, 0 },
    };
}

class SampleAppTest : public UserFoldersTest {
protected:
    // Made before the test body builds its application and destroyed after it, since the
    // application is a local of the body.
    FakeClock m_Clock;
};

TEST_F(SampleAppTest, ScriptedClicksReachTheButtonAndTheCloseRequestEndsTheRun)
{
    SetGameCommandLine({});
    SampleApp app;
    app.m_Script = ClickScript();
    app.Init();
    ASSERT_TRUE(app.m_Initialized);
    app.Start();
    // Positions are relative to the button's corner: the centre reads 40,40 and the release 3
    // pixels to the right 43,40. The second press, eight updates after the first, counts as a new
    // single click.
    EXPECT_EQ(ButtonEvents(app.m_Log),
        (Names{
            "button MouseEnter",
            "button MouseDown 40,40 button 0 clicks 1",
            "button MouseUp 43,40 button 0",
            "button clicked 1",
            "button KeyChar k",
            "button MouseLeave",
            "button MouseEnter",
            "button MouseDown 40,40 button 0 clicks 1",
            "button MouseUp 40,40 button 0",
            "button clicked 2",
        }));
    EXPECT_NE(std::find(app.m_Log.begin(), app.m_Log.end(), "loading completed"), app.m_Log.end());
    EXPECT_TRUE(app.m_ClosedByUser);
    // The close step is due at update 40, so a lower count would mean that the run ended for
    // another reason.
    EXPECT_GE(app.m_UpdateCount, 40);
    // The settings went to the config folder, the program's own files to the data folder.
    EXPECT_TRUE(std::filesystem::exists(Config() / "Floeward Sample" / "Shell Sample" / "settings.txt"));
    EXPECT_EQ(Mode(Data() / "Floeward Sample" / "Shell Sample"), 0700u);
}

// Both runs share one process and one clock, so the recording application is confined to a block
// and is gone before the replay is built.
TEST_F(SampleAppTest, ARecordedSessionReplaysToTheSameEventsAndTheSameLastFrame)
{
    std::string demo = (m_Root / "session.dmo").string();
    Names recordedLog;
    std::unique_ptr<ImageLib::Image> recordedFrame;
    {
        SetGameCommandLine({ "-record", "-demofile=" + demo });
        SampleApp app;
        app.m_Script = ClickScript();
        app.Init();
        app.Start();
        // The log and the frame are taken out here because the application dies at the end of the
        // block.
        recordedLog = app.m_Log;
        recordedFrame = std::move(app.m_FinalFrame);
    }
    // Looked for after the block, so a file finished as late as the destructor counts too.
    ASSERT_TRUE(std::filesystem::exists(demo));
    ASSERT_TRUE(recordedFrame);

    SetGameCommandLine({ "-play", "-demofile=" + demo });
    // The replay gets no script: its clicks and its close request can come from the demo alone.
    SampleApp replay;
    replay.Init();
    // Must hold before Start, as without playback nothing here would ask the run to end.
    ASSERT_TRUE(replay.m_PlayingDemoBuffer);
    replay.Start();
    EXPECT_FALSE(replay.m_DemoBroken);
    // The whole log is compared, not the button's part of it.
    EXPECT_EQ(replay.m_Log, recordedLog);
    ASSERT_TRUE(replay.m_FinalFrame);

    // Kept beside the demo for a person to look at.
    ImageLib::WritePNG((m_Root / "recorded.png").c_str(), recordedFrame.get());
    ImageLib::WritePNG((m_Root / "replayed.png").c_str(), replay.m_FinalFrame.get());
    ImageLib::ImageDifference difference = ImageLib::CompareImages(*recordedFrame, *replay.m_FinalFrame, 0);
    EXPECT_TRUE(difference.AreEqual()) << difference.m_DifferingPixels << " pixels differ, first at "
                                       << difference.m_FirstX << "," << difference.m_FirstY;
}

TEST_F(SampleAppTest, ADemoFromAnotherVersionIsRefusedAtStart)
{
    std::string demo = (m_Root / "other.dmo").string();
    // Filled in by hand with as little as a demo needs here: a foreign version, a length of 1 and
    // a single event byte.
    DemoFile file;
    file.m_ProductVersion = "another game";
    file.m_DemoLength = 1;
    file.m_Events = { 0 };
    std::vector<uint8_t> bytes = FormatDemoFile(file);
    // Built from the iterator range, which keeps zero bytes that a C string would end at.
    WriteFile(demo, std::string(bytes.begin(), bytes.end()));
    SetGameCommandLine({ "-play", "-demofile=" + demo });
    // Init ends the process, so it runs in a child; the text is matched against what the child
    // wrote to standard error.
    EXPECT_EXIT(
        {
            SampleApp app;
            app.Init();
        },
        testing::ExitedWithCode(1), "This demo file appears to be for 'another game'");
}

TEST_F(SampleAppTest, WhenNeitherAWindowNorFullScreenCanBeMadeTheStartStopsWithAnError)
{
    // The child starts afresh: a forked one would keep the video driver an
    // earlier test in this program opened.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetGameCommandLine({});
    // The environment is changed inside the child, so the tests that follow keep their display.
    // Without either display and with a driver name that does not exist, full screen fails as the
    // window does.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            SampleApp app;
            app.Init();
        },
        testing::ExitedWithCode(1), "Failed to create the game window");
}

// Runs the sample program; its process id.
pid_t Spawn(std::vector<std::string> const& arguments)
{
    // posix_spawn wants pointers to writable characters, so they point into local strings that
    // live until the call has returned.
    std::vector<char*> argv;
    std::string program = SAMPLE_APP;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    // The list is ended by a null pointer, as no count is passed.
    argv.push_back(nullptr);
    pid_t child = 0;
    // The child receives the environment as it is now, including variables this process has set
    // for its folders.
    EXPECT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    return child;
}

// The child's exit code, or -1 when it did not end in time (it is then killed).
int WaitFor(pid_t child, std::chrono::seconds limit)
{
    // The steady clock keeps the limit right even when the system time is changed meanwhile.
    auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so the loop can watch the limit.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(child, SIGKILL);
            // A blocking wait after the kill collects the child, which would otherwise stay behind
            // as a zombie.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal has no exit code and gives -1 too, so a crash is not mistaken for
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Has no fake clock, since the programs run in processes of their own on real time.
class TwoInstancesTest : public UserFoldersTest { };

TEST_F(TwoInstancesTest, TheSecondInstanceHandsOverToTheFirstAndExits)
{
    std::filesystem::path socket = Runtime() / "Floeward Sample" / "Shell Sample" / "Shell SampleMutex.socket";
    pid_t first = Spawn({ "--quit-on-notify", "--log", (m_Root / "first.log").string() });
    // Waits up to 1000 times 10 ms, about ten seconds. The second program may start only once the
    // socket is there, or it could become the first instance itself.
    for (int i = 0; i < 1000 && !std::filesystem::exists(socket); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(socket));

    pid_t second = Spawn({ "--log", (m_Root / "second.log").string() });
    EXPECT_EQ(WaitFor(second, std::chrono::seconds(30)), 0);
    EXPECT_FALSE(std::filesystem::exists(m_Root / "second.log")); // it never ran its loop
    // The notice makes the first program quit, and it writes its log after its loop, so the file
    // is read only after this wait.
    EXPECT_EQ(WaitFor(first, std::chrono::seconds(30)), 0);
    EXPECT_NE(ReadFile(m_Root / "first.log").find("notified by a second instance"), std::string::npos);
}

TEST(WindowPlacementTest, SavedPositionsArePulledIntoTheWorkAreaOthersAreCentred)
{
    plat::WindowRect work{ 0, 30, 1920, 1050 };
    struct Case {
        int m_X;
        int m_Y;
        Point m_Placed;
    };
    for (Case const& c : {
             // The work area ends at 1920 across and 1080 down, and saved positions keep 4 pixels
             // from its edges: -50,0 becomes 4,34 and 1800,900 becomes 1276,596. An x of -1 means
             // that nothing was saved: the window is centred across, (1920 - 640) / 2 = 640, and
             // sits at 0.382 of the free height, 30 + 217 = 247.
             Case{ 100, 200, Point(100, 200) },
             Case{ -50, 0, Point(4, 34) },
             Case{ 1800, 900, Point(1920 - 4 - 640, 1080 - 4 - 480) },
             Case{ -1, 0, Point(640, 30 + static_cast<int>(570 * 0.382)) },
         }) {
        EXPECT_EQ(PlaceMainWindow(work, c.m_X, c.m_Y, 640, 480), c.m_Placed) << c.m_X;
    }
    // A desktop that reports no size moves nothing and centres nothing.
    plat::WindowRect none;
    // An empty work area gives no edges to work with: an unsaved position becomes the fixed 64,64,
    // and a saved one stays even when it is far out.
    EXPECT_EQ(PlaceMainWindow(none, -1, -1, 640, 480), Point(64, 64));
    EXPECT_EQ(PlaceMainWindow(none, -300, 5000, 640, 480), Point(-300, 5000));
}

}

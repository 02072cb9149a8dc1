// The command line: splitting, the options, numbered demo files.
#include "engine/app/AppBase.h"
#include "engine/support/PathHelpers.h"
#include "platform/ShellCommandLine.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Collects the parameters in the order the parser delivers them. The override does not call the
// base, so options such as -play have no effect here and unknown ones do not end the program.
class ParamApp : public AppBase {
public:
    void HandleCmdLineParam(std::string const& name, std::string const& value) override
    {
        m_Params.emplace_back(name, value);
    }
    Pairs m_Params;
};

TEST(CommandLineTest, ParametersSplitAtSpacesOutsideQuotesAndAtTheFirstEquals)
{
    struct Case {
        char const* m_Text;
        Pairs m_Expected;
    };
    // Quotes may enclose the value or the whole parameter and are dropped either way. Later equals
    // signs vanish from the value, so "-x=a=b" gives "-x" with "ab". Without a name before the
    // equals sign there is no parameter at all.
    for (Case const& c : {
             Case{ "-play", { { "-play", "" } } },
             Case{ "-record -demofile=run.dmo", { { "-record", "" }, { "-demofile", "run.dmo" } } },
             Case{ "-changedir=\"/a folder/with spaces\"", { { "-changedir", "/a folder/with spaces" } } },
             Case{ "\"-changedir=/a b\" -play", { { "-changedir", "/a b" }, { "-play", "" } } },
             Case{ "-x=a=b", { { "-x", "ab" } } },
             Case{ "  -a   -b ", { { "-a", "" }, { "-b", "" } } },
             Case{ "=value", {} },
             Case{ "", {} },
         }) {
        // A new application for each text, because m_Params only grows.
        ParamApp app;
        app.ParseCommandLine(c.m_Text);
        EXPECT_EQ(app.m_Params, c.m_Expected) << c.m_Text;
    }
}

TEST(CommandLineTest, TheProgramNameIsSkippedAndAnUnclosedQuoteLeavesTheRestUnread)
{
    // Makes ArgumentsOf a public name of this struct, so it can be called without an instance.
    struct Reader : AppBase {
        using AppBase::ArgumentsOf;
    };
    struct Case {
        char const* m_Line;
        bool m_Readable;
        char const* m_Arguments;
    };
    // An unclosed quote is the one unreadable line here. A line with just the program name is
    // readable and has no arguments, and so is the last one, where "-play" touches the closing
    // quote and is not taken as an argument.
    for (Case const& c : {
             Case{ "\"/games/floe ward\" -play", true, "-play" },
             Case{ "/games/floeward -record x", true, "-record x" },
             Case{ "\"/games/floeward -play", false, "" },
             Case{ "/games/floeward", true, "" },
             Case{ "\"/games/floeward\"-play", true, "" },
         }) {
        std::string arguments;
        EXPECT_EQ(Reader::ArgumentsOf(c.m_Line, arguments), c.m_Readable) << c.m_Line;
        EXPECT_EQ(arguments, c.m_Arguments) << c.m_Line;
    }

    // The arguments main was given come back in the form the parser reads.
    char const* argv[] = { "/games/floe ward", "-changedir=/a b", "-play" };
    // The argument with a space is quoted as a whole, name and value together, a form the parser
    // accepts as shown by the "\"-changedir=/a b\" -play" case above.
    plat::SetCommandLine(3, argv);
    EXPECT_EQ(plat::GetCommandLine(), "\"/games/floe ward\" \"-changedir=/a b\" -play");
    ParamApp app;
    app.ReadCommandLine();
    EXPECT_TRUE(app.m_CommandLineParsed);
    EXPECT_EQ(app.m_Params, (Pairs{ { "-changedir", "/a b" }, { "-play", "" } }));
}

class DemoOptionsTest : public UserFoldersTest {
protected:
    void SetUp() override
    {
        UserFoldersTest::SetUp();
        // The closing slash matters: file names are appended to this text directly.
        m_Folder = (Data() / "demos").string() + "/";
        std::filesystem::create_directories(m_Folder);
        SetAppDataFolder(m_Folder);
    }
    void TearDown() override
    {
        // The folder is set outside the fixture and would outlast the test, so it is reset before
        // the base cleans up.
        SetAppDataFolder("");
        UserFoldersTest::TearDown();
    }
    void Touch(std::string const& name) { WriteFile(m_Folder + name, "x"); }

    std::string m_Folder;
};

TEST_F(DemoOptionsTest, NumberedRecordingsKeepTheNewestOnes)
{
    // Three of these count as numbered recordings: 3, 7 and 9. "gameappx" has no number and
    // "other5" has another stem, so the next recording is 10.
    for (char const* name : { "gameapp3.dmo", "gameapp7.dmo", "gameapp9.dmo", "gameappx.dmo", "other5.dmo" })
        Touch(name);
    AppBase app;
    // Keeping three means the new 10 with 9 and 7 beside it; 3 is removed.
    app.HandleCmdLineParam("-recnum", "3");
    EXPECT_TRUE(app.m_RecordingDemoBuffer);
    EXPECT_EQ(app.m_DemoFileName, m_Folder + "gameapp10.dmo");
    EXPECT_FALSE(std::filesystem::exists(m_Folder + "gameapp3.dmo"));
    EXPECT_TRUE(std::filesystem::exists(m_Folder + "gameapp7.dmo"));

    // Below 1, five are kept: with two numbers present nothing goes.
    app.HandleCmdLineParam("-recnum", "0");
    // Still 10 and not 11: the first call chose the name, but no such file has been written yet.
    EXPECT_EQ(app.m_DemoFileName, m_Folder + "gameapp10.dmo");
    EXPECT_TRUE(std::filesystem::exists(m_Folder + "gameapp7.dmo"));

    // The second most recent one is replayed.
    app.HandleCmdLineParam("-playnum", "2");
    // Replay counts back by number, not by the files present: the newest is 9, so the second most
    // recent is 9 - 1 = 8, although no gameapp8.dmo exists. Choosing a replay also ends the
    // recording mode.
    EXPECT_TRUE(app.m_PlayingDemoBuffer);
    EXPECT_FALSE(app.m_RecordingDemoBuffer);
    EXPECT_EQ(app.m_DemoFileName, m_Folder + "gameapp8.dmo");
}

TEST_F(DemoOptionsTest, TheFirstNumberedRecordingIsNumberOne)
{
    AppBase app;
    // An empty folder gives 0, which makes the first recording number 1.
    EXPECT_EQ(app.GetLastDemoNumber(5, true), 0);
    app.HandleCmdLineParam("-recnum", "");
    EXPECT_EQ(app.m_DemoFileName, m_Folder + "gameapp1.dmo");
}

TEST_F(DemoOptionsTest, ADemoFileIsPlacedInTheDataFolderUnlessItIsRooted)
{
    struct Case {
        char const* m_Given;
        std::string m_Placed;
    };
    // A forward slash inside the name does not make it rooted. A leading slash, a drive letter and
    // the backslash form in the last case do, and those names are left untouched.
    for (Case const& c : { Case{ "run.dmo", m_Folder + "run.dmo" }, Case{ "sub/run.dmo", m_Folder + "sub/run.dmo" },
             Case{ "/tmp/run.dmo", "/tmp/run.dmo" }, Case{ "C:run.dmo", "C:run.dmo" },
             Case{ "ab\\run.dmo", "ab\\run.dmo" } }) {
        AppBase app;
        app.HandleCmdLineParam("-demofile", c.m_Given);
        EXPECT_EQ(app.m_DemoFileName, c.m_Placed) << c.m_Given;
    }
}

TEST(CommandLineDeathTest, AnUnknownOptionEndsTheProgramWithItsName)
{
    AppBase app;
    // The statement runs in a child process, so the exit does not take the test program with it;
    // the message is matched against the child's error output.
    EXPECT_EXIT(app.HandleCmdLineParam("-fly", ""), testing::ExitedWithCode(1), "Invalid command line parameter: -fly");
}

}

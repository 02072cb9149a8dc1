/*
 * Starts child processes that crash in different ways, then checks the signal that ended them and
 * what they left on disk. The fixture's Crash and Run start the child, wait for it and return its
 * signal and crash text, which the tests match piece by piece. For a crash during recording the
 * demo file is also parsed and its events are walked to the end. Crashing in a child keeps the
 * test program alive and shows the signal as the system reports it.
 */
#include "engine/app/DemoFile.h"
#include "tests/engine/app/CrashChildRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <string>

using namespace Engine;
using namespace Engine::Testing;

namespace {

bool Contains(std::string const& text, std::string const& part)
{
    return text.find(part) != std::string::npos;
}

}

TEST_F(CrashHandlerTest, EveryKindOfCrashEndsWithItsSignalAndLeavesItsText)
{
    // An exception nobody catches ends in abort, hence SIGABRT and code 0x6, the signal's number.
    // The other three are memory faults and end with SIGSEGV, but the stack overflow has a code of
    // its own.
    struct {
        char const* m_How;
        int m_Signal;
        char const* m_Exception;
        char const* m_Function; // named from the child's map
    } const cases[] = {
        { "raise", SIGSEGV, "Exception: Access Violation (code 0xc0000005)", "main+" },
        { "thread", SIGSEGV, "Exception: Access Violation (code 0xc0000005)", "CrashChildWriteNearNull()" },
        { "overflow", SIGSEGV, "Exception: Stack Overflow (code 0xc00000fd)", "CrashChildRecurse(int)" },
        { "exception", SIGABRT, "Unknown exception: (code 0x6)", "CrashChildThrow()" },
    };
    for (auto const& c : cases) {
        Outcome outcome = Crash(c.m_How);
        EXPECT_EQ(outcome.m_Signal, c.m_Signal) << c.m_How;
        std::string const& text = outcome.m_CrashText;
        EXPECT_EQ(text.compare(0, std::strlen(c.m_Exception), c.m_Exception), 0) << c.m_How << "\n" << text;
        EXPECT_TRUE(Contains(text, c.m_Function)) << c.m_How << "\n" << text;
        EXPECT_TRUE(Contains(text, "\r\nLogical Address: ")) << c.m_How;
        EXPECT_TRUE(Contains(text, "\r\nRIP:")) << c.m_How;
        EXPECT_TRUE(Contains(text, "\r\nSystem: ")) << c.m_How;
        // Every line ends with one carriage return and line feed; the file adds one more.
        EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n") << c.m_How;
        // Two line feeds in a row would mean a line end that lacks its carriage return.
        EXPECT_FALSE(Contains(text, "\n\n")) << c.m_How;
        // All children write to the same path; a text left behind could pass for that of the next
        // one.
        std::filesystem::remove(Data() / "crash.txt");
    }
    EXPECT_TRUE(Contains(Crash("exception").m_CrashText, "Uncaught exception: std::runtime_error: the board was lost"));
}

TEST_F(CrashHandlerTest, ARecordingEndsWithTheEndCommandAndLoads)
{
    Outcome outcome = Crash("recording");
    EXPECT_EQ(outcome.m_Signal, SIGSEGV);
    std::string bytes = ReadFile(Data() / "crash.dmo");
    DemoFile file;
    std::string error;
    ASSERT_TRUE(ParseDemoFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), "2.0", file, error)) << error;
    EXPECT_EQ(file.m_RandSeed, 99u);
    // The length is the update count at the crash, 40, not that of the last input, which was
    // recorded at 5.
    EXPECT_EQ(file.m_DemoLength, 40);

    Buffer stream;
    stream.AssignBytes(file.m_Events.data(), static_cast<int32_t>(file.m_Events.size()));
    std::vector<int32_t> commands;
    int32_t update = 0;
    DemoEvent event;
    while (ReadDemoEventHeader(stream, event) && ReadDemoEventPayload(stream, event)) {
        // The deltas add up to the absolute update. From 5 to 40 there are 35 updates to bridge
        // and a delta holds at most 15, so several fillers follow the mouse command.
        update += event.m_Delta;
        commands.push_back(event.m_Command);
    }
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands.front(), DEMO_MOUSE_ENTER);
    EXPECT_EQ(commands.back(), DEMO_FILLER);
    EXPECT_EQ(update, 40);
}

TEST_F(CrashHandlerTest, TheGameCrashedOnPurposeNamesItsCommandLineParser)
{
    Outcome outcome = Run({ GAME_PATH, "-crash" }, Data() / "Merrowin Halvane" / "Floeward 2" / "crash.txt");
    EXPECT_EQ(outcome.m_Signal, SIGSEGV);
    EXPECT_TRUE(Contains(outcome.m_CrashText, "Engine::AppBase::HandleCmdLineParam(")) << outcome.m_CrashText;
    EXPECT_TRUE(Contains(outcome.m_CrashText, "engine/app/AppBaseCommandLine.cpp line ")) << outcome.m_CrashText;
}

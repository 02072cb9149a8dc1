// The application's part of the crash text is the state at the crash: the
// time since the start and the screen mode as they are then, also for a crash
// during start-up.
#include "tests/engine/app/CrashChildRun.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace Engine::Testing;

TEST_F(CrashHandlerTest, TheCrashTextTellsTheTimeAndModeAtTheCrash)
{
    Outcome outcome = Crash("later");
    EXPECT_EQ(outcome.m_Signal, SIGSEGV);
    EXPECT_NE(outcome.m_CrashText.find("\r\nProduct: Crash Child\r\nVersion: 2.0\r\nTime Loaded: 01:02:03\r\n"
                                       "Fullscreen: Yes\r\n"),
        std::string::npos)
        << outcome.m_CrashText;
}

TEST_F(CrashHandlerTest, ACrashDuringStartUpHasTheApplicationsPart)
{
    Outcome outcome = Run({ GAME_PATH, "-crash" }, Data() / "Merrowin Halvane" / "Floeward 2" / "crash.txt");
    EXPECT_EQ(outcome.m_Signal, SIGSEGV);
    EXPECT_NE(outcome.m_CrashText.find("\r\nTime Loaded: 00:00:0"), std::string::npos) << outcome.m_CrashText;
}

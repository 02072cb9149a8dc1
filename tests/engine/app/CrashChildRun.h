#pragma once

// Runs the crash child (or the game) the way a crash happens for real, with the
// sanitizer's own signal handling off (the handler under test takes the
// signals), and collects the crash text it leaves.
#include "tests/support/ScratchFolder.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace Engine::Testing {

struct Outcome {
    int m_Signal = 0; // the signal that ended the child, 0 when it exited
    std::string m_CrashText;
};

class CrashHandlerTest : public UserFoldersTest {
protected:
    Outcome Crash(char const* how)
    {
        std::string folder = Data().string();
        return Run({ CRASH_CHILD_PATH, how, folder.c_str(), REPORT_PROGRAM_PATH }, Data() / "crash.txt");
    }

    Outcome Run(std::vector<char const*> arguments, std::filesystem::path const& crashText)
    {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable)
            if (std::string(*variable).compare(0, 13, "ASAN_OPTIONS=") != 0)
                variables.push_back(*variable);
        variables.push_back("ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigill=0:"
                            "handle_sigfpe=0:use_sigaltstack=0:detect_leaks=0");
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        arguments.push_back(nullptr);
        pid_t child = 0;
        Outcome outcome;
        EXPECT_EQ(
            posix_spawn(&child, arguments[0], nullptr, nullptr, const_cast<char**>(arguments.data()), envp.data()), 0);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        outcome.m_Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        outcome.m_CrashText = ReadFile(crashText);
        return outcome;
    }
};

}

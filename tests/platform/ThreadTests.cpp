/*
 * Checks on Linux that raising a thread's priority lasts only as long as its scope, and that each
 * thread reports an id of its own.
 */
#include "platform/Thread.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// Linux keeps a nice value for each thread, so a thread id given to PRIO_PROCESS reads the calling
// thread alone.
int CurrentNice()
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(plat::GetCurrentThreadId()));
}

}

TEST(ThreadTests, HighPriorityIsRestored)
{
    int const before = CurrentNice();
    {
        plat::ScopedHighPriority priority;
        // Unprivileged runs may not raise it; then nothing changes at all.
        EXPECT_EQ(CurrentNice(), priority.Raised() ? before - 2 : before);
    }
    EXPECT_EQ(CurrentNice(), before);
}

TEST(ThreadTests, EachThreadHasItsOwnId)
{
    uint64_t const mainId = plat::GetCurrentThreadId();
    // On Linux the first thread's id equals the process id.
    EXPECT_EQ(mainId, static_cast<uint64_t>(getpid()));
    uint64_t otherId = 0;
    std::thread([&otherId] { otherId = plat::GetCurrentThreadId(); }).join();
    EXPECT_NE(otherId, 0u);
    EXPECT_NE(otherId, mainId);
}

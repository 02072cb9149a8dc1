#include "platform/Thread.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace plat {

namespace {

    // How far the nice value drops: two steps, as "highest" is two above normal.
    constexpr int HighPriorityStep = 2;

}

uint64_t GetCurrentThreadId()
{
    return static_cast<uint64_t>(gettid());
}

ScopedHighPriority::ScopedHighPriority()
{
    // On Linux the nice value belongs to the thread named by its kernel id.
    id_t const thread = static_cast<id_t>(gettid());
    errno = 0;
    int const nice = getpriority(PRIO_PROCESS, thread);
    if (nice == -1 && errno != 0)
        return;
    m_PreviousNice = nice;
    m_Raised = setpriority(PRIO_PROCESS, thread, nice - HighPriorityStep) == 0;
}

ScopedHighPriority::~ScopedHighPriority()
{
    if (m_Raised)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), m_PreviousNice);
}

}

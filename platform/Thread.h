#pragma once

#include <cstdint>

namespace plat {

// The calling thread's id as the kernel knows it.
uint64_t GetCurrentThreadId();

// Raises the calling thread's scheduling priority for the guard's lifetime and
// restores it afterwards. Where the system does not let this process raise its
// priority (an unprivileged user), the guard does nothing.
class ScopedHighPriority {
public:
    ScopedHighPriority();
    ~ScopedHighPriority();
    ScopedHighPriority(ScopedHighPriority const&) = delete;
    ScopedHighPriority& operator=(ScopedHighPriority const&) = delete;

    bool Raised() const { return m_Raised; }

private:
    int m_PreviousNice = 0;
    bool m_Raised = false;
};

}

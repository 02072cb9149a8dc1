#pragma once

#include <cstdint>

namespace Engine {

// How deep the application is inside its deferred deletions and its drawing of
// dirty widgets; never below 0. Main thread only.
extern int32_t gNestingCount;

// Entering (leaving false) adds one; leaving takes one off while above 0.
void ChangeNestingCount(bool leaving);

// Counts one level for its lifetime, so every way out of the scope (an
// exception included) leaves the level again.
class ScopedNesting {
public:
    ScopedNesting() { ChangeNestingCount(false); }
    ~ScopedNesting() { ChangeNestingCount(true); }
    ScopedNesting(ScopedNesting const&) = delete;
    ScopedNesting& operator=(ScopedNesting const&) = delete;
};

}

#pragma once

#include <cstdio>
#include <cstdlib>

// ENGINE_ASSERT(condition) checks a promise that a caller makes and the code
// relies on (a rectangle already clipped, a cel that exists, a state switch
// that is not already pending). A broken promise is a fault of the program,
// not of its data: the check writes "<file>:<line>: assertion failed:
// <condition>" to standard error and aborts, so the fault shows where it
// happens instead of as damaged memory later.
//
// The checks follow NDEBUG, as the standard assert does: they are compiled into
// the debug builds (the dev and asan presets) and left out of the release build,
// where the condition is not evaluated at all. ENGINE_ASSERTS_ENABLED tells
// which is in force.

namespace Engine {

[[noreturn]] inline void AssertionFailed(char const* file, int line, char const* condition)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}

#ifdef NDEBUG
#define ENGINE_ASSERTS_ENABLED 0
// Unevaluated, but still compiled: a value named only in a check stays used.
#define ENGINE_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#else
#define ENGINE_ASSERTS_ENABLED 1
#define ENGINE_ASSERT(condition)                                                                                       \
    ((condition) ? static_cast<void>(0) : ::Engine::AssertionFailed(__FILE__, __LINE__, #condition))
#endif

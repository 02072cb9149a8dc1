#include "tests/support/LeakCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define FLOEWARD_HAS_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FLOEWARD_HAS_LEAK_CHECKER 1
#endif

#ifdef FLOEWARD_HAS_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

#ifdef FLOEWARD_HAS_LEAK_CHECKER
// Fontconfig's configuration is freed by FcFini at exit, after this check;
// before then the checker cannot see every pointer that keeps it.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

namespace Engine::Testing {

void CheckLeaksBeforeExit()
{
#ifdef FLOEWARD_HAS_LEAK_CHECKER
    __lsan_do_leak_check();
#endif
}

}

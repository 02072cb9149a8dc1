/*
 * Checks ENGINE_ASSERT in whichever form the build has: switched on, it evaluates its condition
 * once and aborts with a message on failure; switched off, it must not run the condition at all,
 * which Counted makes visible.
 */
#include "engine/support/Assert.h"

#include <gtest/gtest.h>

namespace {

int g_Evaluations = 0;

bool Counted(bool value)
{
    ++g_Evaluations;
    return value;
}

}

#if ENGINE_ASSERTS_ENABLED

TEST(AssertDeathTest, AFailedCheckNamesFileLineAndConditionAndAborts)
{
    // This style starts the test program afresh for the dying child instead of carrying on from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int const cels = 4;
    int const cel = 4;
    EXPECT_DEATH(ENGINE_ASSERT(cel < cels), "AssertTests\\.cpp:[0-9]+: assertion failed: cel < cels");
}

TEST(Assert, AKeptCheckEvaluatesItsConditionOnce)
{
    g_Evaluations = 0;
    ENGINE_ASSERT(Counted(true));
    EXPECT_EQ(g_Evaluations, 1);
}

#else

TEST(Assert, AReleaseBuildLeavesTheConditionUnevaluated)
{
    g_Evaluations = 0;
    ENGINE_ASSERT(Counted(false));
    EXPECT_EQ(g_Evaluations, 0);
}

#endif

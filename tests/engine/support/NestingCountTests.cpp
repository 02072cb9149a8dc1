/*
 * Checks that the global nesting count rises on false, falls on true but stops at zero, and that
 * ScopedNesting gives its level back on leaving.
 */
#include "engine/support/NestingCount.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Engine;

TEST(NestingCountTests, NeverBelowZeroAndLeftOnEveryExit)
{
    gNestingCount = 0;
    ChangeNestingCount(true);
    EXPECT_EQ(gNestingCount, 0);

    ChangeNestingCount(false);
    ChangeNestingCount(false);
    EXPECT_EQ(gNestingCount, 2);
    ChangeNestingCount(true);
    ChangeNestingCount(true);
    EXPECT_EQ(gNestingCount, 0);

    try {
        ScopedNesting outer;
        ScopedNesting inner;
        EXPECT_EQ(gNestingCount, 2);
        // Both scopes are unwound before the handler runs.
        throw std::runtime_error("drawing failed");
    } catch (std::runtime_error const&) {
    }
    EXPECT_EQ(gNestingCount, 0);
}

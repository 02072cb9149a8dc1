/*
 * Checks that DebugPrint writes printf-style text to standard error, with padding kept and a
 * 300-character string printed whole.
 */
#include "engine/support/DebugPrint.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

TEST(DebugPrintTests, FormatsOntoTheConsole)
{
    testing::internal::CaptureStderr();
    DebugPrint("Application requests %4lu x %4lu [%2d:%2d]\n", 640ul, 480ul, 4, 3);
    DebugPrint("%s", std::string(300, 'z').c_str());
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(), "Application requests  640 x  480 [ 4: 3]\n" + std::string(300, 'z'));
}

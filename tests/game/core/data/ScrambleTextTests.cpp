/*
 * Checks ScrambleText, which changes a buffer in place and undoes its own work when applied again.
 */
#include "game/core/data/ScrambleText.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrambleTextTest, AppliedTwiceRestoresEveryByte)
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    // The call overwrites its buffer, so the original is kept for comparison.
    std::string scrambled = bytes;
    ASSERT_TRUE(kelvo::ScrambleText(scrambled.data(), scrambled.size()));
    // Without this check, a function that changes nothing would pass too.
    EXPECT_NE(scrambled, bytes);
    ASSERT_TRUE(kelvo::ScrambleText(scrambled.data(), scrambled.size()));
    EXPECT_EQ(scrambled, bytes);
}

// Scrambled lines are written as zero-terminated texts: nothing that can stand in
// a written text may become a zero byte.
TEST(ScrambleTextTest, NoTextCharacterBecomesZero)
{
    for (int value = 0; value < 256; ++value) {
        // The value is compared as an int, so bytes from 0x80 up count as text even where char is
        // signed.
        bool const textCharacter = value >= 0x20 || value == '\t' || value == '\n' || value == '\r';
        char byte = static_cast<char>(value);
        kelvo::ScrambleText(&byte, 1);
        if (textCharacter) {
            EXPECT_NE(byte, '\0') << value;
        }
    }
}

TEST(ScrambleTextTest, RefusesEmptyInput)
{
    char byte = 'a';
    // A null pointer is refused although the length is not 0.
    EXPECT_FALSE(kelvo::ScrambleText(nullptr, 4));
    EXPECT_FALSE(kelvo::ScrambleText(&byte, 0));
    EXPECT_EQ(byte, 'a');
}

}

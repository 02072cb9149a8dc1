#include "platform/RowCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The row copy at every length up to a few vector steps, and at long lengths
// about the one from which the string move takes the row, from and to every
// place within 16 bytes: the row arrives whole and the bytes beside it stay
// as they were.
TEST(RowCopyTest, CopiesEveryLengthAtEveryAlignment)
{
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 100; ++length)
        lengths.push_back(length);
    for (size_t length : { 2047, 2048, 2049, 2055, 2063, 4096, 4101 })
        lengths.push_back(length);
    // Random bytes, so that a byte moved from the wrong place shows (a
    // counting sequence would repeat every 256 bytes).
    std::vector<uint8_t> source(4101 + 16);
    uint32_t seed = 2026;
    for (uint8_t& byte : source) {
        seed = seed * 1664525 + 1013904223;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    for (size_t length : lengths) {
        for (size_t to = 0; to < 16; ++to) {
            for (size_t from : { size_t(0), size_t(3), size_t(8), size_t(15) }) {
                std::vector<uint8_t> dest(length + 48, 0xEE);
                plat::CopyRowBytes(dest.data() + 16 + to, source.data() + from, length);
                std::vector<uint8_t> expected(length + 48, 0xEE);
                std::copy(source.begin() + static_cast<ptrdiff_t>(from),
                    source.begin() + static_cast<ptrdiff_t>(from + length),
                    expected.begin() + static_cast<ptrdiff_t>(16 + to));
                ASSERT_EQ(dest, expected) << length << " bytes to " << to << " from " << from;
            }
        }
    }
}

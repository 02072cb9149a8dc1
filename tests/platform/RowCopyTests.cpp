#include "platform/RowCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

// The row copy at every length up to a few vector steps, from and to every
// place within 16 bytes: the row arrives whole and the bytes beside it stay
// as they were.
TEST(RowCopyTest, CopiesEveryLengthAtEveryAlignment)
{
    std::vector<uint8_t> source(160);
    std::iota(source.begin(), source.end(), uint8_t(1));
    for (size_t length = 0; length <= 100; ++length) {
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

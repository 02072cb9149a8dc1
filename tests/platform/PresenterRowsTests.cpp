// The presenter's rows into the window's 32-bit pixels: the plain form widens
// each channel of a 16-bit screen by repeating its top bits, and every vector
// form gives the plain form's pixels, and copies a 32-bit screen, on random
// pixels for every row length from 1 to 40 (vector blocks, remainders and
// both together) starting at every place within a register, as the columns of
// a part of the screen do.
#include "platform/PresenterRows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace plat::PresenterRows;

namespace {

TEST(PresenterRowsTest, PlainWidensEachChannelByItsTopBits)
{
    struct Case {
        uint16_t m_Pixel;
        uint32_t m_From565;
        uint32_t m_From555;
    };
    Case const cases[] = {
        { 0x0000, 0xFF000000, 0xFF000000 },
        { 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF },
        { 0xF800, 0xFFFF0000, 0xFFF70000 },
        { 0x07E0, 0xFF00FF00, 0xFF08FF00 },
        { 0x001F, 0xFF0000FF, 0xFF0000FF },
        { 0x0821, 0xFF080408, 0xFF100808 },
        { 0x8410, 0xFF848284, 0xFF080084 },
        { 0x7C00, 0xFF7B8200, 0xFFFF0000 },
    };
    for (Case const& c : cases) {
        uint32_t out = 0;
        Plain().m_From565(&out, &c.m_Pixel, 1);
        EXPECT_EQ(out, c.m_From565) << std::hex << c.m_Pixel;
        Plain().m_From555(&out, &c.m_Pixel, 1);
        EXPECT_EQ(out, c.m_From555) << std::hex << c.m_Pixel;
    }
}

TEST(PresenterRowsTest, VectorFormsGiveThePlainPixels)
{
    std::mt19937 random(13);
    std::vector<uint16_t> source(40 + 3);
    std::vector<uint32_t> wideSource(40);
    constexpr int kRegister = 8; // pixels in the widest register, and the places in it
    for (NamedConverters const& form : VectorForms()) {
        for (int length = 1; length <= 40; ++length) {
            for (uint16_t& pixel : source)
                pixel = static_cast<uint16_t>(random());
            for (uint32_t& pixel : wideSource)
                pixel = static_cast<uint32_t>(random());
            int offset = length % 3;
            int start = length % kRegister;
            // Room for a whole register before the row and one after it, on
            // a register's boundary.
            std::vector<uint32_t> expected(length + 3 * kRegister, 0x12345678u), actual = expected;
            auto row = [start](std::vector<uint32_t>& pixels) {
                auto at = reinterpret_cast<uintptr_t>(pixels.data() + kRegister);
                return reinterpret_cast<uint32_t*>(at & ~uintptr_t(4 * kRegister - 1)) + start;
            };
            for (int kind = 0; kind < 3; ++kind) {
                char const* name = kind == 0 ? " 565" : kind == 1 ? " 555" : " copy";
                if (kind == 2) {
                    Plain().m_Copy(row(expected), wideSource.data(), length);
                    form.m_Converters->m_Copy(row(actual), wideSource.data(), length);
                } else {
                    ConvertRow plain = kind == 0 ? Plain().m_From565 : Plain().m_From555;
                    ConvertRow vector = kind == 0 ? form.m_Converters->m_From565 : form.m_Converters->m_From555;
                    plain(row(expected), source.data() + offset, length);
                    vector(row(actual), source.data() + offset, length);
                }
                // The row and the pixels beside it, which stay as they were.
                auto around = [&](std::vector<uint32_t>& pixels) {
                    uint32_t const* first = row(pixels) - start;
                    return std::vector<uint32_t>(first, first + length + 2 * kRegister);
                };
                ASSERT_EQ(around(actual), around(expected))
                    << form.m_Name << name << " length " << length << " at " << start;
            }
        }
    }
}

}

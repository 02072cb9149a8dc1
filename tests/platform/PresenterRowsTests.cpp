// The presenter's conversion of 16-bit screens to the window's 32-bit pixels:
// the plain form widens each channel by repeating its top bits, and every
// vector form gives the plain form's pixels on random pixels for every row
// length from 1 to 24 (vector blocks, remainders and both together).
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
    std::vector<uint16_t> source(24 + 3);
    for (NamedConverters const& form : VectorForms()) {
        for (int length = 1; length <= 24; ++length) {
            for (uint16_t& pixel : source)
                pixel = static_cast<uint16_t>(random());
            for (bool from565 : { true, false }) {
                ConvertRow plain = from565 ? Plain().m_From565 : Plain().m_From555;
                ConvertRow vector = from565 ? form.m_Converters->m_From565 : form.m_Converters->m_From555;
                // Rows start at odd places, as the columns of a part of the screen do.
                int offset = length % 3;
                std::vector<uint32_t> expected(length + 2, 0x12345678u), actual(length + 2, 0x12345678u);
                plain(expected.data() + 1, source.data() + offset, length);
                vector(actual.data() + 1, source.data() + offset, length);
                ASSERT_EQ(actual, expected) << form.m_Name << (from565 ? " 565" : " 555") << " length " << length;
            }
        }
    }
}

}

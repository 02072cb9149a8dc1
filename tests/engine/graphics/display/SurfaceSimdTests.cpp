// The vector forms of the surface rows give the plain forms' pixels, on random
// pixels and words of every alpha, in each surface format.
#include "tests/support/TestDisplay.h"

#include "engine/graphics/display/BilinearSample.h"
#include "engine/graphics/display/SurfaceFill.h"
#include "engine/graphics/display/SurfaceRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::SurfaceFormat;
using namespace Engine::Testing;

namespace {

template <typename F>
struct Format {
    using Type = F;
    static constexpr TestMode kMode = F::kSixteenBit
        ? (F::kMask[GREEN] == 0x07E0 ? TestMode::FullScreen565 : TestMode::FullScreen555)
        : TestMode::Windowed8888;
};

template <typename T>
class SurfaceSimdTest : public ::testing::Test {
protected:
    using F = typename T::Type;
    using Pixel = typename F::Pixel;
    static constexpr int kCount = 67; // vector blocks and a remainder

    static void SetUpTestSuite() { UseOffscreenVideo(); }

    std::vector<Pixel> RandomPixels()
    {
        std::vector<Pixel> pixels(kCount);
        for (Pixel& p : pixels)
            p = static_cast<Pixel>(m_Random());
        return pixels;
    }
    // Words as the premultiplied copy holds them: each channel at most its alpha's share.
    std::vector<uint32_t> RandomWords(bool partial)
    {
        std::vector<uint32_t> words(kCount);
        for (uint32_t& w : words) {
            uint32_t alpha = partial ? 1 + m_Random() % 254 : m_Random() % 256;
            uint32_t argb = alpha << 24 | (m_Random() & 0xFFFFFF);
            w = alpha << 24;
            for (int c = RED; c <= BLUE; ++c) {
                uint32_t top = 24 - 8 * static_cast<uint32_t>(c);
                uint32_t value = ((((argb >> (top - 8)) & 0xFF) * (alpha + 1)) >> 8) >> (8 - F::kBits[c]);
                w |= value << F::kShift[c];
            }
        }
        return words;
    }

    // A rotated run drawn by a vector form of the rows, or by the plain rows
    // where there is none: white, or tinted by the colour.
    static std::vector<Pixel> DrawRotated(std::vector<Pixel> out, RotatedRowForm<F> const* form, Color const& color,
        int count, TexelView const& view, int32_t u, int32_t v, int32_t du, int32_t dv)
    {
        if (color != Color::White) {
            RotatedTint<F> tint(color);
            (form ? form->m_Tint : RotatedTintRowPlain<F>)(out.data(), count, view, u, v, du, dv, tint);
        } else if (form) {
            form->m_White(out.data(), count, view, u, v, du, dv);
        } else if constexpr (F::kSixteenBit) {
            RotatedWhiteRow16Plain<F>(out.data(), count, view, u, v, du, dv);
        } else {
            RotatedWhiteRow8888Plain(out.data(), count, view, u, v, du, dv);
        }
        return out;
    }

    // Every vector form of the rotated rows draws the run as the plain rows do.
    static void ExpectRotatedFormsMatch(std::vector<Pixel> const& pixels, Color const& color, int count,
        TexelView const& view, int32_t u, int32_t v, int32_t du, int32_t dv)
    {
        std::vector<Pixel> plain = DrawRotated(pixels, nullptr, color, count, view, u, v, du, dv);
        for (RotatedRowForm<F> const& form : RotatedRowForms<F>())
            ASSERT_EQ(DrawRotated(pixels, &form, color, count, view, u, v, du, dv), plain)
                << form.m_Name << ", " << count << " pixels from " << u << ", " << v << " by " << du << ", " << dv
                << ", colour alpha " << color.m_Alpha;
    }

    Color RandomTint()
    {
        return Color(static_cast<int32_t>(m_Random() % 256), static_cast<int32_t>(m_Random() % 256),
            static_cast<int32_t>(m_Random() % 256), static_cast<int32_t>(m_Random() % 256));
    }

    std::mt19937 m_Random{ 20261221 };
    TestDisplay m_Test{ 8, 8, T::kMode };
};

using Formats = ::testing::Types<Format<RGB565>, Format<RGB555>, Format<XRGB8888>>;
TYPED_TEST_SUITE(SurfaceSimdTest, Formats);

TYPED_TEST(SurfaceSimdTest, BlendAndCopyRowsMatch)
{
    using F = typename TestFixture::F;
    for (int round = 0; round < 50; ++round) {
        auto pixels = this->RandomPixels();
        auto words = this->RandomWords(true);
        auto fast = pixels, plain = pixels;
        WhiteBlendRow<F>(fast.data(), words.data(), TestFixture::kCount);
        WhiteBlendRowPlain<F>(plain.data(), words.data(), TestFixture::kCount);
        ASSERT_EQ(fast, plain) << "white blend";

        auto any = this->RandomWords(false);
        for (bool transparency : { false, true }) {
            fast = pixels;
            plain = pixels;
            CopyWordsRow<F>(fast.data(), any.data(), TestFixture::kCount, transparency);
            CopyWordsRowPlain<F>(plain.data(), any.data(), TestFixture::kCount, transparency);
            ASSERT_EQ(fast, plain) << "copy";
        }
    }
}

TYPED_TEST(SurfaceSimdTest, FillAndAddRowsMatch)
{
    using F = typename TestFixture::F;
    for (int round = 0; round < 50; ++round) {
        auto pixels = this->RandomPixels();
        Color color(this->m_Random() % 256, this->m_Random() % 256, this->m_Random() % 256, this->m_Random() % 255);
        auto fast = pixels, plain = pixels;
        FillBlend<F> blend(color);
        FillBlendRow<F>(fast.data(), TestFixture::kCount, blend);
        FillBlendRowPlain<F>(plain.data(), TestFixture::kCount, blend);
        ASSERT_EQ(fast, plain) << "fill at alpha " << color.m_Alpha;

        auto words = this->RandomWords(false);
        for (Color const& tint : { Color::White, color }) {
            AddKernel<F> kernel(ColorFactors(tint), this->m_Test.Display());
            fast = pixels;
            plain = pixels;
            AddRow<F>(fast.data(), words.data(), TestFixture::kCount, kernel);
            AddRowPlain<F>(plain.data(), words.data(), TestFixture::kCount, kernel);
            ASSERT_EQ(fast, plain) << "additive";
        }
    }
}

TYPED_TEST(SurfaceSimdTest, RotatedRowsMatch)
{
    std::vector<uint32_t> texels(32 * 32);
    for (uint32_t& t : texels)
        t = this->m_Random();
    TexelView view{ texels.data(), 32 };
    // Every run length 1 to 40 stays within the texels for these steps, and
    // gives the blocks of eight and sixteen pixels and each remainder its turn.
    for (int round = 0; round < 50; ++round) {
        auto pixels = this->RandomPixels();
        int32_t u = static_cast<int32_t>(this->m_Random() % (4 << 16));
        int32_t v = static_cast<int32_t>(this->m_Random() % (4 << 16));
        int32_t du = static_cast<int32_t>(this->m_Random() % 20000) - 10000;
        int32_t dv = static_cast<int32_t>(this->m_Random() % 20000) - 10000 + 0x800;
        u += 12 << 16;
        v += 12 << 16;
        Color tint = this->RandomTint();
        for (int count = 1; count <= 40; ++count) {
            for (Color const& color : { Color::White, tint })
                ASSERT_NO_FATAL_FAILURE(this->ExpectRotatedFormsMatch(pixels, color, count, view, u, v, du, dv))
                    << "round " << round;
        }
    }
}

TEST(BilinearSampleTest, VectorSumsMatch)
{
    std::mt19937 random(99);
    std::vector<uint32_t> texels(16 * 16);
    for (uint32_t& t : texels)
        t = random();
    TexelView view{ texels.data(), 16 };
    for (int i = 0; i < 2000; ++i) {
        int32_t u = static_cast<int32_t>(random() % (15 << 16));
        int32_t v = static_cast<int32_t>(random() % (15 << 16));
        bool tinted = i % 2 == 1;
        uint32_t colorAlpha = random() % 256;
        BilinearSample fast = SampleBilinear(view, u, v, colorAlpha, tinted);
        BilinearSample plain = SampleBilinearPlain(view, u, v, colorAlpha, tinted);
        ASSERT_EQ(fast.m_Weight, plain.m_Weight);
        for (int c = RED; c <= BLUE; ++c)
            ASSERT_EQ(fast.m_Sum[c], plain.m_Sum[c]) << c;
    }
}

// Rotated rows over texels with transparent patches, so that some pixels
// (alone, or a whole block) have no weight and must stay as they are, over
// every run length 1 to 40.
TYPED_TEST(SurfaceSimdTest, RotatedRowsKeepUncoveredPixels)
{
    std::vector<uint32_t> texels(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint32_t t = this->m_Random();
            texels[static_cast<size_t>(y) * 32 + x] = (x / 3 + y / 3) % 2 == 0 ? t & 0x00FFFFFF : t;
        }
    TexelView view{ texels.data(), 32 };
    for (int round = 0; round < 200; ++round) {
        int32_t u = static_cast<int32_t>(this->m_Random() % (4 << 16)) + (12 << 16);
        int32_t v = static_cast<int32_t>(this->m_Random() % (4 << 16)) + (12 << 16);
        int32_t du = static_cast<int32_t>(this->m_Random() % 20000) - 10000;
        int32_t dv = static_cast<int32_t>(this->m_Random() % 20000) - 10000;
        int count = 1 + round % 40; // stays within the texels for these steps
        auto pixels = this->RandomPixels();
        for (Color const& color : { Color::White, this->RandomTint() })
            ASSERT_NO_FATAL_FAILURE(this->ExpectRotatedFormsMatch(pixels, color, count, view, u, v, du, dv))
                << "round " << round;
    }
}

// Rotated rows at the angles a blit is drawn at, their steps of unit length:
// none, small either way (a block's texels then come from a few source rows,
// the swinging logo's case, their columns one after the other but where one
// repeats), larger, upside down and near a quarter turn (which reach past
// those rows), at every run length 1 to 40. The texels are exactly the
// source, with transparent and opaque patches (whose pixels keep nothing of
// themselves), and the runs start anywhere their texels lie inside it, at its
// edges too, so a read beside the texels the plain row reads is caught by the
// sanitizer.
TYPED_TEST(SurfaceSimdTest, RotatedRowsMatchAtEveryAngle)
{
    constexpr int kWidth = 44, kHeight = 42;
    std::vector<uint32_t> texels(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint32_t t = this->m_Random();
            int patch = (x / 5 + y / 4) % 4;
            texels[static_cast<size_t>(y) * kWidth + x] = patch == 0 ? t & 0x00FFFFFF : patch == 1 ? t | 0xFF000000 : t;
        }
    TexelView view{ texels.data(), kWidth };
    // The 16.16 starts from low to high at which a run's positions i × step
    // keep every texel within limit columns (or rows).
    auto starts = [](int32_t step, int count, int limit, int32_t& low, int32_t& high) {
        int32_t reach = step * (count - 1);
        low = std::max(0, -reach);
        high = ((limit - 1) << 16) - 1 - std::max(0, reach);
    };
    double const angles[] = { 0.0, 0.01, -0.01, 0.03, -0.045, 0.06, -0.06, 0.13, 0.2, -0.3, 0.7, 2.0, 3.1, -3.1, -2.5,
        1.5707963, -1.5707963, 1.52, -1.62 };
    for (double angle : angles) {
        int32_t du = static_cast<int32_t>(std::cos(angle) * 65536);
        int32_t dv = static_cast<int32_t>(std::sin(angle) * 65536);
        for (int count = 1; count <= 40; ++count) {
            int32_t lowU, highU, lowV, highV;
            starts(du, count, kWidth, lowU, highU);
            starts(dv, count, kHeight, lowV, highV);
            if (highU < lowU || highV < lowV)
                continue;
            for (int round = 0; round < 12; ++round) {
                // The first rounds at the corners of the starts, then anywhere.
                int32_t u = round % 4 < 2 ? lowU : highU;
                int32_t v = round % 2 == 0 ? lowV : highV;
                if (round >= 4) {
                    u = lowU + static_cast<int32_t>(this->m_Random() % static_cast<uint32_t>(highU - lowU + 1));
                    v = lowV + static_cast<int32_t>(this->m_Random() % static_cast<uint32_t>(highV - lowV + 1));
                }
                auto pixels = this->RandomPixels();
                for (Color const& color : { Color::White, this->RandomTint() })
                    ASSERT_NO_FATAL_FAILURE(this->ExpectRotatedFormsMatch(pixels, color, count, view, u, v, du, dv))
                        << "angle " << angle;
            }
        }
    }
}

// The rows use the widest form the processor runs; the tests above check
// every form there is, the AVX-512 one only where the processor has it.
TEST(RotatedRowFormsTest, TheWidestFormIsTheProcessors)
{
    __builtin_cpu_init();
    bool avx512
        = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    bool avx2 = __builtin_cpu_supports("avx2");
    std::string widest = RotatedRowForms<RGB565>().back().m_Name;
    EXPECT_EQ(widest, avx512 ? "avx512" : avx2 ? "avx2" : "sse2");
    EXPECT_EQ(widest, RotatedRowForms<XRGB8888>().back().m_Name);
    if (!avx512)
        GTEST_SKIP() << "this processor has no AVX-512: the rotated rows' AVX-512 form is not checked here";
}

// Every short length, so that each width of vector block and each remainder
// takes its turn (the wide blocks leave the narrower ones 0 to 7 pixels).
TYPED_TEST(SurfaceSimdTest, RowsMatchAtEveryShortLength)
{
    using F = typename TestFixture::F;
    auto pixels = this->RandomPixels();
    auto partial = this->RandomWords(true);
    auto any = this->RandomWords(false);
    Color color(40, 200, 90, 100);
    FillBlend<F> blend(color);
    for (int count = 1; count <= 24; ++count) {
        auto fast = pixels, plain = pixels;
        WhiteBlendRow<F>(fast.data(), partial.data(), count);
        WhiteBlendRowPlain<F>(plain.data(), partial.data(), count);
        FillBlendRow<F>(fast.data() + 30, count, blend);
        FillBlendRowPlain<F>(plain.data() + 30, count, blend);
        GreyKernel<F> grey{ ColorFactors(Color(255, 255, 255, 150)) };
        grey.BlendRow(fast.data() + 5, partial.data(), count);
        grey.PlainBlendRow(plain.data() + 5, partial.data(), count);
        GreyKernel<F> dim{ ColorFactors(Color(200, 200, 200, 255)) };
        dim.OpaqueRow(fast.data() + 40, any.data() + 1, count);
        dim.PlainOpaqueRow(plain.data() + 40, any.data() + 1, count);
        for (Color const& tint : { Color::White, color }) {
            AddKernel<F> kernel(ColorFactors(tint), this->m_Test.Display());
            AddRow<F>(fast.data(), any.data(), count, kernel);
            AddRowPlain<F>(plain.data(), any.data(), count, kernel);
        }
        for (bool transparency : { false, true }) {
            CopyWordsRow<F>(fast.data() + 35, any.data() + 3, count, transparency);
            CopyWordsRowPlain<F>(plain.data() + 35, any.data() + 3, count, transparency);
        }
        // A keyed copy from pixels a third of which have the key's colour,
        // a 32-bit one with its top byte set.
        auto keyed = this->RandomPixels();
        uint32_t key = F::kSixteenBit ? keyed[0] : keyed[0] & 0xFFFFFFu;
        for (size_t i = 0; i < keyed.size(); i += 3)
            keyed[i] = static_cast<typename TestFixture::Pixel>(F::kSixteenBit ? key : key | 0x7F000000u);
        KeyedCopyRow<F>(fast.data() + 42, keyed.data() + 1, count, key);
        KeyedCopyRowPlain<F>(plain.data() + 42, keyed.data() + 1, count, key);
        ASSERT_EQ(fast, plain) << count;
    }
}

// The fast stretch's rows on premultiplied words of every alpha, 0 among
// them: white, grey and tinted colours, colours whose alpha scales some
// words to 0, a colour outside 0..255, and additive drawing, at every short
// length. Bits outside the channels (a 32-bit pixel's top byte, a 555
// pixel's top bit) are not part of the colour.
TYPED_TEST(SurfaceSimdTest, StretchRowsMatchAtEveryShortLength)
{
    using F = typename TestFixture::F;
    auto colourBits = [](std::vector<typename TestFixture::Pixel> pixels) {
        for (auto& p : pixels)
            p = static_cast<typename TestFixture::Pixel>(p & (F::kMask[RED] | F::kMask[GREEN] | F::kMask[BLUE]));
        return pixels;
    };
    Color const colours[] = { Color::White, Color(128, 128, 128, 255), Color(255, 160, 80, 200), Color(30, 90, 250, 3),
        Color(255, 255, 255, 254), Color(300, -20, 90, 128) };
    for (int round = 0; round < 4; ++round) {
        auto pixels = this->RandomPixels();
        auto words = this->RandomWords(false);
        for (Color const& colour : colours) {
            for (bool additive : { false, true }) {
                StretchRow<F> row(colour, additive, this->m_Test.Display());
                for (int count = 1; count <= 24; ++count) {
                    auto fast = pixels, plain = pixels;
                    row.Draw(fast.data() + 1, words.data() + 2, count);
                    row.DrawPlain(plain.data() + 1, words.data() + 2, count);
                    ASSERT_EQ(colourBits(fast), colourBits(plain))
                        << "colour " << colour.m_Red << "," << colour.m_Green << "," << colour.m_Blue << ","
                        << colour.m_Alpha << (additive ? " additive" : "") << " length " << count;
                }
            }
        }
    }
}

// The tinted blend row divides each alpha product by 255 another way: every
// word alpha under every colour alpha, on random pixels and colours, tints and
// greys (whose 32-bit row is the tint's).
TYPED_TEST(SurfaceSimdTest, TintRowsMatchForEveryAlphaPair)
{
    using F = typename TestFixture::F;
    std::vector<typename TestFixture::Pixel> pixels(256);
    std::vector<uint32_t> words(256);
    for (int colourAlpha = 0; colourAlpha < 256; ++colourAlpha) {
        for (uint32_t a = 0; a < 256; ++a) {
            pixels[a] = static_cast<typename TestFixture::Pixel>(this->m_Random());
            words[a] = a << 24 | (this->m_Random() & 0xFFFFFF);
        }
        Color tint(this->m_Random() % 256, this->m_Random() % 256, this->m_Random() % 256, colourAlpha);
        TintKernel<F> kernel{ ColorFactors(tint) };
        int grey = static_cast<int>(this->m_Random() % 256);
        GreyKernel<F> greyKernel{ ColorFactors(Color(grey, grey, grey, colourAlpha)) };
        auto fast = pixels, plain = pixels;
        kernel.BlendRow(fast.data(), words.data(), 256);
        kernel.PlainBlendRow(plain.data(), words.data(), 256);
        ASSERT_EQ(fast, plain) << "colour alpha " << colourAlpha;
        // A grey meets words as the premultiplied copy holds them.
        for (uint32_t a = 0; a < 256; ++a) {
            words[a] = a << 24;
            for (int c = RED; c <= BLUE; ++c) {
                uint32_t value = (((this->m_Random() & 0xFF) * (a + 1)) >> 8) >> (8 - F::kBits[c]);
                words[a] |= value << F::kShift[c];
            }
        }
        fast = pixels, plain = pixels;
        greyKernel.BlendRow(fast.data(), words.data(), 256);
        greyKernel.PlainBlendRow(plain.data(), words.data(), 256);
        ASSERT_EQ(fast, plain) << "grey " << grey << ", colour alpha " << colourAlpha;
    }
}

}

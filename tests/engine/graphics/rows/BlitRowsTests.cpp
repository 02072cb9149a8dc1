#include "engine/graphics/MemoryImage.h"
#include "engine/graphics/rows/BlitRows.h"
#include "engine/support/MersenneTwister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;
using BlitRows::BlitArea;
using BlitRows::Kernels;

// Every vector form of the kernels must give the pixels of the plain rules.
// The random areas favour what the vector forms treat specially: runs of
// one alpha class (whole blocks copied or skipped), opaque destinations
// (weights without division), rows that end in a partial block, and the
// alpha run-length table stepping over empty runs longer than 255 pixels.

namespace {

class Pixels {
public:
    explicit Pixels(uint32_t seed) { m_Random.SetSeed(seed); }

    uint32_t Next() { return m_Random.Next(); }

    // A pixel of the given alpha class: 0 empty, 1 opaque, else in between.
    uint32_t OfClass(uint32_t alphaClass)
    {
        uint32_t colour = Next() & 0xFFFFFF;
        switch (alphaClass) {
        case 0: return colour;
        case 1: return colour | 0xFF000000;
        default: return colour | (1 + Next() % 254) << 24;
        }
    }

    // A row of count pixels, either each of a random class or in runs of one class.
    void FillRow(uint32_t* row, int count)
    {
        bool inRuns = Next() % 2;
        uint32_t alphaClass = Next() % 3;
        for (int i = 0; i < count; ++i) {
            if (!inRuns || Next() % 40 == 0)
                alphaClass = Next() % 3;
            row[i] = OfClass(alphaClass);
        }
    }

private:
    MersenneTwister m_Random;
};

Color const kColors[] = { Color::White, Color(128, 128, 128, 255), Color(255, 40, 7, 200), Color(0, 0, 0, 1),
    Color(255, 255, 255, 254), Color(90, 90, 90, 17), Color(255, 128, 64, 0), Color(300, -5, 20, 128) };

// A source of width x height pixels in rows pitch apart, with its alpha
// run-length table made by the memory image.
struct Source {
    MemoryImage m_Image{ nullptr };
    int m_Pitch = 0;

    Source(std::vector<uint32_t> const& pixels, int pitch, int height)
        : m_Pitch(pitch)
    {
        m_Image.SetBits(pixels.data(), pitch, height, true);
    }

    BlitArea Area(uint32_t* dest, int destPitch, int width, int height, bool withRuns)
    {
        BlitArea area{ dest, destPitch, m_Image.GetBits(), m_Pitch, nullptr, 0, width, height };
        if (withRuns) {
            area.m_Runs = m_Image.GetAlphaRunLengths();
            area.m_RunsPitch = m_Pitch;
        }
        return area;
    }
};

using Run = std::function<void(Kernels const&, BlitArea const&)>;

struct KernelCase {
    char const* m_Name;
    Run m_Run;
};

// Runs one kernel case in the plain form and a vector form on copies of dest
// and compares every pixel, pitch gaps included.
void ExpectSame(BlitRows::NamedKernels const& form, KernelCase const& kernel, Source& source,
    std::vector<uint32_t> const& dest, int destPitch, int width, int height, bool withRuns, std::string const& where)
{
    std::vector<uint32_t> expected = dest, actual = dest;
    kernel.m_Run(BlitRows::Plain(), source.Area(expected.data(), destPitch, width, height, false));
    kernel.m_Run(*form.m_Kernels, source.Area(actual.data(), destPitch, width, height, withRuns));
    ASSERT_EQ(expected, actual) << form.m_Name << " " << kernel.m_Name << " " << where;
}

// The weighed add on the amounts the memory image keeps for the area's
// source, which say in their top bytes where it adds nothing.
KernelCase AddWeighedCase(Source& source)
{
    return { "add weighed", [&source](Kernels const& kernels, BlitArea const& area) {
                BlitArea onAmounts = area;
                onAmounts.m_Src = source.m_Image.GetAdditiveAmounts() + (area.m_Src - source.m_Image.GetBits());
                kernels.m_AddWeighed(onAmounts);
            } };
}

std::vector<KernelCase> KernelCases(Color const& color, Source& source)
{
    Color fill(color.m_Red, color.m_Green, color.m_Blue, std::clamp(color.m_Alpha, 1, 254));
    return {
        { "opaque over", [](Kernels const& k, BlitArea const& a) { k.m_OpaqueOver(a); } },
        { "over", [](Kernels const& k, BlitArea const& a) { k.m_Over(a); } },
        { "tinted", [color](Kernels const& k, BlitArea const& a) { k.m_TintedOver(a, color); } },
        { "add", [color](Kernels const& k, BlitArea const& a) { k.m_Add(a, color, false); } },
        { "add by alpha", [color](Kernels const& k, BlitArea const& a) { k.m_Add(a, color, true); } },
        AddWeighedCase(source),
        { "fill", [fill](Kernels const& k, BlitArea const& a) { k.m_FillOver(a, fill); } },
    };
}

}

TEST(BlitRows, VectorFormsEqualThePlainRulesOnRandomAreas)
{
    ASSERT_FALSE(BlitRows::VectorForms().empty());
    Pixels random(1234);
    for (int round = 0; round < 800; ++round) {
        int width
            = round % 10 == 0 ? 250 + static_cast<int>(random.Next() % 400) : 1 + static_cast<int>(random.Next() % 70);
        int height = 1 + static_cast<int>(random.Next() % 4);
        int srcPitch = width + static_cast<int>(random.Next() % 3);
        int destPitch = width + static_cast<int>(random.Next() % 3);
        std::vector<uint32_t> src(static_cast<size_t>(srcPitch) * height);
        std::vector<uint32_t> dest(static_cast<size_t>(destPitch) * height);
        for (int y = 0; y < height; ++y)
            random.FillRow(src.data() + y * srcPitch, srcPitch);
        bool opaqueDest = round % 2;
        for (uint32_t& pixel : dest)
            pixel = opaqueDest ? random.OfClass(1) : random.OfClass(random.Next() % 3);
        Source source(src, srcPitch, height);
        Color const& color = kColors[round % std::size(kColors)];
        std::string where = "round " + std::to_string(round);
        for (BlitRows::NamedKernels const& form : BlitRows::VectorForms())
            for (KernelCase const& kernel : KernelCases(color, source))
                for (bool withRuns : { false, true })
                    ExpectSame(form, kernel, source, dest, destPitch, width, height, withRuns, where);
    }
}

// The vector forms replace the divisions of the weights (by 255 and by the
// new alpha N) with multiplications and float quotients. Here every source
// alpha meets every destination alpha, and every colour alpha meets every
// source alpha (tint) or destination alpha (fill). Each destination alpha
// fills whole blocks, so that opaque blocks take their shortcut too.
TEST(BlitRows, VectorWeightsEqualThePlainRulesForEveryAlphaCombination)
{
    Pixels random(99);
    auto row = [&](int count, auto sourceAlpha, auto destAlpha) {
        std::vector<uint32_t> src(count), dest(count);
        for (int i = 0; i < count; ++i) {
            src[i] = uint32_t(sourceAlpha(i)) << 24 | (random.Next() & 0xFFFFFF);
            dest[i] = uint32_t(destAlpha(i)) << 24 | (random.Next() & 0xFFFFFF);
        }
        return std::pair(src, dest);
    };
    auto [pairSrc, pairDest] = row(
        65536, [](int i) { return i & 255; }, [](int i) { return i >> 8; });
    Source pairs(pairSrc, 65536, 1);
    // Tints meet each source alpha on a few destination alphas, the edges among them.
    int const tintDestAlpha[8] = { 0, 1, 2, 127, 128, 253, 254, 255 };
    auto [tintSrc, tintDest] = row(
        2048, [](int i) { return i & 255; }, [&](int i) { return tintDestAlpha[i >> 8]; });
    Source tints(tintSrc, 2048, 1);
    auto [fillSrc, fillDest] = row(
        4096, [](int) { return 0; }, [](int i) { return i >> 4; });
    Source fills(fillSrc, 4096, 1);
    // Opaque onto opaque, every channel value meeting every other in each channel.
    std::vector<uint32_t> opaqueSrc(65536), opaqueDest(65536);
    for (uint32_t i = 0; i < 65536; ++i) {
        opaqueSrc[i] = 0xFF000000 | (i & 255) * 0x010101;
        opaqueDest[i] = 0xFF000000 | (i >> 8) * 0x010101;
    }
    Source opaque(opaqueSrc, 65536, 1);
    KernelCase over{ "over", [](Kernels const& k, BlitArea const& a) { k.m_Over(a); } };
    for (BlitRows::NamedKernels const& form : BlitRows::VectorForms()) {
        for (KernelCase const& kernel : KernelCases(Color::White, pairs))
            ExpectSame(form, kernel, pairs, pairDest, 65536, 65536, 1, false, "white");
        ExpectSame(form, over, opaque, opaqueDest, 65536, 65536, 1, false, "opaque onto opaque");
        for (int colorAlpha = 0; colorAlpha < 256; ++colorAlpha) {
            int grey = static_cast<int>(random.Next() & 255);
            Color tint = colorAlpha % 2
                ? Color(grey, grey, grey, colorAlpha)
                : Color(static_cast<int>(random.Next() & 255), static_cast<int>(random.Next() & 255), grey, colorAlpha);
            std::string where = "colour alpha " + std::to_string(colorAlpha);
            KernelCase tinted{ "tinted", [&](Kernels const& k, BlitArea const& a) { k.m_TintedOver(a, tint); } };
            ExpectSame(form, tinted, tints, tintDest, 2048, 2048, 1, false, where);
            Color fill(tint.m_Red, tint.m_Green, tint.m_Blue, std::clamp(colorAlpha, 1, 254));
            KernelCase filled{ "fill", [&](Kernels const& k, BlitArea const& a) { k.m_FillOver(a, fill); } };
            ExpectSame(form, filled, fills, fillDest, 4096, 4096, 1, false, where);
        }
    }
}

// The additive amounts multiply each channel by the source alpha: every
// channel value meets every alpha, in each channel at once.
TEST(BlitRows, VectorAddEqualsThePlainRuleForEveryChannelAndAlpha)
{
    std::vector<uint32_t> src(65536), dest(65536);
    for (uint32_t i = 0; i < 65536; ++i) {
        uint32_t channel = i & 255;
        src[i] = (i >> 8) << 24 | channel << 16 | (255 - channel) << 8 | channel;
        dest[i] = 0xFF000000 | (i * 2654435761u >> 8);
    }
    Source source(src, 65536, 1);
    for (BlitRows::NamedKernels const& form : BlitRows::VectorForms())
        for (Color const& color : kColors)
            for (bool useSourceAlpha : { false, true }) {
                KernelCase add{ "add",
                    [&](Kernels const& k, BlitArea const& a) { k.m_Add(a, color, useSourceAlpha); } };
                ExpectSame(form, add, source, dest, 65536, 65536, 1, true, useSourceAlpha ? "by alpha" : "");
            }
    for (BlitRows::NamedKernels const& form : BlitRows::VectorForms())
        ExpectSame(form, AddWeighedCase(source), source, dest, 65536, 65536, 1, true, "weighed");
}

// The gather of a stretched row: columns that rise or fall by steps below
// and above one texel, up to the six of a strong shrink, so that blocks fit
// one register's span of the row, two registers' span or neither, near its
// ends too. The gather of several rows must give each row's gather at its
// place in the output and leave the pitch's gap between them alone.
TEST(BlitRows, VectorGatherEqualsThePlainGather)
{
    Pixels random(7);
    for (int round = 0; round < 2000; ++round) {
        int width = 1 + static_cast<int>(random.Next() % 80);
        int count = round < 24 ? round + 1 : 1 + static_cast<int>(random.Next() % 200);
        int rowCount = 1 + static_cast<int>(random.Next() % 3);
        std::vector<uint32_t> texels(static_cast<size_t>(width) * rowCount);
        for (uint32_t& texel : texels)
            texel = random.Next();
        std::vector<uint32_t const*> rows;
        for (int r = 0; r < rowCount; ++r)
            rows.push_back(texels.data() + r * width);
        double step = (random.Next() % 600) / 100.0;
        double position = (random.Next() % 100) / 100.0 * width;
        bool falling = random.Next() % 2;
        std::vector<int32_t> columns(count);
        for (int i = 0; i < count; ++i, position += step) {
            int32_t column = std::min(static_cast<int32_t>(position), width - 1);
            columns[i] = falling ? width - 1 - column : column;
        }
        std::vector<uint32_t> expected(count), actual(count);
        BlitRows::Plain().m_Gather(expected.data(), rows[0], columns.data(), count, width);
        ptrdiff_t pitch = count + 3;
        std::vector<uint32_t> expectedRows(pitch * rowCount, 0x12345678u), actualRows(expectedRows);
        for (int r = 0; r < rowCount; ++r)
            BlitRows::Plain().m_Gather(expectedRows.data() + r * pitch, rows[r], columns.data(), count, width);
        std::vector<BlitRows::NamedKernels> forms = BlitRows::VectorForms();
        forms.insert(forms.begin(), BlitRows::NamedKernels{ "plain", &BlitRows::Plain() });
        for (BlitRows::NamedKernels const& form : forms) {
            form.m_Kernels->m_Gather(actual.data(), rows[0], columns.data(), count, width);
            ASSERT_EQ(expected, actual) << form.m_Name << " round " << round;
            std::fill(actualRows.begin(), actualRows.end(), 0x12345678u);
            form.m_Kernels->m_GatherRows(actualRows.data(), pitch, rows.data(), rowCount, columns.data(), count, width);
            ASSERT_EQ(expectedRows, actualRows) << form.m_Name << " rows, round " << round;
        }
    }
}

// The exact palette builder that every loaded image passes through: a
// picture of few colours in runs (a font sheet, a flat background), one of
// 256 colours scattered, and one of many colours that fails late.
#include "engine/graphics/ColorPalette.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::vector<uint32_t> Picture(int colours, int longestRun)
{
    std::mt19937 random(3);
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(kWidth) * kHeight);
    while (pixels.size() < static_cast<size_t>(kWidth) * kHeight) {
        uint32_t value = 0xFF000000u | static_cast<uint32_t>(random() % static_cast<uint32_t>(colours)) * 0x010203u;
        int run = 1 + static_cast<int>(random() % static_cast<uint32_t>(longestRun));
        for (int k = 0; k < run && pixels.size() < static_cast<size_t>(kWidth) * kHeight; ++k)
            pixels.push_back(value);
    }
    return pixels;
}

void Run(benchmark::State& state, std::vector<uint32_t> const& pixels)
{
    std::vector<uint8_t> indices(pixels.size());
    std::vector<uint32_t> palette(256);
    for (auto _ : state) {
        bool built = Engine::BuildColorPalette(pixels.data(), kWidth, kHeight, indices.data(), palette.data());
        benchmark::DoNotOptimize(built);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}

void BM_PaletteFewColoursInRuns(benchmark::State& state)
{
    static std::vector<uint32_t> const pixels = Picture(16, 40);
    Run(state, pixels);
}
BENCHMARK(BM_PaletteFewColoursInRuns);

void BM_Palette256ColoursScattered(benchmark::State& state)
{
    static std::vector<uint32_t> const pixels = Picture(256, 1);
    Run(state, pixels);
}
BENCHMARK(BM_Palette256ColoursScattered);

void BM_PaletteTooManyColours(benchmark::State& state)
{
    // 257 colours: the last one found decides, near the end of the picture.
    static std::vector<uint32_t> const pixels = [] {
        std::vector<uint32_t> picture = Picture(256, 4);
        picture.back() = 0x00ABCDEFu;
        return picture;
    }();
    Run(state, pixels);
}
BENCHMARK(BM_PaletteTooManyColours);

}

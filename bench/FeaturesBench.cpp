// The level features' pixel work: the glow's blur through a summed-area table
// against the sum of all 441 alphas of every square, paired in one run (budget
// 20 ms at 512 x 384), and one update of the line melt on a scenery-sized
// picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/graphics/MemoryImage.h"
#include "game/campaign/LocationMeltEffect.h"

namespace {

std::vector<uint32_t> RandomPixels(int32_t width, int32_t height)
{
    std::mt19937 random(11);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (uint32_t& pixel : pixels)
        pixel = static_cast<uint32_t>(random());
    return pixels;
}

void Glow(benchmark::State& state, int32_t width, int32_t height, char const* name)
{
    std::vector<uint32_t> const from = RandomPixels(width, height);
    std::vector<uint32_t> ours = from;
    std::vector<uint32_t> theirs = from;
    kelvo::BlurGlow(from.data(), width, height, ours.data());
    kelvo::BlurGlowDirect(from.data(), width, height, theirs.data());
    if (!Bench::Check(state, name, "441-tap sum", Bench::Compare32(ours.data(), theirs.data(), ours.size()), {}))
        return;
    Bench::RunPairs(
        state, name, "441-tap sum",
        [&] {
            kelvo::BlurGlow(from.data(), width, height, ours.data());
            benchmark::DoNotOptimize(ours.data());
        },
        [&] {
            kelvo::BlurGlowDirect(from.data(), width, height, theirs.data());
            benchmark::DoNotOptimize(theirs.data());
        });
}

void BM_Glow512x384(benchmark::State& state)
{
    Glow(state, 512, 384, "melt/glow_512x384");
}
BENCHMARK(BM_Glow512x384)->Iterations(11)->UseManualTime();

void BM_Glow1024x768(benchmark::State& state)
{
    Glow(state, 1024, 768, "melt/glow_1024x768");
}
BENCHMARK(BM_Glow1024x768)->Iterations(5)->UseManualTime();

// One update of the line melt on a 512 x 384 picture, the strip crossing its
// middle (budget 2 ms).
void BM_LineMeltUpdate512x384(benchmark::State& state)
{
    constexpr int32_t kWidth = 512;
    constexpr int32_t kHeight = 384;
    Engine::MemoryImage picture(nullptr);
    picture.Create(kWidth, kHeight);
    std::vector<uint32_t> const pixels = RandomPixels(kWidth, kHeight);
    std::copy(pixels.begin(), pixels.end(), picture.GetBits());
    picture.MarkBitsChanged();
    Engine::MemoryImage stripe(nullptr);
    stripe.Create(64, 24);
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 64; ++x)
            stripe.GetBits()[y * 64 + x] = y >= 8 + (x % 16) / 2 ? 0xFFFFFFFFu : 0u;
    stripe.MarkBitsChanged();
    auto effect = std::make_unique<kelvo::CLineLocationMeltEffect>(
        "IMAGE", Engine::Vector2(), 0, &picture, &stripe, 100000, 700);
    effect->m_Time = 30000;
    for (auto _ : state) {
        if (effect->m_Time > 70000)
            effect->m_Time = 30000;
        effect->Update(16.0f);
    }
}
BENCHMARK(BM_LineMeltUpdate512x384)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return RunPairingBenchmarks(argc, argv);
}

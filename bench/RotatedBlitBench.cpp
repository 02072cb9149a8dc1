// The rotated (bilinear) blit on its own, as the main menu draws it: the logo
// of data/ (400 x 120) swinging by a few hundredths of a radian onto a
// 1024 x 768 screen in 16-bit 5-6-5 and in 32-bit, white; a faded, tinted
// bird as the game-like frame draws a dozen of; and larger angles, where a
// block of pixels reaches across more source rows. Drawn warm (the same blit
// again and again, its source in the nearest caches) and cold, as in a frame
// whose other draws have pushed the source out of the caches first. Reported
// as ns per source pixel (ns_per_pixel, which the library prints with an "s"
// as it does every inverted rate).
#include "tests/support/TestDisplay.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/imagefile/Image.h"
#include "engine/graphics/imagefile/ImageLib.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

enum Sprite { LOGO, BIRD };

std::unique_ptr<DDImage> MakeSprite(TestDisplay& test, Sprite sprite)
{
    if (sprite == BIRD) {
        return test.MakeImageOf(48, 32, [](int x, int y) {
            double body = 1.0 - std::hypot((x - 24) / 10.0, (y - 18) / 6.0);
            double wings = 1.0 - std::abs(y - 12 - std::abs(x - 24) * 0.35) / 3.0;
            return static_cast<uint32_t>(std::clamp(std::max(body, wings) * 400.0, 0.0, 255.0)) << 24 | 0x202830u;
        });
    }
    std::string path
        = (std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data" / "images" / "mainmenu" / "logo.png")
              .string();
    std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(path.c_str(), true);
    if (!picture)
        return nullptr;
    return test.MakeImage(picture->GetWidth(), picture->GetHeight(), picture->GetBits());
}

// More than the processor's caches hold: a frame's other pictures and
// surfaces, which leave the source in memory by the next frame.
constexpr size_t kFrameBytes = 64 << 20;

// Arguments: the screen (0: 5-6-5, 1: 32-bit), the sprite, the angle in
// thousandths of a radian, cold (1) or warm (0).
void RotatedBlit(benchmark::State& state)
{
    TestMode mode = state.range(0) == 0 ? TestMode::FullScreen565 : TestMode::Windowed8888;
    auto sprite = static_cast<Sprite>(state.range(1));
    double angle = static_cast<double>(state.range(2)) / 1000.0;
    TestDisplay test(kWidth, kHeight, mode);
    std::unique_ptr<DDImage> image = MakeSprite(test, sprite);
    if (!image) {
        state.SkipWithError("data/images/mainmenu/logo.png did not load");
        return;
    }
    Graphics graphics(&test.Screen());
    graphics.SetColor(Color(40, 80, 120));
    graphics.FillRect(0, 0, kWidth, kHeight);
    if (sprite == BIRD) {
        graphics.SetColor(Color(255, 255, 255, 160));
        graphics.SetTintImages(true);
    }
    float centerX = static_cast<float>(image->GetWidth()) / 2.0f;
    bool cold = state.range(3) != 0;
    std::vector<uint8_t> frame(cold ? kFrameBytes : 0);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            std::memset(frame.data(), static_cast<int>(state.iterations()), frame.size());
            benchmark::ClobberMemory();
            state.ResumeTiming();
        }
        graphics.DrawImageRotatedF(image.get(), 312.0f, 200.0f, angle, centerX, 0.0f);
    }
    double pixels = static_cast<double>(image->GetWidth()) * image->GetHeight();
    state.counters["ns_per_pixel"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}

BENCHMARK(RotatedBlit)
    ->ArgNames({ "screen", "sprite", "mrad", "cold" })
    ->ArgsProduct({ { 0, 1 }, { LOGO }, { 0, 30, -60, 300 }, { 0 } })
    ->ArgsProduct({ { 0, 1 }, { BIRD }, { 50, 300 }, { 0 } });
// Clearing the caches takes far longer than a draw: a fixed count of them.
BENCHMARK(RotatedBlit)
    ->ArgNames({ "screen", "sprite", "mrad", "cold" })
    ->ArgsProduct({ { 0, 1 }, { LOGO }, { 0, 30, -60, 300 }, { 1 } })
    ->Iterations(200);

// A typical frame drawn and presented in software, in ms per frame, on a
// 1024 x 768 display in 32-bit and in 16-bit 5-6-5: an opaque background, 300
// alpha sprites of 64 x 64, 50 of them again rotated, 20 additive glows, a
// 50 % fade over the whole screen and two blocks of text, then the present.
#include "tests/support/SampleScene.h"
#include "tests/support/TestDisplay.h"

#include "engine/graphics/Graphics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Testing;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprite = 64;

template <typename PixelRule>
std::unique_ptr<DDImage> MakeImage(TestDisplay& test, int width, int height, PixelRule rule)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = rule(x, y);
    return test.MakeImage(width, height, pixels.data());
}

void TypicalFrame(benchmark::State& state, TestMode mode)
{
    UseOffscreenVideo();
    TestDisplay test(kWidth, kHeight, mode);
    auto background = MakeImage(test, kWidth, kHeight, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>((x / 4) << 16 | (y / 3) << 8 | ((x + y) & 0xFF));
    });
    auto sprite = MakeImage(test, kSprite, kSprite, [](int x, int y) {
        double distance = std::hypot(x - 31.5, y - 31.5) / 32.0;
        auto alpha = static_cast<uint32_t>(std::clamp((1.0 - distance) * 700.0, 0.0, 255.0));
        return alpha << 24 | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x80u;
    });
    auto glow = MakeImage(test, kSprite, kSprite, [](int x, int y) {
        double distance = std::hypot(x - 31.5, y - 31.5) / 32.0;
        auto level = static_cast<uint32_t>(std::clamp((1.0 - distance) * 180.0, 0.0, 180.0));
        return 0xFF000000u | level << 16 | level << 8 | level / 2;
    });
    SampleFont font(&test.Display());
    std::string line = "FLOEWARD 2 - LEVEL 12 SCORE 004580 TIME 01:25";

    int frame = 0;
    for (auto _ : state) {
        Graphics graphics(&test.Screen());
        graphics.DrawImage(background.get(), 0, 0);
        for (int i = 0; i < 300; ++i)
            graphics.DrawImage(sprite.get(), (i * 149 + frame) % (kWidth - kSprite), (i * 83) % (kHeight - kSprite));
        for (int i = 0; i < 50; ++i)
            graphics.DrawImageRotatedF(sprite.get(),
                static_cast<float>((i * 211) % (kWidth - 2 * kSprite) + kSprite / 2),
                static_cast<float>((i * 97) % (kHeight - 2 * kSprite) + kSprite / 2), 0.1 * i + 0.01 * frame, 32.0f,
                32.0f);
        graphics.SetDrawMode(DRAWMODE_ADDITIVE);
        for (int i = 0; i < 20; ++i)
            graphics.DrawImage(glow.get(), (i * 331) % (kWidth - kSprite), (i * 173) % (kHeight - kSprite));
        graphics.SetDrawMode(DRAWMODE_NORMAL);
        graphics.SetColor(Color(0, 0, 0, 128));
        graphics.FillRect(0, 0, kWidth, kHeight);
        graphics.SetFont(&font);
        graphics.SetColor(Color(255, 255, 255));
        for (int row = 0; row < 10; ++row) {
            graphics.DrawString(line, 40, 60 + row * 10);
            graphics.DrawString(line, 560, 600 + row * 10);
        }
        test.Display().Redraw();
        ++frame;
    }
}

}

BENCHMARK_CAPTURE(TypicalFrame, 8888, TestMode::Windowed8888)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TypicalFrame, 565, TestMode::FullScreen565)->Unit(benchmark::kMillisecond);

// A typical frame drawn and presented in software, in ms per frame, on a
// 1024 x 768 display in 32-bit and in 16-bit 5-6-5: an opaque background, 300
// alpha sprites of 64 x 64, 50 of them again rotated, 20 additive glows, a
// 50 % fade over the whole screen and two blocks of text, then the present.
// The same frame on the 3D path (OpenGL on whatever driver the machine has;
// on a CPU rasteriser no faster than software), the texture upload rate, and
// the renderer's textured quads against bare GL drawing the same quads from
// one vertex array.
#include "bench/RatioReporter.h"
#include "tests/support/SampleScene.h"
#include "tests/support/TestDisplay.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/d3d/TextureData.h"
#include "platform/gl/GLContext.h"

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

constexpr int kQuads = 2000;

// Waits until the driver has drawn everything, so that a frame's time is its own.
void Finish3D(TestDisplay& test)
{
    test.Display().m_D3DInterface->GetDevice()->Finish();
}

bool SkipWithoutGL(benchmark::State& state)
{
    UseOffscreenVideo();
    std::string reason;
    if (plat::GLContext::CreateHeadless(reason))
        return false;
    state.SkipWithError(("no OpenGL: " + reason).c_str());
    return true;
}

template <typename PixelRule>
std::unique_ptr<DDImage> MakeImage(TestDisplay& test, int width, int height, PixelRule rule)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = rule(x, y);
    return test.MakeImage(width, height, pixels.data());
}

// A 1024 x 768 image changed and uploaded again at every iteration.
void TextureUpload(benchmark::State& state)
{
    if (SkipWithoutGL(state))
        return;
    TestDisplay test(kWidth, kHeight, TestMode::Windowed8888, true);
    auto image
        = MakeImage(test, kWidth, kHeight, [](int x, int y) { return 0x80000000u | static_cast<uint32_t>(x ^ y); });
    image->m_TextureFlags = TEXTURE_KEEP_A8R8G8B8;
    D3DInterface& renderer = *test.Display().m_D3DInterface;
    for (auto _ : state) {
        image->GetBits()[0] ^= 1;
        image->MarkBitsChanged();
        renderer.CreateImageTexture(image.get());
        Finish3D(test);
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}

// The sprite of the quad benchmarks and where its quad i lies.
std::unique_ptr<DDImage> QuadSprite(TestDisplay& test)
{
    return MakeImage(
        test, kSprite, kSprite, [](int x, int y) { return 0xC0000000u | static_cast<uint32_t>(x * 4 << 8 | y * 4); });
}

float QuadX(int i)
{
    return static_cast<float>((i * 149) % (kWidth - kSprite));
}

float QuadY(int i)
{
    return static_cast<float>((i * 83) % (kHeight - kSprite));
}

// The quads of a 64 x 64 sprite, drawn by the renderer's Blt.
void RendererQuads(benchmark::State& state)
{
    if (SkipWithoutGL(state))
        return;
    TestDisplay test(kWidth, kHeight, TestMode::Windowed8888, true);
    auto sprite = QuadSprite(test);
    D3DInterface& renderer = *test.Display().m_D3DInterface;
    for (auto _ : state) {
        for (int i = 0; i < kQuads; ++i)
            renderer.Blt(
                sprite.get(), QuadX(i), QuadY(i), Rect(0, 0, kSprite, kSprite), Color::White, DRAWMODE_NORMAL, false);
        renderer.EndScene();
        Finish3D(test);
    }
    state.SetItemsProcessed(state.iterations() * kQuads * kSprite * kSprite);
}

// The same quads as one vertex array in one draw call on the same device.
void BareGLQuads(benchmark::State& state)
{
    if (SkipWithoutGL(state))
        return;
    TestDisplay test(kWidth, kHeight, TestMode::Windowed8888, true);
    auto sprite = QuadSprite(test);
    D3DInterface& renderer = *test.Display().m_D3DInterface;
    renderer.CreateImageTexture(sprite.get());
    plat::GLTexture texture = sprite->m_TextureData->m_Textures[0].m_Texture;
    plat::GLDevice& device = *renderer.GetDevice();
    std::vector<plat::GLVertex> vertices;
    for (int i = 0; i < kQuads; ++i) {
        float x = QuadX(i), y = QuadY(i);
        auto side = static_cast<float>(kSprite);
        plat::GLVertex const corners[4] = { { x, y, 0, 0, 0xFFFFFFFF }, { x, y + side, 0, 1, 0xFFFFFFFF },
            { x + side, y, 1, 0, 0xFFFFFFFF }, { x + side, y + side, 1, 1, 0xFFFFFFFF } };
        for (int index : { 0, 1, 2, 2, 1, 3 })
            vertices.push_back(corners[index]);
    }
    for (auto _ : state) {
        device.BeginFrame();
        device.SetTexture(texture, false);
        device.Draw(plat::GLPrimitive::TriangleList, vertices.data(), static_cast<int>(vertices.size()));
        device.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kQuads * kSprite * kSprite);
}

void TypicalFrame(benchmark::State& state, TestMode mode, bool is3D)
{
    UseOffscreenVideo();
    TestDisplay test(kWidth, kHeight, mode, is3D);
    if (test.InitResult() != DDInterface::RESULT_OK) {
        state.SkipWithError(test.Display().m_ErrorString.c_str());
        return;
    }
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
        if (is3D)
            Finish3D(test);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    if (is3D)
        state.counters["draw_calls"] = benchmark::Counter(
            static_cast<double>(test.Display().m_D3DInterface->GetDevice()->GetDrawCalls()) / state.iterations());
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("software8888/typical_frame", TypicalFrame, TestMode::Windowed8888, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("software565/typical_frame", TypicalFrame, TestMode::FullScreen565, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ours/typical_frame", TypicalFrame, TestMode::Windowed8888, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ours/texture_upload", TextureUpload)->UseRealTime();
    benchmark::RegisterBenchmark("ours/textured_quads", RendererQuads)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("bare_gl/textured_quads", BareGLQuads)->Unit(benchmark::kMillisecond)->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // ours/typical_frame is the 3D path, ours/textured_quads the renderer;
    // the GL driver draws on threads of its own, so every rate is by the clock.
    reporter.PrintRatios({ "software8888", "bare_gl" });
    benchmark::Shutdown();
    return 0;
}

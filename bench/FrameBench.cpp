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

#include <chrono>
#include <cmath>
#include <memory>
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

// A 1024 x 768 image changed and uploaded again at every iteration.
void TextureUpload(benchmark::State& state)
{
    if (SkipWithoutGL(state))
        return;
    TestDisplay test(kWidth, kHeight, TestMode::Windowed8888, true);
    auto image
        = test.MakeImageOf(kWidth, kHeight, [](int x, int y) { return 0x80000000u | static_cast<uint32_t>(x ^ y); });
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
    return test.MakeImageOf(
        kSprite, kSprite, [](int x, int y) { return 0xC0000000u | static_cast<uint32_t>(x * 4 << 8 | y * 4); });
}

float QuadX(int i)
{
    return static_cast<float>((i * 149) % (kWidth - kSprite));
}

float QuadY(int i)
{
    return static_cast<float>((i * 83) % (kHeight - kSprite));
}

// The quads of a 64 x 64 sprite, drawn by the renderer's Blt, against the same
// quads as one vertex array in one draw call on the same device.
void RendererAgainstBareGL(benchmark::State& state)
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
    auto ours = [&] {
        for (int i = 0; i < kQuads; ++i)
            renderer.Blt(
                sprite.get(), QuadX(i), QuadY(i), Rect(0, 0, kSprite, kSprite), Color::White, DRAWMODE_NORMAL, false);
        renderer.EndScene();
        Finish3D(test);
    };
    auto bare = [&] {
        device.BeginFrame();
        device.SetTexture(texture, false);
        device.Draw(plat::GLPrimitive::TriangleList, vertices.data(), static_cast<int>(vertices.size()));
        device.Finish();
    };
    // The renderer's pixels are compared with the software path's by the gl tests.
    Bench::Unchecked("textured_quads (renderer)", "bare GL", "the same quads, texture and blend on one device");
    Bench::RunPairs(state, "textured_quads (renderer)", "bare GL", ours, bare, "ms", 1e3);
}

// The typical frame's scene on one display: its pictures, its font, its draw.
class TypicalScene {
public:
    TypicalScene(TestMode mode, bool is3D)
        : m_Test(kWidth, kHeight, mode, is3D)
        , m_Is3D(is3D)
    {
        if (!Ready())
            return;
        m_Background = m_Test.MakeImageOf(kWidth, kHeight, [](int x, int y) {
            return 0xFF000000u | static_cast<uint32_t>((x / 4) << 16 | (y / 3) << 8 | ((x + y) & 0xFF));
        });
        m_Sprite = m_Test.MakeImageOf(kSprite, kSprite, [](int x, int y) {
            double distance = std::hypot(x - 31.5, y - 31.5) / 32.0;
            auto alpha = static_cast<uint32_t>(std::clamp((1.0 - distance) * 700.0, 0.0, 255.0));
            return alpha << 24 | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x80u;
        });
        m_Glow = m_Test.MakeImageOf(kSprite, kSprite, [](int x, int y) {
            double distance = std::hypot(x - 31.5, y - 31.5) / 32.0;
            auto level = static_cast<uint32_t>(std::clamp((1.0 - distance) * 180.0, 0.0, 180.0));
            return 0xFF000000u | level << 16 | level << 8 | level / 2;
        });
        m_Font = std::make_unique<SampleFont>(&m_Test.Display());
    }

    bool Ready() { return m_Test.InitResult() == DDInterface::RESULT_OK; }
    TestDisplay& Test() { return m_Test; }

    // One frame, drawn and presented.
    void Frame()
    {
        std::string const line = "FLOEWARD 2 - LEVEL 12 SCORE 004580 TIME 01:25";
        Graphics graphics(&m_Test.Screen());
        graphics.DrawImage(m_Background.get(), 0, 0);
        for (int i = 0; i < 300; ++i)
            graphics.DrawImage(
                m_Sprite.get(), (i * 149 + m_Frame) % (kWidth - kSprite), (i * 83) % (kHeight - kSprite));
        for (int i = 0; i < 50; ++i)
            graphics.DrawImageRotatedF(m_Sprite.get(),
                static_cast<float>((i * 211) % (kWidth - 2 * kSprite) + kSprite / 2),
                static_cast<float>((i * 97) % (kHeight - 2 * kSprite) + kSprite / 2), 0.1 * i + 0.01 * m_Frame, 32.0f,
                32.0f);
        graphics.SetDrawMode(DRAWMODE_ADDITIVE);
        for (int i = 0; i < 20; ++i)
            graphics.DrawImage(m_Glow.get(), (i * 331) % (kWidth - kSprite), (i * 173) % (kHeight - kSprite));
        graphics.SetDrawMode(DRAWMODE_NORMAL);
        graphics.SetColor(Color(0, 0, 0, 128));
        graphics.FillRect(0, 0, kWidth, kHeight);
        graphics.SetFont(m_Font.get());
        graphics.SetColor(Color(255, 255, 255));
        for (int row = 0; row < 10; ++row) {
            graphics.DrawString(line, 40, 60 + row * 10);
            graphics.DrawString(line, 560, 600 + row * 10);
        }
        m_Test.Display().Redraw();
        if (m_Is3D)
            Finish3D(m_Test);
        ++m_Frame;
    }

private:
    TestDisplay m_Test;
    bool m_Is3D = false;
    std::unique_ptr<DDImage> m_Background;
    std::unique_ptr<DDImage> m_Sprite;
    std::unique_ptr<DDImage> m_Glow;
    std::unique_ptr<SampleFont> m_Font;
    int m_Frame = 0;
};

void TypicalFrame(benchmark::State& state, TestMode mode)
{
    UseOffscreenVideo();
    TypicalScene scene(mode, false);
    if (!scene.Ready()) {
        state.SkipWithError(scene.Test().Display().m_ErrorString.c_str());
        return;
    }
    for (auto _ : state)
        scene.Frame();
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

// The frame on the 3D path against the same frame in software 8888, frame by
// frame in turn. On a CPU rasteriser the 3D path is not expected to be faster.
void TypicalFrame3D(benchmark::State& state)
{
    if (SkipWithoutGL(state))
        return;
    TypicalScene gl(TestMode::Windowed8888, true);
    TypicalScene software(TestMode::Windowed8888, false);
    if (!gl.Ready() || !software.Ready()) {
        state.SkipWithError("the display could not be set up");
        return;
    }
    // The pictures of the two paths are compared by the gl tests' sample scene.
    Bench::Unchecked("typical_frame (3D path)", "software 8888", "drawn by the GL driver; compared by the gl tests");
    auto timed = [](TypicalScene& scene) {
        auto start = std::chrono::steady_clock::now();
        scene.Frame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    Bench::RunMeasuredPairs(
        state, "typical_frame (3D path)", "software 8888", [&] { return timed(gl); }, [&] { return timed(software); },
        "ms", 1e3);
    state.counters["draw_calls"] = benchmark::Counter(
        static_cast<double>(gl.Test().Display().m_D3DInterface->GetDevice()->GetDrawCalls()) / state.iterations());
}

}

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("software8888/typical_frame", TypicalFrame, TestMode::Windowed8888)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("software565/typical_frame", TypicalFrame, TestMode::FullScreen565)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ours/texture_upload", TextureUpload)->UseRealTime();
    // The GL driver draws on threads of its own, so every pair is timed by the clock.
    Bench::PairedRuns(benchmark::RegisterBenchmark("gl/typical_frame", TypicalFrame3D));
    Bench::PairedRuns(benchmark::RegisterBenchmark("gl/textured_quads", RendererAgainstBareGL));
    return RunPairingBenchmarks(argc, argv);
}

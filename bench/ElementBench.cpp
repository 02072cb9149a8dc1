// The play field's elements in one frame: 200 pieces updated and drawn with two
// lights and eight inserting glows, through the element's own code, which looks
// its constants up by name for every piece. Beside it, the constant lookups of
// one frame done per piece and done once per frame, and at the end what share
// of the frame looking them up once per frame would save.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/core/data/Constants.h"
#include "game/play/effects/GlowEffects.h"
#include "game/play/effects/LightSource.h"
#include "game/play/element/Element.h"
#include "game/player/PlayerInfo.h"

namespace {

constexpr int kElements = 200;
constexpr int kGlows = 8;

std::unique_ptr<Engine::MemoryImage> Picture(int width, int height, int columns)
{
    auto image = std::make_unique<Engine::MemoryImage>(nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = (x % (width / columns)) < y + 5 ? 0xFFA0C0E0u : 0u;
    }
    image->SetBits(pixels.data(), width, height, true);
    image->m_NumCols = columns;
    return image;
}

struct Scene {
    Scene()
        : m_Picture(Picture(60, 35, 1))
        , m_Light(Picture(480, 35, 8))
        , m_Depth(Picture(60, 35, 1))
        , m_Canvas(Picture(1024, 768, 1))
    {
        kelvo::ElementTypeRecord record;
        record.m_Image = m_Picture.get();
        record.m_LightImage = m_Light.get();
        record.m_ImageCenter = Engine::Vector2(30, 17);
        record.m_Shapes[0][0] = record.m_Shapes[0][5] = 1;
        kelvo::g_ElementTypes.assign(2, record);
        kelvo::CPlayerInfo::Instance().m_IsBonusLevel = true;
        for (int i = 0; i < kElements; ++i) {
            m_Elements.emplace_back(1, 0, 0);
            kelvo::CElement& element = m_Elements.back();
            element.SetPos(40.0f + (i % 20) * 48.0f, 60.0f + (i / 20) * 70.0f);
            element.SetAngle(i % 6);
            element.StartTremble(true);
            if (i < kGlows)
                element.AddEffect(std::make_shared<kelvo::element_effects::COnInsertEffect>(element));
        }
    }
    ~Scene() { kelvo::g_ElementTypes.clear(); }

    std::unique_ptr<Engine::MemoryImage> m_Picture;
    std::unique_ptr<Engine::MemoryImage> m_Light;
    std::unique_ptr<Engine::MemoryImage> m_Depth;
    std::unique_ptr<Engine::MemoryImage> m_Canvas;
    std::vector<kelvo::CElement> m_Elements;
    kelvo::CLightSource m_Sun{ Engine::Vector2(900, 50), Engine::Color(255, 240, 200, 180) };
    kelvo::CLightSource m_Fire{ Engine::Vector2(100, 700), Engine::Color(255, 120, 40, 160) };
};

void BM_Frame(benchmark::State& state)
{
    Scene scene;
    Engine::Graphics g(scene.m_Canvas.get());
    for (auto _ : state) {
        for (kelvo::CElement& element : scene.m_Elements) {
            element.Update(16.0f, 16.0f);
            element.Draw(g);
            // The scene's lights, as a display with 3D acceleration draws them.
            element.DrawLight(g, scene.m_Sun);
            element.DrawLight(g, scene.m_Fire);
        }
        // The glows end after 400 ms: start them again so every frame has eight.
        for (int i = 0; i < kGlows; ++i) {
            if (scene.m_Elements[i].m_Effects.empty())
                scene.m_Elements[i].AddEffect(
                    std::make_shared<kelvo::element_effects::COnInsertEffect>(scene.m_Elements[i]));
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

// The three constants a frame reads: "time_length" in every update, "angle"
// while scaling and "alpha_depth" in every draw on a bonus level.
void ReadFrameConstants(int32_t& sum)
{
    kelvo::CConstants& constants = kelvo::CConstants::Instance();
    int32_t value = 0;
    sum += constants.GetInt("random_element", "time_length", value);
    sum += static_cast<int32_t>(constants.GetFloatValue("bonus_piranhas", "angle"));
    sum += constants.GetInt("bonus_level", "alpha_depth", value);
}

void BM_ConstantsPerElement(benchmark::State& state)
{
    int32_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kElements; ++i)
            ReadFrameConstants(sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConstantsPerElement)->Unit(benchmark::kMicrosecond);

void BM_ConstantsPerFrame(benchmark::State& state)
{
    int32_t sum = 0;
    for (auto _ : state) {
        ReadFrameConstants(sum);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConstantsPerFrame)->Unit(benchmark::kMicrosecond);

class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& run : runs)
            m_Seconds[run.benchmark_name()]
                = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    void Print() const
    {
        double const frame = Seconds("BM_Frame");
        double const perElement = Seconds("BM_ConstantsPerElement");
        double const perFrame = Seconds("BM_ConstantsPerFrame");
        if (frame <= 0 || perFrame <= 0)
            return;
        std::printf("\nconstants by name per element / once per frame: %.1f x\n", perElement / perFrame);
        std::printf("share of the frame that once-per-frame lookups would save: %.2f %%\n",
            (perElement - perFrame) / frame * 100.0);
    }

private:
    double Seconds(char const* name) const
    {
        auto const found = m_Seconds.find(name);
        return found == m_Seconds.end() ? 0.0 : found->second;
    }
    std::map<std::string, double> m_Seconds;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print();
    return 0;
}

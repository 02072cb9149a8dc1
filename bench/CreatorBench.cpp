// The element creator's two costly steps. A creation attempt looks its five
// constants up by name every time; the second benchmark times those lookups
// alone, which is what reading them once per level would save per attempt.
// Computing a level's chances tests how well each of 20 types fits the grids.
#include <benchmark/benchmark.h>

#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/play/creator/ElementCreator.h"
#include "game/play/grid/GridContainer.h"
#include "game/play/stream/Pipeline.h"
#include "tests/game/play/grid/OneCellType.h"

namespace {

constexpr int32_t kTypes = 20;

// A level of one figure over the whole array and a table of 20 one-cell types.
struct CreatorLevel {
    CreatorLevel()
    {
        kelvo::g_ElementTypes.assign(kTypes, OneCellType());
        kelvo::CCampaign::CLevelInfo::LayerT layer;
        for (auto& column : layer.cells)
            column.fill(true);
        m_Level.m_Number = 1;
        m_Level.m_Layers.push_back(layer);
        for (int32_t type = 0; type < kTypes; ++type) {
            m_Level.m_Chances.m_Ranges.push_back({ type, type * 10, type * 10 + 9 });
            m_Level.m_Chances.m_Total += 10;
        }
        m_Level.m_Chances.m_WaterWeight = 10;
        m_Level.m_Chances.m_FireWeight = 10;
        m_Level.m_CreateInterval = 1000.0f;
        kelvo::CCampaign::m_Levels.assign(1, m_Level);
        kelvo::CCampaign::m_CreationConfigs.assign(1, kelvo::CCampaign::CCreationConfig());
        m_Grids.Build(m_Level);
        m_Creator.Init(m_Level);
    }
    ~CreatorLevel() { kelvo::g_ElementTypes.clear(); }

    kelvo::CCampaign::CLevelInfo m_Level;
    kelvo::CGridContainer m_Grids;
    kelvo::CPipeline m_Pipeline{ nullptr, nullptr };
    kelvo::CElementCreator m_Creator{ &m_Pipeline, &m_Grids };
};

void BM_CreateNext(benchmark::State& state)
{
    CreatorLevel level;
    kelvo::SeedRandom(3);
    int64_t created = 0;
    for (auto _ : state) {
        level.m_Creator.CreateNext(false);
        // The stream is emptied now and then, off the clock.
        if (++created % 1000 == 0) {
            state.PauseTiming();
            level.m_Pipeline.Clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CreateNext);

// The constants one attempt reads by name, each time.
void BM_CreateNextConstantLookups(benchmark::State& state)
{
    kelvo::CConstants& constants = kelvo::CConstants::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(constants.GetFloatValue("water_element", "max_count"));
        benchmark::DoNotOptimize(constants.GetFloatValue("fire_element", "max_count"));
        benchmark::DoNotOptimize(constants.GetFloatValue("water_element", "fill_percent"));
        benchmark::DoNotOptimize(constants.GetFloatValue("fire_element", "fill_percent"));
        benchmark::DoNotOptimize(constants.GetFloatValue("bonus_element", "grid_condition"));
    }
}
BENCHMARK(BM_CreateNextConstantLookups);

void BM_ComputeDynamicChances20Types(benchmark::State& state)
{
    CreatorLevel level;
    for (auto _ : state) {
        level.m_Creator.ComputeDynamicChances(level.m_Level);
        benchmark::DoNotOptimize(level.m_Level.m_Chances.m_Total);
    }
}
BENCHMARK(BM_ComputeDynamicChances20Types)->Unit(benchmark::kMillisecond);

}

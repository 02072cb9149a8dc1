// The falling snow of the loading screen and the main menu, one frame at a
// time: the game's own snow script keeps its layers filled, the effect moves,
// ages and removes the flakes, and a full garbage collection of the script's
// interpreter follows every update.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/core/app/Random.h"
#include "game/creatures/SnowEffect.h"

namespace {

void BM_SnowFrame(benchmark::State& state)
{
    std::filesystem::path const previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data");
    kelvo::SeedRandom(1);
    kelvo::CSnowEffect snow("scripts/main_snow.lua", "IMAGE_GUI_MAIN_SNOW");
    std::filesystem::current_path(previous);
    for (auto _ : state)
        snow.Update(10.0f);
    state.counters["flakes"] = snow.CountSnowflakes(-1);
}
BENCHMARK(BM_SnowFrame);

}

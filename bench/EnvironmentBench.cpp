// The level's surroundings, part of the creatures' program: the aquarium's
// trim over a hundred animals, and one frame of the shipped feedback script's
// "controller_update" beside a call of an empty script function, the cost of
// crossing into the script at all.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/AppBase.h"
#include "game/core/app/Random.h"
#include "game/creatures/Aquarium.h"
#include "game/creatures/ConcreteAnimal.h"
#include "game/creatures/Environment.h"
#include "game/play/Level.h"

namespace {

// Prototypes of three limited kinds and one that is never trimmed.
void MakePrototypes()
{
    if (!kelvo::CAnimal::s_Prototypes.empty())
        return;
    for (char const* id : { "shark", "crab", "snail", "fish" }) {
        auto prototype
            = std::make_unique<kelvo::CCreeperAnimal>("50 20 30", "CRAWL 30 1 3 1", "TURN", "THINK 300 600 2 1");
        prototype->m_Id = id;
        kelvo::CAnimal::s_Prototypes[id] = std::move(prototype);
    }
}

// A hundred animals: with removals, a quarter each of sharks, crabs and
// snails (all over their limits) and the rest fish; without, fish only.
void Fill(kelvo::CAquarium& aquarium, bool overLimits)
{
    aquarium.Clear();
    char const* const ids[] = { "shark", "crab", "snail", "fish" };
    for (int i = 0; i < 100; ++i)
        kelvo::CAnimal::CreateByName(overLimits ? ids[i % 4] : "fish");
}

void BM_TrimHundredNothingToRemove(benchmark::State& state)
{
    MakePrototypes();
    kelvo::CAquarium aquarium(nullptr);
    Fill(aquarium, false);
    for (auto _ : state)
        aquarium.Trim();
    state.counters["animals"] = static_cast<double>(aquarium.GetCount());
}
BENCHMARK(BM_TrimHundredNothingToRemove);

void BM_TrimHundredOverLimits(benchmark::State& state)
{
    MakePrototypes();
    kelvo::CAquarium aquarium(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        Fill(aquarium, true);
        state.ResumeTiming();
        aquarium.Trim();
    }
    state.counters["kept"] = static_cast<double>(aquarium.GetCount());
}
BENCHMARK(BM_TrimHundredOverLimits);

// A level of no campaign record, whose environment runs the script of the data folder.
struct ScriptedLevel {
    ScriptedLevel()
    {
        std::filesystem::path const previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data");
        kelvo::SeedRandom(1);
        m_Level = std::make_unique<kelvo::CLevel>(nullptr);
        m_Level->m_Environment.Activate();
        std::filesystem::current_path(previous);
    }

    Engine::AppBase m_App;
    std::unique_ptr<kelvo::CLevel> m_Level;
};

void BM_ControllerUpdate(benchmark::State& state)
{
    ScriptedLevel scripted;
    kelvo::CLayerParticleSystemController& controller = scripted.m_Level->m_Environment.m_ParticleController;
    for (auto _ : state)
        controller.GetScript().CallFunction("controller_update", { &controller, 10.0f });
}
BENCHMARK(BM_ControllerUpdate);

void BM_EmptyScriptCall(benchmark::State& state)
{
    ScriptedLevel scripted;
    kelvo::CLayerParticleSystemController& controller = scripted.m_Level->m_Environment.m_ParticleController;
    luaL_dostring(controller.GetScript().GetState(), "function nothing(controller, dt) end");
    for (auto _ : state)
        controller.GetScript().CallFunction("nothing", { &controller, 10.0f });
}
BENCHMARK(BM_EmptyScriptCall);

}

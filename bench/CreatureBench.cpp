// The animals of a level's water: 50 of the game's own prototypes updated and
// drawn as one frame (budget 1 ms of a 16-ms frame, drawing into a 1024 x 768
// picture), the hit test that picking the animal under the mouse runs over
// 100 animals, and the fish movers' constants looked up by name on every use
// against the values their group readers keep.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/DSoundManager.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/creatures/Animal.h"
#include "game/creatures/Aquarium.h"
#include "game/creatures/FishMovers.h"

namespace {

// The application with the game's data folder current, the "General" pictures
// (and sounds, on SDL's silent audio device) loaded, the constants read and the animal prototypes built.
Engine::AppBase& Game()
{
    static Engine::AppBase* const app = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::current_path(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
        auto* made = new Engine::AppBase();
        made->m_SoundManager = std::make_unique<Engine::DSoundManager>(Engine::SoundOutput::Device);
        Engine::ResourceManager& resources = *made->m_ResourceManager;
        if (!resources.ParseResourcesFile("properties\\resources.xml") || !resources.LoadResources("General"))
            std::fprintf(stderr, "the pictures did not load: %s\n", resources.GetErrorText().c_str());
        kelvo::FishConstants::RegisterReaders();
        kelvo::CConstants::Instance().Load("properties/constants.xml");
        kelvo::CXmlDataReader reader;
        kelvo::CAnimal::DeclareProperties(reader);
        reader.LoadFile("properties/animals.xml");
        kelvo::CAnimal::LoadPrototypes(reader, nullptr);
        return made;
    }();
    return *app;
}

// count animals of the plain kinds in turn, spread over the water, swimming.
std::vector<kelvo::CAnimal*> Populate(int count)
{
    Game();
    kelvo::SeedRandom(3);
    std::vector<std::string> ids;
    for (auto const& [id, prototype] : kelvo::CAnimal::s_Prototypes)
        ids.push_back(id);
    std::vector<kelvo::CAnimal*> animals;
    for (int i = 0; i < count && !ids.empty(); ++i) {
        kelvo::CAnimal* animal = kelvo::CAnimal::CreateByName(ids[static_cast<size_t>(i) % ids.size()]);
        animal->m_Pos
            = Engine::Vector2(static_cast<float>(i * 900 / count), 650.0f + static_cast<float>(i % 5) * 15.0f);
        animal->m_IsFalling = false;
        animal->Update(0.0f);
        animals.push_back(animal);
    }
    return animals;
}

void BM_Animals50UpdatedAndDrawn(benchmark::State& state)
{
    kelvo::CAquarium aquarium(nullptr);
    std::vector<kelvo::CAnimal*> const animals = Populate(50);
    Engine::MemoryImage picture(nullptr);
    picture.Create(1024, 768);
    Engine::Graphics g(&picture);
    for (auto _ : state) {
        for (kelvo::CAnimal* animal : animals) {
            animal->MouseMove(512.0f, 680.0f);
            animal->Update(16.0f);
        }
        for (kelvo::CAnimal* animal : animals)
            animal->Draw(g);
        benchmark::ClobberMemory();
    }
    state.counters["animals"] = static_cast<double>(animals.size());
}
BENCHMARK(BM_Animals50UpdatedAndDrawn)->Unit(benchmark::kMicrosecond);

// The walk of picking: every animal hit-tested, the deepest layer kept.
void BM_HitTestOver100(benchmark::State& state)
{
    kelvo::CAquarium aquarium(nullptr);
    std::vector<kelvo::CAnimal*> const animals = Populate(100);
    int32_t x = 0;
    for (auto _ : state) {
        kelvo::CAnimal* best = nullptr;
        for (kelvo::CAnimal* animal : animals) {
            if (animal->HitTest(x, 670) && (!best || animal->m_Layer > best->m_Layer))
                best = animal;
        }
        benchmark::DoNotOptimize(best);
        x = (x + 7) % 900;
    }
}
BENCHMARK(BM_HitTestOver100);

void BM_FishConstantsByName(benchmark::State& state)
{
    Game();
    kelvo::CConstants& constants = kelvo::CConstants::Instance();
    for (auto _ : state) {
        float sum = constants.GetFloatValue("interactive_animal", "score_fish_acc_time")
            + constants.GetFloatValue("interactive_animal", "score_fish_reaction_time")
            + constants.GetFloatValue("interactive_animal", "score_fish_fast_k")
            + constants.GetFloatValue("interactive_goldy", "back_image_time")
            + constants.GetFloatValue("interactive_goldy", "front_image_time");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FishConstantsByName);

void BM_FishConstantsCached(benchmark::State& state)
{
    Game();
    for (auto _ : state) {
        kelvo::FishConstants const& constants = kelvo::FishConstants::Get();
        float sum = constants.m_AccTime + constants.m_ReactionTime + constants.m_FastK + constants.m_Back.m_Time
            + constants.m_Front.m_Time;
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FishConstantsCached);

}

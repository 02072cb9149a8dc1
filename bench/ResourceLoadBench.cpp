// Loading the start-up groups of the game's data ("Init", "MainMenu" and
// "General", as the program does before the main menu), beside decoding the
// same pictures alone: the ratio of the two is the share of the load spent
// decoding images.
#include "engine/app/AppBase.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/DSoundManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The application the loads run in, with the game's data folder current and a
// sound manager on SDL's silent audio device, so the sounds are decoded too.
Engine::AppBase& App()
{
    static Engine::AppBase* const app = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::current_path(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
        auto* made = new Engine::AppBase();
        made->m_SoundManager = std::make_unique<Engine::DSoundManager>(Engine::SoundOutput::Device);
        return made;
    }();
    return *app;
}

// Every picture the start-up groups load: the GUI pictures, cursors and glyph sheets.
std::vector<std::string> StartUpPictures()
{
    std::vector<std::string> pictures;
    for (char const* folder : { "images/gui", "images/cursors", "fonts" }) {
        for (auto const& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".png")
                pictures.push_back(entry.path().string());
        }
    }
    return pictures;
}

void LoadStartUpGroups(benchmark::State& state)
{
    Engine::AppBase& app = App();
    for (auto _ : state) {
        Engine::ResourceManager manager(&app);
        bool loaded = manager.ParseResourcesFile("properties\\resources.xml");
        for (char const* group : { "Init", "MainMenu", "General" })
            loaded = loaded && manager.LoadResources(group);
        if (!loaded)
            state.SkipWithError(manager.GetErrorText().c_str());
        benchmark::DoNotOptimize(manager.GetNumResources(""));
        state.PauseTiming();
        manager.DeleteResources("");
        app.CleanSharedImages(); // the next load decodes again
        state.ResumeTiming();
    }
}
BENCHMARK(LoadStartUpGroups)->Unit(benchmark::kMillisecond);

void DecodeStartUpPictures(benchmark::State& state)
{
    App();
    std::vector<std::string> const pictures = StartUpPictures();
    for (auto _ : state) {
        for (std::string const& picture : pictures)
            benchmark::DoNotOptimize(ImageLib::LoadImageFile(picture.c_str(), false));
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(DecodeStartUpPictures)->Unit(benchmark::kMillisecond);

}

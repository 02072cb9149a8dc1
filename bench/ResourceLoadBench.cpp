// Loading the start-up groups of the game's data ("Init", "MainMenu" and
// "General", as the program does before the main menu), beside decoding the
// same pictures alone: the ratio of the two is the share of the load spent
// decoding images. The pictures are the ones the load itself asks the
// application for (the groups' images, the fonts' glyph sheets, the cursors),
// recorded on a first load.
#include "engine/app/AppBase.h"
#include "engine/graphics/imagefile/ImageLib.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/DSoundManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The application, noting every picture it is asked to load.
class RecordingApp final : public Engine::AppBase {
public:
    Engine::DDImage* GetImage(std::string const& path, bool commitBits) override
    {
        if (std::find(m_Pictures.begin(), m_Pictures.end(), path) == m_Pictures.end())
            m_Pictures.push_back(path);
        return AppBase::GetImage(path, commitBits);
    }

    std::vector<std::string> m_Pictures;
};

char const* const kStartUpGroups[] = { "Init", "MainMenu", "General" };

bool LoadGroups(Engine::ResourceManager& manager)
{
    bool loaded = manager.ParseResourcesFile("properties\\resources.xml");
    for (char const* group : kStartUpGroups)
        loaded = loaded && manager.LoadResources(group);
    return loaded;
}

// The application the loads run in, with the game's data folder current and a
// sound manager on SDL's silent audio device, so the sounds are decoded too.
RecordingApp& App()
{
    static RecordingApp* const app = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::current_path(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
        auto* made = new RecordingApp();
        made->m_SoundManager = std::make_unique<Engine::DSoundManager>(Engine::SoundOutput::Device);
        return made;
    }();
    return *app;
}

// Every picture the start-up groups load, in the order the load asks for them.
std::vector<std::string> const& StartUpPictures()
{
    static std::vector<std::string> const pictures = [] {
        RecordingApp& app = App();
        Engine::ResourceManager manager(&app);
        LoadGroups(manager);
        manager.DeleteResources("");
        app.CleanSharedImages();
        return app.m_Pictures;
    }();
    return pictures;
}

void LoadStartUpGroups(benchmark::State& state)
{
    Engine::AppBase& app = App();
    for (auto _ : state) {
        Engine::ResourceManager manager(&app);
        if (!LoadGroups(manager))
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
    std::vector<std::string> const& pictures = StartUpPictures();
    for (auto _ : state) {
        for (std::string const& picture : pictures)
            benchmark::DoNotOptimize(ImageLib::LoadImageFile(picture.c_str(), true));
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}
BENCHMARK(DecodeStartUpPictures)->Unit(benchmark::kMillisecond);

}

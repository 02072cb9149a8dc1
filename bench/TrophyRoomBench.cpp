// The trophy room on the game's own data, in the program TrophyBench beside the
// lightning clouds' benchmarks: building it with the campaign's 17
// trophies and 3 medals (pictures copied, the trophies not won desaturated
// pixel by pixel, the particle script run), and one frame of it, updated and
// drawn in software at 1024 x 768 with a trophy under the mouse. The budget of
// either is one 60 Hz frame, 16 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "game/campaign/Campaign.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/text/StringTable.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/screens/player/TrophyRoom.h"

namespace {

constexpr double kBudgetMs = 16.0;

// The data folder's resources, texts and trophy records, and a profile that
// holds every other trophy.
struct RoomData {
    RoomData()
    {
        std::filesystem::current_path(std::filesystem::path(FLOEWARD_TEST_DATA).parent_path().parent_path() / "data");
        // The pictures and fonts of the manifest's group "General"; its sounds
        // are left out, as the benchmark has no sound device to load them into.
        std::ifstream manifest("properties/resources.xml");
        std::string text((std::istreambuf_iterator<char>(manifest)), std::istreambuf_iterator<char>());
        text = std::regex_replace(text, std::regex("<Sound [^>]*/>"), "");
        std::filesystem::path const pictures = std::filesystem::temp_directory_path() / "floeward-trophy-bench.xml";
        std::ofstream(pictures) << text;
        Engine::ResourceManager& resources = *m_App.m_ResourceManager;
        if (!resources.ParseResourcesFile(pictures.string()) || !resources.LoadResources("General"))
            std::fprintf(stderr, "resources: %s\n", resources.GetErrorText().c_str());
        kelvo::CConstants::Instance().Load("properties/constants.xml");
        kelvo::CStringTable::Instance().Load("properties/strings.xml");
        kelvo::CCampaign::Clear();
        for (char const* file : { "properties/trophy.xml", "properties/trophy_room.xml" }) {
            kelvo::CXmlDataReader reader;
            kelvo::CCampaign::DeclareProperties(reader);
            reader.LoadFile(file);
            kelvo::CCampaign::Load(reader, nullptr);
        }
        m_Profile.m_TrophyFlags = 0x15555;
        m_Profile.StartNewGame();
        kelvo::CProfileManager::Instance().m_CurrentProfile = &m_Profile;
    }
    ~RoomData() { kelvo::CProfileManager::Instance().m_CurrentProfile = nullptr; }

    Engine::AppBase m_App;
    kelvo::CProfile m_Profile{ "Bench" };
};

void BM_BuildTrophyRoom(benchmark::State& state)
{
    RoomData data;
    for (auto _ : state) {
        kelvo::CTrophyRoom room(nullptr, 255);
        benchmark::DoNotOptimize(room.m_Trophies.data());
    }
    state.counters["trophies"] = static_cast<double>(kelvo::CCampaign::m_Trophies.size());
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_BuildTrophyRoom)->Unit(benchmark::kMillisecond);

void BM_TrophyRoomFrame(benchmark::State& state)
{
    RoomData data;
    kelvo::CTrophyRoom room(nullptr, 255);
    auto canvas = std::make_unique<Engine::MemoryImage>();
    canvas->Create(1024, 768);
    Engine::Graphics g(canvas.get());
    room.MouseMove(160, 150);
    for (auto _ : state) {
        room.UpdateF(1.0f);
        room.Draw(&g);
    }
    state.counters["trophies"] = static_cast<double>(room.m_Trophies.size());
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_TrophyRoomFrame)->Unit(benchmark::kMillisecond);

}
